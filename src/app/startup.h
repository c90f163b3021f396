#pragma once
// What runs before the main window exists: the installation check, the language choice and the
// first load. The caller creates the main window when this says to go on.
#include <optional>
#include <string>

namespace rolk {

struct StartupOutcome {
  std::optional<int> exit_status;      // set: end the program with it (any box was already shown)
  std::optional<std::string> warning;  // the default-language warning to show after the window
};

// Runs the start-up steps up to the main window. Error boxes go through the dialogs seam.
StartupOutcome prepare_startup();

// The text of the start-up error box for a formula fault (or a file that is not TOML).
std::string startup_formula_error_text(const std::string& message);

}  // namespace rolk
