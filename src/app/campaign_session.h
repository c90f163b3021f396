#pragma once
// The campaigns of one window: the current one (where new characters, templates and imported
// house rules go), the configuration of each campaign in the language in force (one per
// campaign, built when first needed), which campaign an opened character file belongs to, and a
// watch on each campaign's house-rule folder, so a file another program changed (a synced or
// shared folder) is applied without a restart.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/campaign.h"
#include "config/config.h"

namespace rolk {

class CampaignSession : public QObject {
  Q_OBJECT

 public:
  // The data folder's campaign is current; the configuration in force is its configuration.
  explicit CampaignSession(QObject* parent = nullptr);

  const Campaign& current() const { return current_; }
  // Makes `campaign` current: the configuration in force becomes its configuration (throws what
  // building it throws; nothing changes then).
  void set_current(const Campaign& campaign);
  bool is_current(const Campaign& campaign) const { return campaign.same_as(current_); }

  // The configuration `campaign` costs its characters under, in the language in force.
  ConfigPtr config_for(const Campaign& campaign);
  // The language in force changed, or `campaign`'s house rules did: its configuration is built
  // again when next asked for (every one after a language switch).
  void forget_configs();
  void forget_config(const Campaign& campaign);
  // Builds the configuration of the current campaign in `lang_code` and puts it in force.
  void apply_language(const std::string& lang_code);

  // The campaign a character file belongs to: the one whose folder holds it, else the known one
  // its recorded rules name, else the current one.
  Campaign campaign_of_file(const std::filesystem::path& file,
                            const std::optional<RulesOrigin>& recorded) const;
  // The configuration a character was saved under, as far as the language in force tells: its
  // recorded house rules over it, or the language alone for a file that records none.
  ConfigPtr saved_config(const std::optional<RulesOrigin>& recorded);

  // Campaigns opened before, newest first (the recent-campaigns list), and the open ones.
  std::vector<Campaign> known() const;
  void remember(const Campaign& campaign);
  void set_known_folders(QStringList folders);
  const QStringList& known_folders() const { return known_folders_; }

 signals:
  // A house-rule file of `folder`'s campaign was changed on disk by another program.
  void house_rules_changed_on_disk(const QString& folder);

 private:
  const toml::table& language_doc(const std::string& lang_code);
  void watch(const Campaign& campaign);
  static std::string key_of(const Campaign& campaign);

  Campaign current_;
  std::map<std::string, ConfigPtr> configs_;
  std::map<std::string, Campaign> open_;  // every campaign a configuration was built for
  std::string doc_lang_;
  toml::table doc_;
  QStringList known_folders_;
  QFileSystemWatcher watcher_;
};

}  // namespace rolk
