#include "ui/kit/row_list.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

namespace rolk {

bool scroll_into_view(QWidget* widget) {
  if (widget == nullptr || !widget->isVisibleTo(widget->window())) {
    return false;
  }
  // A row just shown or filled has its place only once the layouts ran; a layout that ran can
  // ask for the one around it, so a few rounds settle a nested list.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureWidgetVisible(widget, 0, 0);
    }
  }
  return true;
}

std::optional<std::size_t> move_target(std::size_t index, int step, std::size_t count) {
  if (index >= count || (step < 0 && index == 0) || (step > 0 && index + 1 >= count)) {
    return std::nullopt;
  }
  return step < 0 ? index - 1 : index + 1;
}

}  // namespace rolk
