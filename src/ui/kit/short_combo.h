#pragma once
// A read-only drop-down as wide as a number of characters whatever its items, for the rows of a
// list. It is sized as a QComboBox told AdjustToMinimumContentsLengthWithIcon, but makes its list
// window only when first opened: told that policy (or given a font of its own), a QComboBox makes
// the window at once, and in a list of thousands of rows that was most of a row's memory. Give
// the font to its parent instead.
#include <QComboBox>

namespace rolk {

class ShortCombo : public QComboBox {
  Q_OBJECT

 public:
  ShortCombo(QWidget* parent, int chars);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int chars_;
};

}  // namespace rolk
