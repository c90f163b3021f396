#include "ui/history_buttons.h"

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

}  // namespace

void refresh_history_buttons(QPushButton* undo, QPushButton* redo, const History& history) {
  if (history.writing()) {
    // Called from inside a field's change notification: the step is complete only once it
    // returns. One look once control is back in the event loop, however often it is asked for.
    static constexpr const char* POSTED = "rolkRefreshPosted";
    if (!undo->property(POSTED).toBool()) {
      undo->setProperty(POSTED, true);
      QTimer::singleShot(0, undo, [undo, redo, weak = history.weak_from_this()] {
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
