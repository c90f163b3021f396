#include "ui/kit/scrollable.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rolk {

std::unordered_set<const QObject*> SCROLL_CANVASES;

namespace {

constexpr int NOTCH = 120;  // wheel delta of one notch

std::vector<ScrollRegion*> enclosing_regions(QWidget* target) {
  std::vector<ScrollRegion*> regions;
  for (QWidget* w = target; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (SCROLL_CANVASES.contains(w)) {
      regions.push_back(static_cast<ScrollRegion*>(w));
    }
  }
  return regions;
}

// True when a scroll area of another kind (a multi-line text box) lies between the pointer and
// the innermost region and can still move that way: its own wheel handling should have the turn.
bool foreign_area_can_move(QWidget* target, bool up) {
  for (QWidget* w = target; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (SCROLL_CANVASES.contains(w)) {
      return false;
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      const QScrollBar* bar = area->verticalScrollBar();
      if (up ? bar->value() > bar->minimum() : bar->value() < bar->maximum()) {
        return true;
      }
    }
  }
  return false;
}

// A control whose value the wheel would change.
bool holds_a_value(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// Sees every wheel event of the application before its receiver does, and routes those that
// happen inside a scrollable region through the shared handler. A drop-down or spin box takes
// the wheel only while it has the keyboard focus; otherwise the turn goes to what lies under it.
class WheelRouter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) {
      return false;
    }
    auto* target = static_cast<QWidget*>(watched);
    const bool control = holds_a_value(target);
    if (control && target->hasFocus()) {
      return false;
    }
    if (enclosing_regions(target).empty()) {
      if (control) {
        // Ignored and filtered: Qt hands the turn on to the parent, as for any widget that
        // does not use the wheel.
        event->ignore();
        return true;
      }
      return false;
    }
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (foreign_area_can_move(target, delta > 0)) {
      return false;
    }
    scroll_handler(target, take_units(delta));
    return true;
  }

 private:
  // Whole notches turned: -(delta / 120) truncated toward zero. A remainder is kept for the next
  // turn the same way, so the fine steps of a touchpad add up to notches instead of being lost.
  int take_units(int delta) {
    if ((pending_ > 0 && delta < 0) || (pending_ < 0 && delta > 0)) {
      pending_ = 0;
    }
    pending_ += delta;
    const auto units = static_cast<int>(-(pending_ / NOTCH));
    pending_ %= NOTCH;
    return units;
  }

  std::int64_t pending_ = 0;
};

}  // namespace

void install_wheel_router() {
  static QPointer<WheelRouter> router;
  if (router != nullptr || QCoreApplication::instance() == nullptr) {
    return;
  }
  router = new WheelRouter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(router);
}

ScrollRegion::ScrollRegion(QWidget* parent, Colour background) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  set_colors(this, background);
  set_colors(viewport(), background);

  // The inner frame takes the full width and its content's natural height, at the top of a holder
  // that fills the rest of a region taller than the content. (Bounding the inner frame's own
  // height instead would cut off text that wraps to more lines than its size hint assumed.)
  auto* holder = new QWidget;
  set_colors(holder, background);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  inner_ = new QWidget(holder);
  set_colors(inner_, background);
  column->addWidget(inner_);
  column->addStretch(1);
  setWidgetResizable(true);
  setWidget(holder);
  set_scroll_step(step_);

  SCROLL_CANVASES.insert(this);
  install_wheel_router();
}

ScrollRegion::~ScrollRegion() { SCROLL_CANVASES.erase(this); }

void ScrollRegion::set_scroll_step(int pixels) {
  step_ = std::max(pixels, 1);
  verticalScrollBar()->setSingleStep(step_);
}

void ScrollRegion::set_visible_height(int pixels) { setFixedHeight(std::max(pixels, 0)); }

bool ScrollRegion::at_edge(bool up) const {
  const QScrollBar* bar = verticalScrollBar();
  return up ? bar->value() <= bar->minimum() : bar->value() >= bar->maximum();
}

void ScrollRegion::scroll_units(int units) {
  QScrollBar* bar = verticalScrollBar();
  const std::int64_t to = bar->value() + std::int64_t{units} * step_;
  bar->setValue(static_cast<int>(std::clamp<std::int64_t>(to, bar->minimum(), bar->maximum())));
}

Scrollable scrollable(QWidget* parent, Colour background) {
  auto* region = new ScrollRegion(parent, background);
  return {region, region->inner()};
}

void scroll_handler(QWidget* target, int units) {
  const bool up = units < 0;
  for (ScrollRegion* region : enclosing_regions(target)) {
    if (!region->at_edge(up)) {
      region->scroll_units(units);
      return;
    }
  }
}

}  // namespace rolk
