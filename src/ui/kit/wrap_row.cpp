/*
 * Holds two child widgets in one box layout and flips its direction between a row and a column.
 * Both a resize and a layout request from the contents lead to arrange(), which compares the width
 * needed with the width at hand.
 */
#include "ui/kit/wrap_row.h"

#include <QBoxLayout>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

namespace rolk {

WrapRow::WrapRow(QWidget* parent)
    : QFrame(parent),
      first_(new QWidget(this)),
      second_(new QWidget(this)),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(first_, 1);
  layout_->addWidget(second_);
}

bool WrapRow::wrapped() const { return layout_->direction() == QBoxLayout::TopToBottom; }

QSize WrapRow::minimumSizeHint() const {
  // Narrower than both parts side by side is fine: the parts then wrap.
  const QMargins m = contentsMargins();
  const int width = std::max(first_->minimumSizeHint().width(), second_->minimumSizeHint().width());
  const int a = first_->minimumSizeHint().height();
  const int b = second_->minimumSizeHint().height();
  const int height = wrapped() ? a + b : std::max(a, b);
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

bool WrapRow::event(QEvent* event) {
  // New texts (another language) change what the parts need.
  if (event->type() == QEvent::LayoutRequest) arrange(width());
  return QFrame::event(event);
}

void WrapRow::resizeEvent(QResizeEvent* event) {
  arrange(event->size().width());
  QFrame::resizeEvent(event);
}

// With a first part of at least 300 px, a second of 200 px and no margins, 500 px are needed: at
// 480 px the parts stack.
void WrapRow::arrange(int width) {
  const QMargins m = contentsMargins();
  const int needed = first_->minimumSizeHint().width() + second_->sizeHint().width() + m.left() + m.right();
  const auto direction = needed <= width ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  // Changing the direction itself asks for a new layout, which comes back here through event();
  // stopping when nothing changes ends that loop.
  if (direction == layout_->direction()) return;
  layout_->setDirection(direction);
  updateGeometry();
}

}  // namespace rolk
