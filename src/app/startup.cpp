#include "app/startup.h"

#include <fontconfig/fontconfig.h>

#include "app/install_dialog.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/installer.h"
#include "config/languages.h"
#include "ui/kit/dialogs.h"

namespace rolk {

std::string startup_formula_error_text(const std::string& message) {
  return "The TOML configuration contains an unsafe formula:\n\n" + message +
         "\n\nOnly arithmetic expressions are allowed.\nThe application cannot start.";
}

std::future<EarlyLangs> scan_langs_early() {
  return std::async(std::launch::async, [folder = CONFIG_DIR()] {
    EarlyLangs early{scan_langs(folder), {}, nullptr};
    early.code = choose_startup_language(early.scanned.langs).code;
    if (const LangEntry* lang = early.scanned.entry_of(early.code)) {
      try {
        early.config = build_config_from_file(lang->path, early.code);
      } catch (const std::exception&) {
        // Built again where start-up can say why.
      }
    }
    return early;
  });
}

std::future<void> load_font_config_early() {
  // Loading it twice at once is safe: fontconfig keeps one of the results.
  return std::async(std::launch::async, [] { FcInit(); });
}

StartupOutcome prepare_startup(std::future<EarlyLangs> early) {
  if (installation_needed()) {
    switch (run_install_dialog()) {
      case InstallResult::NothingInstalled:
        return {0, std::nullopt};
      case InstallResult::Failed:
        return {1, std::nullopt};
      case InstallResult::Installed:
        early = {};  // it read the folder before the files were there
        break;
    }
  }
  // Installations made before templates were shipped get them too. A folder that cannot be
  // filled stops nothing: the template commands then say they found none.
  try {
    install_templates();
  } catch (const std::exception&) {
  }

  // Only the language started in is read whole; the others when they are chosen.
  const EarlyLangs ready = early.valid() ? early.get() : EarlyLangs{scan_langs(CONFIG_DIR()), {}, nullptr};
  const ScannedLangs& scanned = ready.scanned;
  set_LANGS(scanned.langs);
  const StartupChoice choice = choose_startup_language(LANGS());
  try {
    if (ready.config != nullptr && ready.code == choice.code) {
      set_config(ready.config);
    } else {
      apply_lang(choice.code);  // read here, so that its error is the one shown
    }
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
