#include "ui/kit/elided_label.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace rolk {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

void ElidedLabel::set_natural_width(int pixels) {
  natural_width_ = std::max(pixels, 0);
  updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
  QSize hint = QLabel::sizeHint();
  if (natural_width_ > 0) hint.setWidth(natural_width_);
  return hint;
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * margin(),
          QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shown_text() const {
  const int room = contentsRect().width() - 2 * margin();
  return fontMetrics().elidedText(text(), mode_, std::max(room, 0));
}

bool ElidedLabel::elided() const { return shown_text() != text(); }

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown_text(),
                        foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
  // Asked when the pointer rests on it, so the tip always matches the text and width of now.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (elided()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QLabel::event(event);
}

}  // namespace rolk
