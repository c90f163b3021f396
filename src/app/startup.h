#pragma once
// What runs before the main window exists: the installation check, the language choice and the
// first load. The caller creates the main window when this says to go on.
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/config.h"
#include "config/language_updates.h"
#include "config/languages.h"

class QWidget;

namespace rolk {

struct StartupOutcome {
  std::optional<int> exit_status;      // set: end the program with it (any box was already shown)
  std::optional<std::string> warning;  // a warning about the languages to show after the window
  std::string warning_title;           // and its title
  std::optional<std::string> updated;  // which language files were updated, said once
};

// The installed language files read ahead, and the configuration of the language to start in
// built from its file; `config` is null where building it failed (start-up builds it again to
// say why). Before they were read, the files the user left unedited were brought up to the
// shipped versions (`updates`); the edited ones are left for start-up to ask about.
struct EarlyLangs {
  ScannedLangs scanned;
  std::string code;
  ConfigPtr config;
  UpdateCheck updates;
};

// Brings the language files installed in `folder` up to the shipped versions (all but edited
// ones), reads them and builds the one to start in. Touches no widget: runs on any thread.
EarlyLangs read_langs_ahead(const std::filesystem::path& folder);

// What start-up reads ahead while Qt starts, on one helper thread and in the order it is needed:
// the language files (read_langs_ahead), then fontconfig's font list, which Qt reads before it
// lays out its first text. One thread rather than two: on a two-core machine a second helper
// would take turns with Qt's own start instead of running beside it.
class EarlyStart {
 public:
  EarlyStart();
  // Waits for the helper, which is done long before the program ends.
  ~EarlyStart();
  EarlyStart(const EarlyStart&) = delete;
  EarlyStart& operator=(const EarlyStart&) = delete;

  // The language files read ahead, for prepare_startup; taken once.
  std::future<EarlyLangs> take_languages() { return std::move(languages_); }
  // Waits until the helper is done. Called before the window is made: making it may start
  // another process (the menu bar asks D-Bus, which may launch its daemon), and a process forked
  // while another thread holds a lock can hang in the lock. The helper is done by then anyway.
  void finish();

 private:
  std::future<EarlyLangs> languages_;
  std::thread helper_;
};

// Runs the start-up steps up to the main window. Error boxes go through the dialogs seam.
// `early` is a scan read ahead (EarlyStart), used unless the files were installed meanwhile;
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

// The text of the start-up error box for a formula fault.
std::string startup_formula_error_text(const std::string& message);
// The text of the box listing the language files that could not be loaded, each with why;
// `used` is the label of the language started in, none when none could be.
std::string languages_not_loaded_text(const std::vector<std::string>& faults,
                                      const std::optional<std::string>& used);

}  // namespace rolk
