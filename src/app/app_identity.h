#pragma once
// How the desktop knows the program: its application id (the name of its desktop entry, icon and
// AppStream file), version and window icon.
class QApplication;
class QWidget;

namespace rolk {

inline constexpr const char* APP_ID = "org.rolk2nd.CharGen";

// Names the application after its id and gives every window the icon compiled into the program.
void apply_app_identity(QApplication& app);

// An icon theme entry of the program's id, when one is installed, replaces the built-in icon.
void prefer_theme_icon();
// The same once `window` has been painted for the first time: finding a theme entry reads the
// whole theme index, which is no reason to keep the window from showing.
void prefer_theme_icon_once_painted(QWidget* window);

}  // namespace rolk
