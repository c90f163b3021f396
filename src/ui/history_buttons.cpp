/*
 * Sets the wording and enabled state of undo and redo controls from a history. Both entry points
 * ask it whether a step exists and pass the step's label to a helper, which fills "{step}" or
 * falls back to the plain text. For buttons, a call during a write leaves them as they are and
 * posts one later call.
 */
#include "ui/history_buttons.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "model/history.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

void name_button(QPushButton* button, bool can, const char* key, const char* fallback, const char* none_key,
                 const char* none_fallback, const std::string& step) {
  QString text = ui_text(none_key, none_fallback);
  if (can) text = ui_text(key, fallback).replace("{step}", QString::fromStdString(step));
  button->setEnabled(can);
  if (button->toolTip() != text) button->setToolTip(text);
  set_accessible_name(button, text);
}

void name_action(QAction* action, bool can, const char* key, const char* fallback, const char* plain_key,
                 const char* plain_fallback, const std::string& step) {
  const QString text = can ? ui_text(key, fallback).replace("{step}", QString::fromStdString(step))
                           : ui_text(plain_key, plain_fallback);
  if (action->text() != text) action->setText(text);
  action->setEnabled(can);
}

}  // namespace

void name_history_actions(QAction* undo, QAction* redo, const History* history) {
  const bool can_undo = history != nullptr && history->can_undo();
  const bool can_redo = history != nullptr && history->can_redo();
  // The label is asked for only when a step exists, which also keeps a null history from being
  // dereferenced.
  name_action(undo, can_undo, "act_undo_step", "&Undo {step}", "act_undo", "&Undo",
              can_undo ? history->undo_label() : std::string());
  name_action(redo, can_redo, "act_redo_step", "&Redo {step}", "act_redo", "&Redo",
              can_redo ? history->redo_label() : std::string());
}

void refresh_history_buttons(QPushButton* undo, QPushButton* redo, const History& history) {
  if (history.writing()) {
    // Called from inside a field's change notification: the step is complete only once it
    // returns. One look once control is back in the event loop, however often it is asked for.
    static constexpr const char* POSTED = "rolkRefreshPosted";
    // The flag sits on the undo button, so it outlasts this call: three calls during one write
    // post one timer.
    if (!undo->property(POSTED).toBool()) {
      undo->setProperty(POSTED, true);
      // With `undo` as context, the timer's call is dropped if that button is destroyed first. The
      // weak pointer doesn't keep the history alive; if it is gone, nothing is refreshed.
      QTimer::singleShot(0, undo, [undo, redo, weak = history.weak_from_this()] {
        // Cleared before refreshing, so that a history found writing again can post another look.
        undo->setProperty(POSTED, false);
        if (const auto later = weak.lock()) refresh_history_buttons(undo, redo, *later);
      });
    }
    return;
  }
  name_button(undo, history.can_undo(), "undo_step", "Undo {step}", "undo_none", "Undo",
              history.undo_label());
  name_button(redo, history.can_redo(), "redo_step", "Redo {step}", "redo_none", "Redo",
              history.redo_label());
}

}  // namespace rolk
