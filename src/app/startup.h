#pragma once
// What runs before the main window exists: the installation check, the language choice and the
// first load. The caller creates the main window when this says to go on.
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/languages.h"

class QWidget;

namespace rolk {

struct StartupOutcome {
  std::optional<int> exit_status;      // set: end the program with it (any box was already shown)
  std::optional<std::string> warning;  // the default-language warning to show after the window
  std::optional<std::string> updated;  // which language files were updated, said once
};

// The installed language files read ahead, and the configuration of the language to start in
// built from its file; `config` is null where building it failed (start-up builds it again to
// say why).
struct EarlyLangs {
  ScannedLangs scanned;
  std::string code;
  ConfigPtr config;
};

// Starts reading the installed language files, and building the one to start in, on a thread of
// their own. Called before Qt starts, the work overlaps Qt's own start.
std::future<EarlyLangs> scan_langs_early();

// Loads the font configuration (fontconfig's, which Qt reads before it lays out its first text)
// on a thread of its own while Qt starts.
std::future<void> load_font_config_early();

// Runs the start-up steps up to the main window. Error boxes go through the dialogs seam.
// `early` is a scan from scan_langs_early(), used unless the files were installed meanwhile;
// without one the files are read here.
StartupOutcome prepare_startup(std::future<EarlyLangs> early = {});

// The texts of the start-up boxes about newer shipped language files.
std::string language_update_question(const std::string& file_name, const std::string& date);
std::string languages_updated_text(const std::vector<std::string>& file_names);
// The text of the box listing the house-rule files that were skipped, or none when none was.
std::optional<std::string> house_issues_text(const Config& cfg);

// Says once, after the main window shows, which language files were updated and which
// house-rule files were skipped.
void show_startup_notes(QWidget& window, const StartupOutcome& outcome);

// The text of the start-up error box for a formula fault (or a file that is not TOML).
std::string startup_formula_error_text(const std::string& message);

}  // namespace rolk
