#pragma once
// Two-way bindings between widgets and observable variables.
//
// - Variable to widget: every write of the variable shows its value in the widget; a widget that
//   already shows that value is left alone (the cursor and selection stay where they are).
// - Widget to variable: a change in the widget writes the variable once. The widget's own change
//   made while it shows the variable is not written back, so neither side echoes the other.
// - Binding a widget again points it at the other variable (pooled rows): the watch on the old
//   variable is removed and the new variable's value is shown at once.
// - Destroying the widget removes its watch; the binding holds the variable by shared_ptr, so
//   nothing dangles whichever of the two goes first.
//
// A binding's watch is tagged with its own owner, so callers that strip their watches with
// unwatch_owner() leave it in place.
//
// The functions are not called bind(): with a std::shared_ptr argument, argument-dependent
// lookup would find std::bind and prefer it.
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/observable.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace rolk {

// TextVar and IntVar both hold text; a binding for text serves either.
using StringVar = Observable<std::string>;
using StringVarPtr = std::shared_ptr<StringVar>;

void bind_var(QLineEdit* edit, const StringVarPtr& var);
// A text too long to lay out quickly (half a megabyte) shows its beginning, read-only, and stays
// whole in the variable.
void bind_var(QPlainTextEdit* edit, const StringVarPtr& var);
void bind_var(QCheckBox* box, const BoolVarPtr& var);

// A drop-down's items stand for values: an item's value is its Qt::UserRole data when it has
// some (a key, shown through its display name), else its text. A value not among the items
// shows no item. Only the user's choice writes the variable (also when choosing the item already
// shown); filling or emptying the list never does, and the list shows the variable again after.
void bind_var(QComboBox* combo, const StringVarPtr& var);

// Radio buttons that together choose one key: each button stands for its key and shows whatever
// text the caller gave it (a display name). A key that no button stands for selects none.
// Binding the same buttons again re-points them; the group lives with the first button's parent.
using RadioChoices = std::vector<std::pair<QRadioButton*, std::string>>;
void bind_radios(const RadioChoices& choices, const StringVarPtr& var);

// Stops syncing `widget` (or, for radio buttons, their group) and removes its watch.
void unbind_var(QObject* widget);

// The widget among `root`'s descendants that shows `var` (a spin box's line edit for a spin
// box), or nullptr: undo and redo show where a change happened.
QWidget* bound_widget(const QObject* root, const ObservableBase* var);

}  // namespace rolk
