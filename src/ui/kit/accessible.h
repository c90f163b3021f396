#pragma once
// What the program tells assistive technology (screen readers, keyboard-only use): every control
// carries the caption a sighted user reads beside it as its accessible name, controls that show
// only a symbol say what they do, the Tab key follows the order in which controls are shown, and
// Enter presses a focused button as Space does.
//
// Names are set when a widget is built or re-pointed, from the UI texts in force: a language
// switch rebuilds the pages, so their names follow; widgets that survive a switch (the tab's own
// buttons) are renamed where their texts are set again.
#include <QAccessible>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace rolk {

// A caption as a spoken name: surrounding blanks and one trailing colon dropped, so "CP total:",
// "   MP total:" and "Nom du personnage :" read "CP total", "MP total", "Nom du personnage".
QString spoken_caption(const QString& caption);

// Gives `field` the accessible name `name`. A spin box's text field answers for the spin box, so
// it carries the same name.
void set_accessible_name(QWidget* field, const QString& name);

// Shows `text` as the tooltip of `widget` and gives it to screen readers as its accessible
// description; an empty text removes both.
void set_description(QWidget* widget, const QString& text);

// Names `field` after the label shown beside it and makes the label its buddy, so the relation
// "label for" is exposed as well.
void name_after(QWidget* field, QLabel* caption);

// The UI text of `key` (fallback `fallback`) with "{name}" replaced by `entry`: the name of a
// field of a list row after the row's entry, "Level of Agility".
QString entry_field_name(const char* key, const char* fallback, const QString& entry);

// A button whose text is a symbol ("▲", "×") keeps it on screen and is named by what it does, the
// UI text of `key`; `about` (the row's entry, the tab's character) goes into its description so
// that equal buttons of several rows can be told apart.
void name_symbol_button(QAbstractButton* button, const char* key, const char* fallback,
                        const QString& about = {});

// Moves the widgets of `block` that Tab reaches, keeping their order, to right after `anchor` in
// the Tab order. Widgets made after a window was built (list rows, sub-tab buttons, opened
// panels) are otherwise reached last, wherever they are shown. Does nothing when `anchor` is not
// reached by Tab itself.
void chain_tab_order_after(QWidget* anchor, QWidget* block);

// Call first thing on a row made after its window was built (before `chain_tab_order_after`).
// Qt moves a widget in the Tab order by walking back from it over every widget that takes no
// focus; once rows are moved, their widgets that take no focus gather in one stretch of the
// focus ring, and each new row walked back over those of every earlier row. This adds a hidden
// child that takes click focus only, where that walk ends; Tab never stops at it.
void add_tab_walk_fence(QWidget* row);

// The last widget of `block` in Tab order, or nullptr when Tab reaches none of them.
QWidget* last_in_tab_order(QWidget* block);

// True for a widget that Tab stops at (not counting whether it is shown): it takes focus by Tab
// and no other widget takes the focus for it.
bool takes_tab_focus(const QWidget* widget);

// Makes assistive technology see `window`, a top-level plain widget, as a window (a frame with
// its title) or as a dialog, instead of an anonymous filler. Call it first in the window's
// constructor, before anything asks for the window's accessible interface.
void expose_as_window(QWidget* window, QAccessible::Role role = QAccessible::Window);

// Enter and Return press `button` when it has the focus, as Space does. (Outside dialogs a push
// button ignores Enter.)
void press_on_enter(QAbstractButton* button);

}  // namespace rolk
