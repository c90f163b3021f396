/*
 * Holds the current campaign and builds, caches and watches the rule configurations of the
 * campaigns in use. Configurations are cached by folder and made from one parsed language file
 * plus the campaign's house rules. When a watched folder changes on disk, its cached entry is
 * dropped and a signal tells the window to ask again. Changes of campaign or language build the
 * new configuration before replacing the old, so a build that throws leaves the rules in force.
 */
#include "app/campaign_session.h"

#include <QDir>
#include <QFileInfo>
#include <system_error>

#include "config/config_loader.h"
#include "config/folders.h"
#include "config/house_rules.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace fs = std::filesystem;

CampaignSession::CampaignSession(QObject* parent) : QObject(parent), current_(default_campaign()) {
  // A file written by another program: its folder or the file changes (an editor that renames
  // its temporary over the file replaces it).
  const auto changed = [this](const QString& path) {
    const QFileInfo info(path);
    // A notice may name a folder or a file in it; a file that was just deleted is no folder
    // either, so its parent is used.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    for (const auto& [key, campaign] : open_) {
      if (QDir(qstr(campaign.config_dir().string())).absolutePath() != QDir(folder).absolutePath()) continue;
      // Must come before the early return: the watcher drops a file that was renamed or removed,
      // and its replacement would go unnoticed.
      watch(campaign);  // files added or replaced since
      // Nothing to do when the rules in use are those of the files (this program wrote them, or
      // another file of the folder changed).
      const auto cached = configs_.find(key);
      // A configuration with issues is never taken as up to date, so mending a faulty file always
      // leads to a reload.
      if (cached != configs_.end() && cached->second && cached->second->HOUSE_ISSUES.empty() &&
          cached->second->ORIGIN.house_rules == campaign.house_rules())
        return;
      forget_config(campaign);
      emit house_rules_changed_on_disk(qstr(campaign.folder.string()));
      return;
    }
  };
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
}

// Different spellings share one entry: /games/./north and /games/north give the same key.
std::string CampaignSession::key_of(const Campaign& campaign) {
  std::error_code ec;
  return fs::weakly_canonical(campaign.folder, ec).string();
}

// Keeps one parsed file. The reference returned changes content when another language is loaded.
const toml::table& CampaignSession::language_doc(const std::string& lang_code) {
  if (doc_lang_ != lang_code) {
    doc_ = load_config(lang_code);
    doc_lang_ = lang_code;
  }
  return doc_;
}

void CampaignSession::watch(const Campaign& campaign) {
  QStringList paths{qstr(campaign.config_dir().string())};
  for (const fs::path& file : house_rule_files(campaign.config_dir())) paths << qstr(file.string());
  for (const QString& path : paths) {
    // Checked first, so repeated calls add only what is new; paths that do not exist yet are left
    // out.
    if (!watcher_.files().contains(path) && !watcher_.directories().contains(path) && QFileInfo::exists(path))
      watcher_.addPath(path);
  }
}

ConfigPtr CampaignSession::config_for(const Campaign& campaign) {
  // The configuration in force is the current campaign's when it was built from its files.
  if (is_current(campaign) && configs_.find(key_of(campaign)) == configs_.end()) {
    const ConfigPtr in_force = config();
    // The configuration in force is reused only if its campaign id and house rules match the files
    // now; otherwise a new one is built below.
    if (in_force && !in_force->lang.empty() && in_force->ORIGIN.campaign_id == campaign.id &&
        in_force->ORIGIN.house_rules == campaign.house_rules())
      configs_[key_of(campaign)] = in_force;
  }
  // If the build throws, the slot stays null and the next call tries again.
  ConfigPtr& slot = configs_[key_of(campaign)];
  if (!slot) {
    const std::string lang = current_lang();
    const toml::table& doc = language_doc(lang);
    slot = build_campaign_config(doc, lang, lang_file_path(lang).filename().string(), campaign);
  }
  open_[key_of(campaign)] = campaign;
  watch(campaign);
  return slot;
}

void CampaignSession::forget_configs() {
  configs_.clear();
  // Makes the next build read the language file from disk again.
  doc_lang_.clear();
}

void CampaignSession::forget_config(const Campaign& campaign) { configs_.erase(key_of(campaign)); }

void CampaignSession::set_current(const Campaign& campaign) {
  configs_.erase(key_of(campaign));
  const std::string lang = current_lang();
  // Built before current_ changes, so an exception leaves the old campaign current.
  const ConfigPtr cfg =
      build_campaign_config(language_doc(lang), lang, lang_file_path(lang).filename().string(), campaign);
  current_ = campaign;
  configs_[key_of(campaign)] = cfg;
  open_[key_of(campaign)] = campaign;
  set_config(cfg);
  watch(campaign);
  remember(campaign);
}

void CampaignSession::apply_language(const std::string& lang_code) {
  const ConfigPtr cfg = build_campaign_config(language_doc(lang_code), lang_code,
                                              lang_file_path(lang_code).filename().string(), current_);
  // Every cached configuration is in the old language, so all go, and the new one is stored after
  // that.
  forget_configs();
  set_config(cfg);
  configs_[key_of(current_)] = cfg;
}

// Tries the folder the file lies in, then the recorded id, the current campaign before the known
// ones, and falls back to the current campaign. A folder whose campaign cannot be read also goes
// on to the id.
Campaign CampaignSession::campaign_of_file(const fs::path& file,
                                           const std::optional<RulesOrigin>& recorded) const {
  if (const auto folder = campaign_folder_of_file(file)) {
    std::error_code ec;
    if (fs::equivalent(*folder, data_dir(), ec)) return default_campaign();
    try {
      return read_campaign(*folder);
    } catch (const CampaignError&) {
    }
  }
  if (recorded && !recorded->campaign_id.empty()) {
    if (recorded->campaign_id == current_.id) return current_;
    for (const Campaign& campaign : known())
      if (campaign.id == recorded->campaign_id) return campaign;
  }
  return current_;
}

// Rebuilds the rules as the character recorded them, not as the campaign's files are now; with
// none recorded, the base rules. The result is not cached.
ConfigPtr CampaignSession::saved_config(const std::optional<RulesOrigin>& recorded) {
  const std::string lang = current_lang();
  const toml::table& doc = language_doc(lang);
  const std::string source = lang_file_path(lang).filename().string();
  if (!recorded) return build_base_config(doc, lang, source);
  return build_config_under(doc, lang, source, recorded->house_rules, recorded->campaign_name,
                            recorded->campaign_id);
}

// Reads every folder anew. One that is left out stays in known_folders_, so it shows again once it
// can be read.
std::vector<Campaign> CampaignSession::known() const {
  std::vector<Campaign> out;
  for (const QString& folder : known_folders_) {
    try {
      out.push_back(read_campaign(fs::path(folder.toStdString())));
    } catch (const CampaignError&) {
      // A campaign folder that went away is left out.
    }
  }
  return out;
}

void CampaignSession::remember(const Campaign& campaign) {
  if (campaign.is_default) return;
  const QString folder = qstr(campaign.folder.string());
  // Removing before prepending keeps each folder once: a, b, c becomes c, a, b when c is opened.
  // An eleventh pushes out the oldest.
  known_folders_.removeAll(folder);
  known_folders_.prepend(folder);
  while (known_folders_.size() > 10) known_folders_.removeLast();
}

void CampaignSession::set_known_folders(QStringList folders) { known_folders_ = std::move(folders); }

}  // namespace rolk
