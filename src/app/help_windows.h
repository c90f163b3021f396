#pragma once
// The Help menu's windows: the user guide, the keyboard shortcuts and the About box. Each is a
// window of its own beside the main window, not modal; asking again raises the one open.
#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

class QAction;
class QWidget;

namespace rolk {

// The user guide of `lang_code` ("rolk2nd_guide_<code>.md" among the shipped files), the
// English one where that language has none.
std::optional<std::filesystem::path> find_user_guide(const std::string& lang_code);

QWidget* show_user_guide(QWidget* parent);
QWidget* show_shortcuts(QWidget* parent, const std::vector<QAction*>& actions);
QWidget* show_about(QWidget* parent);

}  // namespace rolk
