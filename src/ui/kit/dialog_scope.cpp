#include "ui/kit/dialog_scope.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

namespace rolk {
namespace {

struct Waiting {
  QPointer<QObject> context;
  std::function<void()> action;
};

int depth = 0;
std::vector<Waiting>& waiting() {
  static std::vector<Waiting> list;
  return list;
}

void run_waiting() {
  std::vector<Waiting> ready = std::exchange(waiting(), {});
  for (Waiting& w : ready) {
    if (w.context.isNull()) continue;
    // An earlier action may have shown a dialog that is still open (a question it asks).
    if (depth > 0) {
      waiting().push_back(std::move(w));
    } else {
      w.action();
    }
  }
}

}  // namespace

bool dialog_running() { return depth > 0; }

DialogScope::DialogScope() { ++depth; }

DialogScope::~DialogScope() {
  if (--depth > 0 || waiting().empty() || QCoreApplication::instance() == nullptr) return;
  // Not now: the command that showed the dialog is still running and uses what they may destroy.
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    if (depth == 0) run_waiting();
  });
}

bool when_no_dialog(QObject* context, std::function<void()> action) {
  if (depth == 0) {
    action();
    return true;
  }
  waiting().push_back({context, std::move(action)});
  return false;
}

bool put_off_close(QWidget* window, QCloseEvent* event) {
  if (depth == 0) return false;
  event->ignore();
  when_no_dialog(window, [window] { window->close(); });
  return true;
}

}  // namespace rolk
