#pragma once
// How the desktop knows the program: its application id (the name of its desktop entry, icon and
// AppStream file), version and window icon.
class QApplication;

namespace rolk {

inline constexpr const char* APP_ID = "org.rolk2nd.CharGen";

// Names the application after its id and gives every window the program's icon.
void apply_app_identity(QApplication& app);

}  // namespace rolk
