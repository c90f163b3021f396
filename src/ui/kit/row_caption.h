#pragma once
// A fixed caption of a list row ("Lv:", "Desc:"), drawn as a label draws plain text in the colours
// the row passes down, and read by assistive technology as a label's static text. It keeps
// nothing else: a QLabel brings a text engine, a cache of hints and more per instance, and a
// list of thousands of rows holds several captions a row.
#include <QString>
#include <QWidget>

namespace rolk {

class RowCaption : public QWidget {
  Q_OBJECT

 public:
  RowCaption(QWidget* parent, QString text);

  const QString& text() const { return text_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace rolk
