#pragma once
// The kit's single-line entry: a QLineEdit whose natural width is a number of characters of its
// own font, like the fields of a form, rather than Qt's default of about seventeen. It keeps that
// width in a layout unless the caller gives it a stretching size policy.
#include <QLineEdit>

namespace rolk {

class Entry : public QLineEdit {
  Q_OBJECT

 public:
  explicit Entry(QWidget* parent, int width_chars = 6);

  void set_width_chars(int chars);
  int width_chars() const { return width_chars_; }

  QSize sizeHint() const override;

 private:
  int width_chars_;
};

}  // namespace rolk
