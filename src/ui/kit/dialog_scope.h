#pragma once
// While a dialog runs, the command that showed it waits in the dialog's event loop with its
// window, tab or page under it, and other commands can still arrive: a screen reader's action, a
// timer, the window manager's close button. Commands that would destroy a window, a tab or a page
// therefore wait until no dialog runs and the command that showed the last one has returned; and
// a dialog lives on the heap, so a parent deleted meanwhile takes it along instead of freeing a
// dialog on the stack of the command.
#include <QCloseEvent>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace rolk {

// True while a dialog runs.
bool dialog_running();

// Marks a dialog as running for its lifetime. Every dialog of the Dialogs seam runs inside one,
// and so does every dialog of the program's own that runs its event loop.
class DialogScope {
 public:
  DialogScope();
  ~DialogScope();
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;
};

// Runs `action` at once when no dialog runs and returns true. Otherwise keeps it until the last
// dialog has closed and the event loop runs again, and returns false; it is dropped when
// `context` is destroyed first.
bool when_no_dialog(QObject* context, std::function<void()> action);

// For a window's closeEvent: while a dialog runs, the close is ignored and done again once none
// runs (the window is then asked as usual). True when the close was put off.
bool put_off_close(QWidget* window, QCloseEvent* event);

// A dialog made on the heap for one run. Its parent may delete it while it runs (the run then
// ends as rejected); otherwise it is deleted with the holder.
template <class D>
class HeldDialog {
 public:
  explicit HeldDialog(D* dialog) : dialog_(dialog) {}
  ~HeldDialog() { delete dialog_.data(); }
  HeldDialog(const HeldDialog&) = delete;
  HeldDialog& operator=(const HeldDialog&) = delete;

  // Null once the parent took the dialog along.
  D* get() const { return dialog_.data(); }
  D* operator->() const { return dialog_.data(); }
  // Runs `run` (the dialog's exec, or a test's stand-in) inside a DialogScope.
  template <class Run>
  int exec(Run&& run) {
    const DialogScope scope;
    const int result = run(*dialog_);
    return dialog_ ? result : QDialog::Rejected;
  }
  int exec() {
    return exec([](D& d) { return d.exec(); });
  }

 private:
  QPointer<D> dialog_;
};

}  // namespace rolk
