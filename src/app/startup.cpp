#include "app/startup.h"

#include <fontconfig/fontconfig.h>

#include <QDate>
#include <QTimer>
#include <QWidget>

#include "app/install_dialog.h"
#include "app/program_rules.h"
#include "common/files.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/installer.h"
#include "config/language_updates.h"
#include "config/languages.h"
#include "config/toml_reading.h"
#include "ui/kit/dialogs.h"

namespace rolk {
namespace fs = std::filesystem;

std::string startup_formula_error_text(const std::string& message) {
  return "The TOML configuration contains an unsafe formula:\n\n" + message +
         "\n\nOnly arithmetic expressions are allowed.\nThe application cannot start.";
}

std::string languages_not_loaded_text(const std::vector<std::string>& faults,
                                      const std::optional<std::string>& used) {
  std::string text = "These language files could not be loaded:\n";
  for (const auto& fault : faults) text += "\n" + fault;
  if (used) return text + "\n\n'" + *used + "' was used instead.";
  return text + "\n\nNo language file could be loaded. The application cannot start.";
}

std::string language_update_question(const std::string& file_name, const std::string& date) {
  return "This version of the program ships a newer " + file_name +
         ", but your copy was edited since it was installed.\n\nReplace your copy with the new version? "
         "Your copy is kept as " +
         file_name + ".bak-" + date +
         ".\n\nNo keeps your copy; you will not be asked again about this version.";
}

std::string languages_updated_text(const std::vector<std::string>& file_names) {
  std::string text = "These language files were updated to the version shipped with this program:\n";
  for (const auto& name : file_names) text += "\n  " + name;
  return text + "\n\nThe default language is unchanged.";
}

std::optional<std::string> house_issues_text(const Config& cfg) {
  if (cfg.HOUSE_ISSUES.empty()) return std::nullopt;
  std::string text = "These house-rule files were skipped:\n";
  for (const auto& issue : cfg.HOUSE_ISSUES) text += "\n" + issue;
  return text + "\n\nThe rules are used without them. Fix the file and restart the program.";
}

namespace {

// Asks about each shipped language file newer than a copy the user edited. True when a copy was
// replaced (the files read ahead are then out of date).
bool ask_about_edited_languages(const std::vector<LanguageUpdate>& to_ask,
                                std::vector<std::string>& updated) {
  const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  bool replaced = false;
  for (const LanguageUpdate& update : to_ask) {
    const std::string name = update.installed.filename().string();
    try {
      if (dialogs().ask_yes_no(nullptr, "Newer language file",
                               QString::fromStdString(language_update_question(name, date)))) {
        replace_with_shipped(update, date);
        updated.push_back(name);
        replaced = true;
      } else {
        keep_installed(update);
      }
    } catch (const FileError& e) {
      dialogs().error(nullptr, "Language file not updated", QString::fromStdString(e.what()));
    }
  }
  return replaced;
}

// The installed files read, and the language to start in built where it can be.
EarlyLangs read_langs(const fs::path& folder) {
  EarlyLangs early{scan_langs(folder), {}, nullptr, {}};
  early.code = choose_startup_language(early.scanned.langs).code;
  if (const LangEntry* lang = early.scanned.entry_of(early.code)) {
    try {
      early.config = build_config_from_file(lang->path, early.code, program_house_rules());
    } catch (const std::exception&) {
      // Built again where start-up can say why.
    }
  }
  return early;
}

}  // namespace

EarlyLangs read_langs_ahead(const fs::path& folder) {
  UpdateCheck updates;
  try {
    updates = update_languages(bundle_dir(), folder);
  } catch (const std::exception&) {
    // Nothing updated: the next start compares again.
  }
  EarlyLangs early = read_langs(folder);
  early.updates = std::move(updates);
  return early;
}

EarlyStart::EarlyStart() {
  std::promise<EarlyLangs> languages;
  languages_ = languages.get_future();
  helper_ = std::thread([folder = CONFIG_DIR(), languages = std::move(languages)]() mutable {
    try {
      languages.set_value(read_langs_ahead(folder));
    } catch (...) {
      languages.set_exception(std::current_exception());
    }
    // Loading it twice at once is safe: fontconfig keeps one of the results.
    FcInit();
  });
}

void EarlyStart::finish() {
  if (helper_.joinable()) helper_.join();
}

EarlyStart::~EarlyStart() { finish(); }

StartupOutcome prepare_startup(std::future<EarlyLangs> early) {
  if (installation_needed()) {
    // The helper must be done with the folder before the installer fills it.
    if (early.valid()) early.wait();
    switch (run_install_dialog()) {
      case InstallResult::NothingInstalled:
        return {0, std::nullopt, {}, std::nullopt};
      case InstallResult::Failed:
        return {1, std::nullopt, {}, std::nullopt};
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
  EarlyLangs ready = early.valid() ? early.get() : read_langs_ahead(CONFIG_DIR());
  std::vector<std::string> updated = ready.updates.updated;
  if (ask_about_edited_languages(ready.updates.to_ask, updated)) ready = read_langs(CONFIG_DIR());
  const ScannedLangs& scanned = ready.scanned;
  set_LANGS(scanned.langs);
  const StartupChoice choice = choose_startup_language(LANGS());
  std::vector<std::string> faults = scanned.faults;
  std::optional<std::string> formula_fault;
  // The language chosen, else the first of the others that loads.
  std::vector<const LangEntry*> order;
  if (const LangEntry* chosen = scanned.entry_of(choice.code)) order.push_back(chosen);
  for (const LangEntry& lang : scanned.langs)
    if (lang.code != choice.code) order.push_back(&lang);
  const LangEntry* started = nullptr;
  for (const LangEntry* lang : order) {
    try {
      if (ready.config != nullptr && ready.code == lang->code) {
        set_config(ready.config);
      } else {
        apply_lang(lang->code, program_house_rules());  // read here, so that its error is the one shown
      }
      started = lang;
      break;
    } catch (const TomlSyntaxError& e) {
      faults.push_back(language_fault(lang->path, e.what()));
    } catch (const FormulaCheckError& e) {
      faults.push_back(language_fault(lang->path, e.what()));
      formula_fault = e.what();
    } catch (const ConfigError& e) {
      faults.push_back(language_fault(lang->path, e.what()));
    }
  }
  if (started == nullptr) {
    if (faults.size() == 1 && formula_fault) {
      dialogs().error(nullptr, "Invalid formula in config",
                      QString::fromStdString(startup_formula_error_text(*formula_fault)));
    } else {
      dialogs().error(nullptr, "Cannot start", QString::fromStdString(languages_not_loaded_text(faults, {})));
    }
    return {1, std::nullopt, {}, std::nullopt};
  }
  StartupOutcome outcome{
      std::nullopt, choice.warning, choice.warning_title,
      updated.empty() ? std::nullopt : std::optional<std::string>(languages_updated_text(updated))};
  // A file that could not be read may well be the one marked as default: what was used
  // instead is said with why, not that no file is marked.
  if (!faults.empty()) {
    outcome.warning = languages_not_loaded_text(faults, started->label);
    outcome.warning_title = "Language files not loaded";
  }
  return outcome;
}

void show_startup_notes(QWidget& window, const StartupOutcome& outcome) {
  const std::optional<std::string> updated = outcome.updated;
  const std::optional<std::string> issues = house_issues_text(*config());
  if (!updated && !issues) return;
  // One after the other: a second box opened from a timer would cover the first.
  QWidget* w = &window;
  QTimer::singleShot(0, w, [w, updated, issues] {
    if (updated) dialogs().info(w, "Language files updated", QString::fromStdString(*updated));
    if (issues) dialogs().warning(w, "House rules skipped", QString::fromStdString(*issues));
  });
}

}  // namespace rolk
