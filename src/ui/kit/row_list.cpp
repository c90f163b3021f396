#include "ui/kit/row_list.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/kit/scrollable.h"
#include "ui/kit/widgets.h"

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

RowsArea add_rows_area(QVBoxLayout* column, QWidget* parent, const QString& caption,
                       const QString& region_name) {
  auto* label = new QLabel(caption, parent);
  label->setFont(georgia(9, false, true));
  set_colors(label, PANEL, TEXT_DIM);
  column->addWidget(label);
  const Scrollable region = scrollable(parent, PANEL);
  region.outer->setObjectName(region_name);
  auto* rows = new QVBoxLayout(region.inner);
  rows->setContentsMargins(4, 0, 4, 0);
  rows->setSpacing(1);
  column->addWidget(region.outer, 1);
  return {region.outer, rows};
}

std::optional<std::size_t> move_target(std::size_t index, int step, std::size_t count) {
  if (index >= count || (step < 0 && index == 0) || (step > 0 && index + 1 >= count)) {
    return std::nullopt;
  }
  return step < 0 ? index - 1 : index + 1;
}

}  // namespace rolk
