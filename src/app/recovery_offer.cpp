#include "app/recovery_offer.h"

#include <QDateTime>
#include <QFileInfo>
#include <filesystem>
#include <vector>

#include "app/recovery_files.h"
#include "app/rolk_app.h"
#include "arsenal/core/arsenal_file.h"
#include "common/files.h"
#include "common/recovery_session.h"
#include "config/folders.h"
#include "config/placeholders.h"
#include "model/character_document.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/entry.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

struct Kept {
  fs::path file;
  bool is_arsenal = false;
  Json character;          // the document of a character
  ArsenalWeapons weapons;  // or the arsenal's weapons
  QString line;            // how the list shows it
};

QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

// Reads one kept document, checked as a load would check it. Throws on anything that does not fit.
Kept read_kept(const fs::path& file) {
  const Json doc = parse_document(read_text_file(file));
  const QString time =
      QFileInfo(QString::fromStdString(file.string())).lastModified().toString("yyyy-MM-dd HH:mm");
  if (file.stem() == RECOVERY_ARSENAL) {
    return {file, true, Json(), arsenal_from_json(doc),
            ui_text("arsenal_title", "⚔  The Arsenal").trimmed() + " — " + time};
  }
  // A scratch character takes the document first, so a damaged one never reaches a tab.
  const auto scratch = CharacterState::create(config(), [] {});
  from_dict(*scratch, doc);
  const std::string& name = scratch->char_name->get();
  // A name of megabytes would make the question box larger than the screen.
  const QString shown = name.empty() ? QString("Unnamed") : bounded_line(qstr(name), 80);
  return {file, false, doc, {}, "'" + shown + "' — " + time};
}

// Reopens what fits and returns the documents it came from.
std::vector<fs::path> reopen(ROLKApp& app, std::vector<Kept>& kept) {
  std::vector<fs::path> reopened;
  // The empty character the program starts with takes the first one.
  OpenCharacters& open = app.characters();
  bool first_tab_free = open.size() == 1 && !open.tab(0)->state->unsaved();
  for (Kept& k : kept) {
    try {
      if (k.is_arsenal) {
        app.open_arsenal();
        app.arsenal()->replace_weapons(std::move(k.weapons));
        read_origin(k.file, app.arsenal()->file());
        app.arsenal()->mark_changed();
        reopened.push_back(k.file);
        continue;
      }
      if (!first_tab_free) app.new_tab();
      first_tab_free = false;
      CharacterTab* tab = open.tab(open.size() - 1);
      tab->document().replace_character(k.character);
      read_origin(k.file, tab->file());
      tab->state->on_var();  // marks it unsaved, and so gets it a copy in this program's session
      reopened.push_back(k.file);
    } catch (const std::exception& e) {
      dialogs().error(&app, "Error", "Could not load:\n" + qstr(e.what()));
    }
  }
  app.switch_to(0);
  return reopened;
}

}  // namespace

void offer_recovery(ROLKApp& app) {
  const fs::path root = RECOVERY_DIR();
  // Locked from here on: a program starting meanwhile neither offers nor removes them.
  std::vector<AbandonedSession> sessions = claim_abandoned_sessions(root);
  if (sessions.empty()) return;

  std::vector<Kept> kept;
  QStringList damaged;
  for (const AbandonedSession& session : sessions) {
    for (const fs::path& file : session.documents()) {
      try {
        kept.push_back(read_kept(file));
      } catch (const std::exception& e) {
        const auto aside = put_aside(root, file);
        damaged << qstr((aside ? *aside : file).string()) + "\n" + qstr(e.what());
      }
    }
  }
  if (!damaged.isEmpty())
    dialogs().warning(
        &app, ui_text("recovery_damaged_title", "Damaged recovery file"),
        ui_text("recovery_damaged_body", "This kept work could not be read and was put aside:") + "\n\n" +
            damaged.join("\n\n"));

  std::vector<fs::path> handled;
  if (!kept.empty()) {
    QStringList lines;
    for (const Kept& k : kept) lines << "• " + k.line;
    const QString title = ui_text("recovery_title", "Recover unsaved work");
    if (dialogs().ask_yes_no(
            &app, title,
            filled("recovery_body",
                   "The program did not end normally. This unsaved work was kept:\n{list}\n\n"
                   "Reopen it?",
                   {{"list", lines.join("\n").toStdString()}}))) {
      // The old copies go only once the reopened work is kept again in this program's session.
      app.autosave().replace(std::move(sessions), reopen(app, kept));
      app.autosave().write_now();
      return;
    }
    if (!dialogs().ask_yes_no_warning(
            &app, title,
            ui_text("recovery_discard_body",
                    "Discard the kept work for good?\n(No keeps it for the next start.)")))
      return;
    for (const Kept& k : kept) handled.push_back(k.file);
  }
  QStringList stuck;
  for (AbandonedSession& session : sessions)
    if (const auto why = session.remove(handled)) stuck << qstr(*why);
  report_not_removed(&app, stuck);
}

}  // namespace rolk
