#pragma once
// How every control of the program takes the focus and the wheel, set once for the application:
// - drop-downs and spin boxes take it from a click or Tab, never from the wheel, and take the
//   wheel only while they have it (the wheel router in scrollable.h).
namespace rolk {

void install_input_rules();

}  // namespace rolk
