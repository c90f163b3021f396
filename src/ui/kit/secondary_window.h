#pragma once
// The program's secondary windows (the guide, the shortcuts, About, House Rules, the sheet
// preview) behave alike: screen readers hear them as a dialog or a window of their own, Escape
// closes them, a Close button does the same, and they open centred on the window they belong to.
#include <QAccessible>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace rolk {

// Gives `window` (a top-level widget) the accessible role `role` (QAccessible::Dialog or
// QAccessible::Window) and closes it on Escape.
void make_secondary_window(QWidget* window, QAccessible::Role role);

// Adds a row with a "Close" button at its right to the end of `layout`; the button closes
// `window`. Returns the button.
QPushButton* add_close_button(QBoxLayout* layout, QWidget* window);

// Moves `window` so that it is centred on the window of `over`, kept on that window's screen.
// Nothing happens without `over`.
void centre_on(QWidget* window, const QWidget* over);

}  // namespace rolk
