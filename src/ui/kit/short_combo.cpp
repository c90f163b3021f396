#include "ui/kit/short_combo.h"

#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

namespace rolk {

ShortCombo::ShortCombo(QWidget* parent, int chars) : QComboBox(parent), chars_(std::max(chars, 1)) {}

QSize ShortCombo::sizeHint() const {
  // What Qt works out for AdjustToMinimumContentsLengthWithIcon: room for the characters and an
  // icon, the height of a line of text, and the style's frame and arrow around them.
  const QFontMetrics fm = fontMetrics();
  const QSize icon = iconSize();
  const int height = std::max(static_cast<int>(std::ceil(QFontMetricsF(fm).height())), 14) + 2;
  const QSize contents(chars_ * fm.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                       std::max(height, icon.height() + 2));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, this);
}

QSize ShortCombo::minimumSizeHint() const { return sizeHint(); }

}  // namespace rolk
