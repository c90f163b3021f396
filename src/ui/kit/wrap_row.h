#pragma once
// A bar of two parts that stand side by side where the width holds both at their natural widths,
// and one above the other where it does not, so no button is ever squeezed below its text (a long
// translation at the window's smallest width wraps the bar instead).
#include <QFrame>

class QBoxLayout;

namespace rolk {

class WrapRow : public QFrame {
 public:
  explicit WrapRow(QWidget* parent);

  // The parts to fill; the first takes the room the second leaves.
  QWidget* first() const { return first_; }
  QWidget* second() const { return second_; }
  bool wrapped() const;

  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange(int width);

  QWidget* first_;
  QWidget* second_;
  QBoxLayout* layout_;
};

}  // namespace rolk
