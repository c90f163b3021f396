#pragma once
// How the desktop knows the program: its application id (the name of its desktop entry, icon,
// AppStream file and window class), version and window icon.
class QApplication;
class QWidget;

namespace rolk {

inline constexpr const char* APP_ID = "org.rolk2nd.CharGen";
// What screen readers call the program.
inline constexpr const char* PROGRAM_NAME = "ROLK2nd_CharGen";

// Names the application after its id (screen readers hear the program's name) and gives every
// window the small size of the icon compiled into the program.
void apply_app_identity(QApplication& app);

// The whole window icon: an icon theme entry of the program's id when one is installed, else
// every size of the built-in icon.
void complete_window_icon();
// The same once the shown `window` has been painted for the first time: the large sizes take a
// while to decode and a theme entry is found by reading the whole theme index, which is no reason
// to keep the window from showing.
void complete_window_icon_once_painted(QWidget* window);

}  // namespace rolk
