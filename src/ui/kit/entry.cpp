#include "ui/kit/entry.h"

#include <algorithm>

namespace rolk {

// QLineEdit sizes its text area for seventeen 'x'; the kit asks for a width in '0' digits.
constexpr int QT_DEFAULT_CHARS = 17;

Entry::Entry(QWidget* parent, int width_chars) : QLineEdit(parent), width_chars_(std::max(width_chars, 1)) {
  // A field keeps its natural width unless the caller lets it stretch.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Entry::set_width_chars(int chars) {
  width_chars_ = std::max(chars, 1);
  updateGeometry();
}

QSize Entry::sizeHint() const {
  QSize hint = QLineEdit::sizeHint();
  const QFontMetrics fm(fontMetrics());
  hint.rwidth() += width_chars_ * fm.horizontalAdvance(QLatin1Char('0')) -
                   QT_DEFAULT_CHARS * fm.horizontalAdvance(QLatin1Char('x'));
  return hint;
}

}  // namespace rolk
