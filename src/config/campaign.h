#pragma once
// A campaign: a folder laid out like the data folder, with `campaign.toml` at its top (its name,
// description and a fixed id), its house-rule files in `ROLK2nd Config`, its characters in
// `ROLK2nd Characters`, its templates in `ROLK2nd Templates` and optionally an arsenal of its
// own. The language files always come from the data folder. The data folder itself is the default
// campaign, with or without a `campaign.toml`, so nothing changes for a group that never makes one.
#include <toml++/toml.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config.h"

namespace rolk {

inline constexpr const char* CAMPAIGN_FILE_NAME = "campaign.toml";

// A campaign.toml that cannot be read, or a folder that cannot become a campaign.
class CampaignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Campaign {
  std::filesystem::path folder;
  std::string name;  // empty for a data folder without campaign.toml
  std::string description;
  std::string id;           // 32 hex digits, fixed when the campaign is made; empty as for name
  bool is_default = false;  // the data folder

  std::filesystem::path config_dir() const { return folder / "ROLK2nd Config"; }
  std::filesystem::path characters_dir() const { return folder / "ROLK2nd Characters"; }
  std::filesystem::path templates_dir() const { return folder / "ROLK2nd Templates"; }
  // The campaign's own arsenal folder when it has one, else the data folder's.
  std::filesystem::path arsenal_dir() const;
  // The house-rule files of config_dir(), in file-name order; a file that cannot be read as text
  // is left out (its load reports it).
  HouseRuleTexts house_rules() const;
  // Two campaigns are the same folder.
  bool same_as(const Campaign& other) const;
};

// The campaign whose `campaign.toml` is in `folder`. Throws CampaignError when the file is missing,
// is not TOML or has a name that is not a text.
Campaign read_campaign(const std::filesystem::path& folder);
// The data folder as a campaign: its campaign.toml when it has one (a fault in it is ignored, the
// data folder always opens), else one without a name.
Campaign default_campaign();
// Makes `folder` a campaign: its four folders and a campaign.toml with `id`, or a new id when
// empty (a copy of a campaign received keeps its id). Throws CampaignError when the folder
// already holds a campaign.toml, FileError when writing fails.
Campaign create_campaign(const std::filesystem::path& folder, const std::string& name,
                         const std::string& description, const std::string& id = {});

// The campaign folder a character file lies in ("<campaign>/ROLK2nd Characters/<file>"), when
// that folder is the data folder or holds a campaign.toml.
std::optional<std::filesystem::path> campaign_folder_of_file(const std::filesystem::path& character_file);

// The configuration of a language under a campaign: the language file's rules with the campaign's
// house rules applied (a faulty one skipped, its message in HOUSE_ISSUES), recorded as its origin.
ConfigPtr build_campaign_config(const toml::table& lang_doc, const std::string& lang_code,
                                const std::string& source, const Campaign& campaign);
// The same with house rules given as texts under a campaign's name and id (the rules a character
// file records).
ConfigPtr build_config_under(const toml::table& lang_doc, const std::string& lang_code,
                             const std::string& source, const HouseRuleTexts& house_rules,
                             const std::string& campaign_name, const std::string& campaign_id);

// A new campaign id: 32 lower-case hex digits from the system's random source.
std::string new_campaign_id();

}  // namespace rolk
