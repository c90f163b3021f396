/*
 * Ties a folder on disk to the rules built from it. Reading or creating a campaign yields a plain
 * Campaign value, whose folder then decides where house rules, characters and arsenal are looked
 * up. The build functions start from a fresh base configuration, lay house rules over it and stamp
 * the campaign's name and id into its origin. Whether a folder is the default campaign is judged
 * by comparing it with the data folder.
 */
#include "config/campaign.h"

#include <random>
#include <sstream>
#include <system_error>

#include "common/files.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/house_rules.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// File identity is asked first, so two spellings of one folder, or a link to it, match. That
// cannot succeed for a folder that does not exist yet, as in create_campaign, so the resolved
// paths are compared next.
bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

// A missing key gives an empty text; only a value of another type throws.
std::string text_field(const toml::table& doc, const char* key, const fs::path& file) {
  const toml::node* node = doc.get(key);
  if (node == nullptr) return {};
  if (const auto* text = node->as_string()) return text->get();
  throw CampaignError(file.string() + ": '" + key + "' must be a text");
}

}  // namespace

// The default campaign skips its own folder and takes ARSENAL_DIR() directly. Elsewhere a path
// that is no directory, or cannot be examined, counts as having no arsenal.
fs::path Campaign::arsenal_dir() const {
  std::error_code ec;
  const fs::path own = folder / "ROLK2nd Arsenal";
  return !is_default && fs::is_directory(own, ec) ? own : ARSENAL_DIR();
}

HouseRuleTexts Campaign::house_rules() const {
  HouseRuleTexts texts;
  for (const fs::path& file : house_rule_files(config_dir())) {
    try {
      texts.push_back({file.filename().string(), read_text_file(file)});
    } catch (const FileError&) {
      // Left out here; building the configuration names the file and its fault.
    }
  }
  return texts;
}

bool Campaign::same_as(const Campaign& other) const { return same_folder(folder, other.folder); }

Campaign read_campaign(const fs::path& folder) {
  const fs::path file = folder / CAMPAIGN_FILE_NAME;
  toml::table doc;
  try {
    doc = parse_toml_file(file);
  } catch (const std::exception& e) {
    // Every read or syntax failure becomes a CampaignError, the one type default_campaign catches.
    throw CampaignError(e.what());
  }
  Campaign campaign;
  campaign.folder = folder;
  campaign.name = text_field(doc, "name", file);
  campaign.description = text_field(doc, "description", file);
  campaign.id = text_field(doc, "id", file);
  campaign.is_default = same_folder(folder, data_dir());
  return campaign;
}

Campaign default_campaign() {
  std::error_code ec;
  if (fs::exists(data_dir() / CAMPAIGN_FILE_NAME, ec)) {
    try {
      return read_campaign(data_dir());
    } catch (const CampaignError&) {
      // The data folder is the campaign of last resort; its name is only a label.
    }
  }
  // Name and id stay empty here, so without house rules this origin is not worth recording.
  Campaign campaign;
  campaign.folder = data_dir();
  campaign.is_default = true;
  return campaign;
}

Campaign create_campaign(const fs::path& folder, const std::string& name, const std::string& description,
                         const std::string& id) {
  std::error_code ec;
  if (fs::exists(folder / CAMPAIGN_FILE_NAME, ec))
    throw CampaignError("'" + folder.string() + "' already holds a campaign");
  Campaign campaign;
  campaign.folder = folder;
  campaign.name = name;
  campaign.description = description;
  campaign.id = id.empty() ? new_campaign_id() : id;
  campaign.is_default = same_folder(folder, data_dir());
  // Creating these also creates the campaign folder as their parent; folders that already exist
  // are no error.
  for (const fs::path& sub : {campaign.config_dir(), campaign.characters_dir(), campaign.templates_dir()}) {
    fs::create_directories(sub, ec);
    if (ec) throw CampaignError("Cannot create folder '" + sub.string() + "': " + ec.message());
  }
  std::ostringstream text;
  text << toml::table{{"name", name}, {"description", description}, {"id", campaign.id}} << '\n';
  // Written last, because this file is what makes the folder count as a campaign: if a folder
  // above could not be made, the same call can be repeated.
  write_file_atomic(folder / CAMPAIGN_FILE_NAME, text.str());
  return campaign;
}

// Only the direct parent is looked at: "g/ROLK2nd Characters/a.json" gives "g", while a file one
// subfolder deeper gives nothing.
std::optional<fs::path> campaign_folder_of_file(const fs::path& character_file) {
  const fs::path chars = character_file.parent_path();
  if (chars.filename() != "ROLK2nd Characters") return std::nullopt;
  const fs::path folder = chars.parent_path();
  std::error_code ec;
  if (fs::exists(folder / CAMPAIGN_FILE_NAME, ec) || same_folder(folder, data_dir())) return folder;
  return std::nullopt;
}

ConfigPtr build_campaign_config(const toml::table& lang_doc, const std::string& lang_code,
                                const std::string& source, const Campaign& campaign) {
  auto cfg = build_base_config(lang_doc, lang_code, source);
  apply_house_rules(*cfg, house_rule_files(campaign.config_dir()));
  cfg->ORIGIN.campaign_name = campaign.name;
  cfg->ORIGIN.campaign_id = campaign.id;
  return cfg;
}

ConfigPtr build_config_under(const toml::table& lang_doc, const std::string& lang_code,
                             const std::string& source, const HouseRuleTexts& house_rules,
                             const std::string& campaign_name, const std::string& campaign_id) {
  auto cfg = build_base_config(lang_doc, lang_code, source);
  apply_house_rules(*cfg, house_rules);
  cfg->ORIGIN.campaign_name = campaign_name;
  cfg->ORIGIN.campaign_id = campaign_id;
  return cfg;
}

// Each of the 32 digits carries 4 random bits, 128 in all; uniqueness rests on chance, as no
// existing id is consulted.
std::string new_campaign_id() {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(32, '0');
  for (char& c : id) c = "0123456789abcdef"[digit(source)];
  return id;
}

}  // namespace rolk
