#include "app/startup.h"

#include "app/install_dialog.h"
#include "config/config_loader.h"
#include "config/languages.h"
#include "ui/kit/dialogs.h"

namespace rolk {

std::string startup_formula_error_text(const std::string& message) {
  return "The TOML configuration contains an unsafe formula:\n\n" + message +
         "\n\nOnly arithmetic expressions are allowed.\nThe application cannot start.";
}

StartupOutcome prepare_startup() {
  if (installation_needed()) {
    switch (run_install_dialog()) {
      case InstallResult::NothingInstalled:
        return {0, std::nullopt};
      case InstallResult::Failed:
        return {1, std::nullopt};
      case InstallResult::Installed:
        break;
    }
  }

  set_LANGS(available_langs());
  const StartupChoice choice = choose_startup_language(LANGS());
  try {
    apply_lang(choice.code);
  } catch (const FormulaCheckError& e) {
    dialogs().error(nullptr, "Invalid formula in config",
                    QString::fromStdString(startup_formula_error_text(e.what())));
    return {1, std::nullopt};
  } catch (const ConfigError& e) {
    dialogs().error(nullptr, "Cannot start", QString::fromStdString(e.what()));
    return {1, std::nullopt};
  }
  return {std::nullopt, choice.warning};
}

}  // namespace rolk
