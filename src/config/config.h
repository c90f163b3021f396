#pragma once
// The configuration in force: one immutable object, built whole by a language load and swapped
// in one assignment. Readers call config() when they need it and keep no pointers into it across
// a language switch. Any thread may read it; it is swapped on the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "formula/formula.h"

namespace rolk {

// A row of an attribute or defect list: the English key and its costs per level. A row without
// costs is the separator between ordinary and mecha-only entries; it is never chosen.
struct CostedRow {
  std::string key;
  std::optional<std::vector<std::int64_t>> costs;
  bool is_separator() const { return !costs.has_value(); }
};

// What one level of an attribute or defect changes; only non-empty tables are stored.
struct ModifierTable {
  std::string stat;  // "CV", "ACV", "DCV", "HP", "EP", "SP" or "SV"
  std::int64_t per_level = 0;
};

struct WeightedEntry {
  std::string key;
  std::int64_t weight = 0;
  bool levelled = false;
};

struct WeightInfo {
  std::int64_t weight = 0;
  bool levelled = false;
};

struct SkillPrices {
  OrderedMap<std::int64_t> costs;  // setting name -> SP cost per level, in SETTINGS order
  bool is_attack = false;          // combat skills only
};

// The optional `desc` texts of a language file, one map per kind of entry because a stat formula
// and an attribute formula may share a key ("Default").
struct Descriptions {
  OrderedMap<std::string> entries;  // attributes, defects, weapon and mecha entries, skills
  OrderedMap<std::string> stat_formulas;
  OrderedMap<std::string> attr_formulas;
  OrderedMap<std::string> settings;
};

// The text of one house-rule file, as a campaign holds it and as a character records it.
struct HouseRuleText {
  std::string file_name;  // "rolk2nd_house_<name>.toml"
  std::string text;
  bool operator==(const HouseRuleText&) const = default;
};
using HouseRuleTexts = std::vector<HouseRuleText>;

// What a configuration was built from, as a character file records it: the campaign, the rules of
// the language file, the house-rule files applied.
struct RulesOrigin {
  std::string campaign_name;
  std::string campaign_id;       // empty for a data folder that is no named campaign
  std::string language;          // the language code
  std::string language_version;  // rules_version() of the language file's rules
  HouseRuleTexts house_rules;    // the files applied, in order
  // A character records its rules only under house rules or in a campaign.
  bool worth_recording() const { return !campaign_id.empty() || !house_rules.empty(); }
  bool operator==(const RulesOrigin&) const = default;
};

struct Config {
  std::string lang;  // the language code this configuration was loaded for
  RulesOrigin ORIGIN;
  OrderedMap<std::string> UI;     // UI key -> text
  OrderedMap<std::string> NAMES;  // English key -> display name
  OrderedMap<FormulaPtr> STAT_FORMULAS;
  std::vector<std::string> FORMULA_NAMES;
  FormulaPtr formula_default;  // the stat formula "Default", or null
  std::vector<std::string> ATTR_FORMULAS;
  OrderedMap<FormulaPtr> attr_formula_fns;
  std::vector<CostedRow> ATTRIBUTES;
  OrderedMap<ModifierTable> ATTR_MODIFIES;
  std::vector<CostedRow> DEFECTS;
  OrderedMap<ModifierTable> DEFECT_MODIFIES;
  std::vector<WeightedEntry> WEAPON_ADVANTAGES;
  std::vector<WeightedEntry> WEAPON_DEFECTS;
  OrderedMap<WeightInfo> WA_DICT;
  OrderedMap<WeightInfo> WD_DICT;
  std::vector<CostedRow> MECHA_ATTRIBUTES;
  std::vector<CostedRow> MECHA_DEFECTS;
  std::set<std::string> MECHA_BANNED_ATTRS;
  std::vector<CostedRow> MECHA_ALL_ATTRIBUTES;
  std::vector<CostedRow> MECHA_ALL_DEFECTS;
  std::vector<std::string> SETTINGS;
  OrderedMap<SkillPrices> SKILLS;
  OrderedMap<SkillPrices> COMBAT_SKILLS;
  Descriptions DESCS;
  // Keys of the entries that house-rule files added (shown with HOUSE_MARK), and why a
  // house-rule file was skipped: one message per skipped file.
  std::set<std::string> HOUSE_KEYS;
  std::vector<std::string> HOUSE_ISSUES;
  // Entries a house rule removed: no longer offered, but a character that has one keeps what it
  // did. (A removed attribute or defect keeps its modifier table and, in the character, its cost.)
  OrderedMap<WeightInfo> REMOVED_WA;
  OrderedMap<WeightInfo> REMOVED_WD;
  OrderedMap<SkillPrices> REMOVED_SKILLS;
  OrderedMap<SkillPrices> REMOVED_COMBAT_SKILLS;
};

using ConfigPtr = std::shared_ptr<const Config>;

// A load that fails for a reason other than a formula: a missing file, a missing or mistyped
// table or field. (Formula faults and TOML syntax errors throw FormulaCheckError.)
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The configuration in force. Before any load it is an empty configuration.
ConfigPtr config();
// Replaces the configuration in force in one step (and the current language code with it).
void set_config(ConfigPtr cfg);
// The code of the configuration in force: "eng" until the first successful load.
std::string current_lang();

// The `ui` text of `key` when present (even empty), else `fallback`, else the key itself.
std::string t(const std::string& key, const std::optional<std::string>& fallback = std::nullopt);
// The display name of a game-data key, or the key itself: in `cfg`, or in the configuration in
// force.
std::string display_name(const Config& cfg, const std::string& eng_key);
std::string display_name(const std::string& eng_key);
// The description of a key in one of the configuration's description maps; empty when it has none.
std::string describe(const OrderedMap<std::string>& descs, const std::string& eng_key);
// The description of a game-data entry (attribute, defect, weapon or mecha entry, skill).
std::string description(const std::string& eng_key);
// The mark after the name of an entry that a house rule added, in pick lists and summaries.
inline constexpr const char* HOUSE_MARK = " \u2302";
// The mark after what the rules in force no longer offer but a character keeps: a skill they
// lack, a cost per level they do not list.
inline constexpr const char* OLDER_RULES_MARK = " \u2020";
// HOUSE_MARK when a house rule of `cfg` (of the configuration in force) added the entry of this
// key, else nothing.
std::string house_mark(const Config& cfg, const std::string& eng_key);
std::string house_mark(const std::string& eng_key);
// How many offered entries, formulas and settings have no description (a translator's to-do).
std::size_t entries_without_description(const Config& cfg);

}  // namespace rolk
