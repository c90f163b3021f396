#pragma once
// A one-line label that gives way in a narrow layout: it draws its text elided with "…" where
// the room is too small, shows the whole text as its tooltip then, and can ask for a natural width
// of its own so that the labels of a column of rows line up. text() stays the whole text; line
// breaks show as blanks, and of a text of megabytes only the ends are measured and shown.
#include <QLabel>

namespace rolk {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent, Qt::TextElideMode mode = Qt::ElideRight);

  // The width the label asks for in a layout; 0 (the default) asks for the width of its text.
  void set_natural_width(int pixels);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // True when the text is drawn shortened.
  bool elided() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString shown_source() const;
  QString shown_text() const;
  bool measured_by_qt() const;

  Qt::TextElideMode mode_;
  int natural_width_ = 0;
};

}  // namespace rolk
