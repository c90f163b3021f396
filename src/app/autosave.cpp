/*
 * Turns change reports from the tabs and the arsenal window into delayed copies in the recovery
 * session. A change marks its window pending and starts one shared timer, and write_now() then
 * writes the windows that are still unsaved. Failures are kept by copy name, and report() turns
 * them into one notice or clears it. Call report() after any change to the pending marks or
 * failures, because it also decides when the sessions taken over from earlier runs may be removed.
 */
#include "app/autosave.h"

#include <algorithm>
#include <utility>

#include "app/recovery_files.h"
#include "app/rolk_app.h"
#include "arsenal/core/arsenal_file.h"
#include "config/folders.h"
#include "config/placeholders.h"
#include "model/character_document.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

}  // namespace

Autosave::Autosave(ROLKApp& app) : app_(app), session_(RECOVERY_DIR()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { write_now(); });
}

Autosave::~Autosave() {
  // The user chose to quit: the work reopened from the old sessions goes the way of the rest.
  for (AbandonedSession& session : replaced_) session.remove(replaced_documents_);
}

void Autosave::set_delays(int quiet_ms, int max_ms) {
  quiet_ms_ = quiet_ms;
  max_ms_ = max_ms;
}

// A tab keeps its name until it is closed, and numbers are not reused: if character-2 of three
// closes, the next new name is character-4.
std::string Autosave::name_of(const CharacterTab* tab) {
  auto [it, added] = names_.try_emplace(tab);
  if (added) it->second = "character-" + std::to_string(next_id_++);
  return it->second;
}

void Autosave::schedule() {
  if (!first_change_.isValid()) first_change_.start();
  // Rest a moment after the last change, but never wait longer than the cap after the first.
  const qint64 left = max_ms_ - first_change_.elapsed();
  // With the default 3000 and 20000 ms, a change 18500 ms after the first waits only 1500 ms; past
  // 20000 ms the wait is 0.
  timer_.start(static_cast<int>(std::clamp<qint64>(left, 0, quiet_ms_)));
}

void Autosave::drop(const std::string& name) {
  session_.remove(name + ".json");
  session_.remove(name + ".origin");
  // A window that is saved or closed no longer counts as failed, so it cannot hold the notice up.
  failures_.erase(name);
}

void Autosave::tab_changed(CharacterTab* tab) {
  if (tab->state->unsaved()) {
    pending_.insert(tab);
    schedule();
    return;
  }
  pending_.erase(tab);
  if (const auto it = names_.find(tab); it != names_.end()) drop(it->second);
  report();
}

void Autosave::tab_closed(CharacterTab* tab) {
  pending_.erase(tab);
  if (const auto it = names_.find(tab); it != names_.end()) {
    drop(it->second);
    names_.erase(it);
  }
  report();
}

void Autosave::arsenal_changed() {
  const ArsenalWindow* arsenal = app_.arsenal();
  if (arsenal != nullptr && arsenal->unsaved()) {
    arsenal_pending_ = true;
    schedule();
    return;
  }
  arsenal_pending_ = false;
  drop(RECOVERY_ARSENAL);
  report();
}

void Autosave::replace(std::vector<AbandonedSession> sessions, std::vector<std::filesystem::path> documents) {
  for (AbandonedSession& session : sessions) replaced_.push_back(std::move(session));
  replaced_documents_.insert(replaced_documents_.end(), documents.begin(), documents.end());
}

// The document comes as a function so that it is built inside the try: one that cannot be built is
// recorded as a failure before the old copy is touched.
void Autosave::write(const std::string& name, const std::function<std::string()>& document,
                     const RememberedFile& file) {
  try {
    // While old copies wait for these, each is read back before it counts as kept.
    const bool verify = !replaced_.empty();
    session_.write(name + ".json", document(), verify);
    const std::string origin = origin_text(file);
    if (origin.empty()) {
      // An origin left by an earlier write would otherwise stay beside the new document.
      session_.remove(name + ".origin");
    } else {
      session_.write(name + ".origin", origin, verify);
    }
    failures_.erase(name);
  } catch (const std::exception& e) {
    // The last good copy stays; the next change tries again.
    failures_[name] = e.what();
  }
}

bool Autosave::write_now() {
  timer_.stop();
  first_change_.invalidate();
  for (CharacterTab* tab : app_.characters().tabs()) {
    // Windows saved since they were marked are passed over. A failed copy is not marked again; its
    // next change does that.
    if (pending_.erase(tab) == 0 || !tab->state->unsaved()) continue;
    write(
        name_of(tab), [tab] { return document_text(to_dict(*tab->state)); }, tab->file());
  }
  pending_.clear();
  if (std::exchange(arsenal_pending_, false) && app_.arsenal() != nullptr && app_.arsenal()->unsaved()) {
    ArsenalWindow* arsenal = app_.arsenal();
    write(
        RECOVERY_ARSENAL, [arsenal] { return document_text(arsenal_to_json(arsenal->weapons())); },
        arsenal->file());
  }
  report();
  // Failures left from earlier writes count too.
  return failures_.empty();
}

void Autosave::report() {
  if (failures_.empty()) {
    if (!notice_.isEmpty()) {
      for (CharacterTab* tab : app_.characters().tabs()) tab->clear_notice(notice_);
      notice_.clear();
    }
    // The old sessions go only when no copy is failing or still waiting, since until then they may
    // hold the only copy of the reopened work.
    if (!replaced_.empty() && pending_.empty() && !arsenal_pending_) remove_replaced();
    return;
  }
  if (!notice_.isEmpty()) {
    // Still failing: a tab opened since, or whose passing message replaced it, shows it again.
    for (CharacterTab* tab : app_.characters().tabs())
      if (tab->notice_text().isEmpty()) tab->show_notice(notice_, true);
    return;
  }
  const std::string& cause = failures_.begin()->second;
  // Set before the box opens, so a report() made while it is showing takes the branch above and
  // opens no second box. With several failures the cause shown is that of the first copy name in
  // sort order.
  notice_ = filled("status_not_kept", "⚠ Unsaved work is not kept: {cause}", {{"cause", cause}});
  for (CharacterTab* tab : app_.characters().tabs()) tab->show_notice(notice_, true);
  dialogs().warning(
      &app_, ui_text("recovery_not_kept_title", "Unsaved work not kept"),
      filled("recovery_not_kept_body",
             "A copy of your unsaved work could not be kept in the recovery folder\n{folder}\n\n"
             "{cause}\n\nIt is tried again after your next change. Save your work to keep it safe.",
             {{"folder", RECOVERY_DIR().string()}, {"cause", cause}}));
}

void Autosave::remove_replaced() {
  QStringList stuck;
  // A session that cannot be removed is collected and the loop goes on; the user then gets one
  // report for them all.
  for (AbandonedSession& session : replaced_)
    if (const auto why = session.remove(replaced_documents_)) stuck << qstr(*why);
  replaced_.clear();
  replaced_documents_.clear();
  report_not_removed(&app_, stuck);
}

}  // namespace rolk
