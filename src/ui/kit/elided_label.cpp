#include "ui/kit/elided_label.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "ui/kit/entry.h"

namespace rolk {
namespace {

// Far more than any screen shows on one line; the tip may wrap a longer text over a few lines.
constexpr qsizetype MAX_SHOWN_CHARS = 1000;
constexpr qsizetype MAX_TIP_CHARS = 2000;

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

void ElidedLabel::set_natural_width(int pixels) {
  natural_width_ = std::max(pixels, 0);
  updateGeometry();
}

bool ElidedLabel::measured_by_qt() const {
  return text().size() <= MAX_SHOWN_CHARS && one_line(text()) == text();
}

QSize ElidedLabel::sizeHint() const {
  // QLabel lays out the whole text to measure it: a name of megabytes would take seconds. Such a
  // text (or one of several lines) is measured here as the one line paintEvent draws.
  const QMargins m = contentsMargins();
  QSize hint =
      measured_by_qt()
          ? QLabel::sizeHint()
          : QSize(fontMetrics().horizontalAdvance(shown_source()) + m.left() + m.right() + 2 * margin(),
                  fontMetrics().height() + m.top() + m.bottom() + 2 * margin());
  if (natural_width_ > 0) hint.setWidth(natural_width_);
  return hint;
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * margin(),
          measured_by_qt() ? QLabel::minimumSizeHint().height() : sizeHint().height()};
}

QString ElidedLabel::shown_source() const { return bounded_line(text(), MAX_SHOWN_CHARS); }

QString ElidedLabel::shown_text() const {
  const int room = contentsRect().width() - 2 * margin();
  return fontMetrics().elidedText(shown_source(), mode_, std::max(room, 0));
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
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), bounded_line(text(), MAX_TIP_CHARS),
                         this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QLabel::event(event);
}

}  // namespace rolk
