#pragma once
// How every control of the program takes the focus and the wheel, set once for the application:
// - buttons, tick boxes and radio buttons take the focus from the keyboard only, so a click
//   leaves no focus mark behind while Tab still shows it;
// - drop-downs and spin boxes take it from a click or Tab, never from the wheel, and take the
//   wheel only while they have it (the wheel router in scrollable.h).
class QWidget;

namespace rolk {

void install_input_rules();

// Called before `leaving` (a page, a tab) is hidden at the user's choice: a field inside it that
// has the focus gives it up, instead of Qt handing it on to the next button, which would then
// show a focus mark the user never asked for.
void drop_focus_within(QWidget* leaving);

}  // namespace rolk
