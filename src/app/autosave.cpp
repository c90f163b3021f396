#include "app/autosave.h"

#include <algorithm>
#include <utility>

#include "app/recovery_files.h"
#include "app/rolk_app.h"
#include "arsenal/core/arsenal_file.h"
#include "config/folders.h"
#include "model/character_document.h"

namespace rolk {

Autosave::Autosave(ROLKApp& app) : app_(app), session_(RECOVERY_DIR()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { write_now(); });
}

void Autosave::set_delays(int quiet_ms, int max_ms) {
  quiet_ms_ = quiet_ms;
  max_ms_ = max_ms;
}

std::string Autosave::name_of(const CharacterTab* tab) {
  auto [it, added] = names_.try_emplace(tab);
  if (added) it->second = "character-" + std::to_string(next_id_++);
  return it->second;
}

void Autosave::schedule() {
  if (!first_change_.isValid()) first_change_.start();
  // Rest a moment after the last change, but never wait longer than the cap after the first.
  const qint64 left = max_ms_ - first_change_.elapsed();
  timer_.start(static_cast<int>(std::clamp<qint64>(left, 0, quiet_ms_)));
}

void Autosave::tab_changed(CharacterTab* tab) {
  if (tab->state->unsaved()) {
    pending_.insert(tab);
    schedule();
    return;
  }
  pending_.erase(tab);
  if (const auto it = names_.find(tab); it != names_.end()) {
    session_.remove(it->second + ".json");
    session_.remove(it->second + ".origin");
  }
}

void Autosave::tab_closed(CharacterTab* tab) {
  pending_.erase(tab);
  if (const auto it = names_.find(tab); it != names_.end()) {
    session_.remove(it->second + ".json");
    session_.remove(it->second + ".origin");
    names_.erase(it);
  }
}

void Autosave::arsenal_changed() {
  const ArsenalWindow* arsenal = app_.arsenal();
  if (arsenal != nullptr && arsenal->unsaved()) {
    arsenal_pending_ = true;
    schedule();
    return;
  }
  arsenal_pending_ = false;
  session_.remove(std::string(RECOVERY_ARSENAL) + ".json");
  session_.remove(std::string(RECOVERY_ARSENAL) + ".origin");
}

void Autosave::write_now() {
  timer_.stop();
  first_change_.invalidate();
  // A copy that cannot be written now (a full disk, a field that holds no number yet) is tried
  // again after the next change; the last good copy stays meanwhile.
  auto write = [this](const std::string& name, const std::string& document, const RememberedFile& file) {
    try {
      session_.write(name + ".json", document);
      const std::string origin = origin_text(file);
      if (origin.empty()) {
        session_.remove(name + ".origin");
      } else {
        session_.write(name + ".origin", origin);
      }
    } catch (const std::exception&) {
    }
  };
  for (CharacterTab* tab : app_.tabs()) {
    if (pending_.erase(tab) == 0 || !tab->state->unsaved()) continue;
    try {
      write(name_of(tab), document_text(to_dict(*tab->state)), tab->file());
    } catch (const std::exception&) {
    }
  }
  pending_.clear();
  if (std::exchange(arsenal_pending_, false) && app_.arsenal() != nullptr && app_.arsenal()->unsaved()) {
    write(RECOVERY_ARSENAL, document_text(arsenal_to_json(app_.arsenal()->weapons())),
          app_.arsenal()->file());
  }
}

}  // namespace rolk
