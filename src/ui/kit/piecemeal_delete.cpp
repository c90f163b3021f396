#include "ui/kit/piecemeal_delete.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "ui/kit/input_rules.h"
#include "ui/kit/lazy_rows.h"

namespace rolk {
namespace {

// The longest a slice may keep the event loop: well inside a frame at 60 per second.
constexpr qint64 SLICE_MS = 6;
// Rows freed between two looks at the clock.
constexpr std::size_t ROWS_PER_LOOK = 4;

constexpr const char* BEING_DELETED = "rolkBeingDeletedPiecemeal";

// Whether `widget` is, or lies inside, a widget being deleted piecemeal.
bool being_deleted(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w->property(BEING_DELETED).toBool()) return true;
  }
  return false;
}

// Lives as a child of the widget it frees, so it goes with it whoever deletes it.
class PiecemealDelete : public QObject {
 public:
  explicit PiecemealDelete(QWidget* widget) : QObject(widget), widget_(widget) {
    widget->setProperty(BEING_DELETED, true);
    const QList<LazyRows*> found = widget->findChildren<LazyRows*>();
    lists_.assign(found.begin(), found.end());
    // Anything Tab or a click would give the focus to inside is given back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      if (now == nullptr || !widget_->isAncestorOf(now)) return;
      // Given back only where no widget being deleted holds it: two of them would pass it to
      // and fro for ever.
      if (old != nullptr && !being_deleted(old)) {
        old->setFocus(Qt::OtherFocusReason);
      } else {
        now->clearFocus();
      }
    });
    // Nor do clicks, keys, the wheel or shortcuts reach it, whoever sends them.
    qApp->installEventFilter(this);
    connect(&timer_, &QTimer::timeout, this, &PiecemealDelete::slice);
    timer_.start(0);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return (event->isInputEvent() || event->type() == QEvent::Shortcut) && watched->isWidgetType() &&
           widget_->isAncestorOf(static_cast<QWidget*>(watched));
  }

 private:
  void slice() {
    QElapsedTimer clock;
    clock.start();
    while (!lists_.empty() && clock.elapsed() < SLICE_MS) {
      if (lists_.back() == nullptr || lists_.back()->free_last(ROWS_PER_LOOK) == 0) {
        lists_.pop_back();
      }
    }
    if (!lists_.empty()) return;
    timer_.stop();
    // Deleted from a timer of its own: this object and its timer go with the widget.
    QTimer::singleShot(0, qApp, [widget = QPointer<QWidget>(widget_)] { delete widget.data(); });
  }

  QWidget* widget_;
  std::vector<QPointer<LazyRows>> lists_;
  QTimer timer_;
};

}  // namespace

void delete_piecemeal(QWidget* widget) {
  if (widget == nullptr) return;
  drop_focus_within(widget);
  // Nor does the window give the focus back to a widget inside when it is next active.
  if (QWidget* kept = widget->window()->focusWidget(); kept != nullptr && widget->isAncestorOf(kept)) {
    kept->clearFocus();
  }
  if (QWidget* parent = widget->parentWidget(); parent != nullptr && parent->layout() != nullptr) {
    parent->layout()->removeWidget(widget);
  }
  // Hiding it would visit every widget inside at once: moved out of its parent's area instead,
  // it is drawn nowhere and no click reaches it.
  widget->lower();
  widget->move(-widget->width() - 1, widget->y());
  new PiecemealDelete(widget);
}

}  // namespace rolk
