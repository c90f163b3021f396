/*
 * Compares a parsed house-rule file with a configuration without applying it. summarize_house_rule
 * walks the known tables and their entries, takes an entry with a true 'remove' as a removal, and
 * asks has_key whether any other is a change or an addition. Keys come out in the order of
 * HOUSE_RULE_TABLES, not in that of the file.
 */
#include "config/house_rule_summary.h"

#include <algorithm>
#include <string_view>

#include "config/house_rules.h"

namespace rolk {
namespace {

template <typename Row>
bool in_rows(const std::vector<Row>& rows, const std::string& key) {
  return std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row.key == key; });
}

// Each name in HOUSE_RULE_TABLES needs its branch here: a table that falls through to false has
// its entries listed as added even when cfg holds them.
bool has_key(const Config& cfg, std::string_view table, const std::string& key) {
  if (table == "attributes") return in_rows(cfg.ATTRIBUTES, key);
  if (table == "defects") return in_rows(cfg.DEFECTS, key);
  if (table == "weapon_advantages") return in_rows(cfg.WEAPON_ADVANTAGES, key);
  if (table == "weapon_defects") return in_rows(cfg.WEAPON_DEFECTS, key);
  if (table == "mecha_attributes") return in_rows(cfg.MECHA_ATTRIBUTES, key);
  if (table == "mecha_defects") return in_rows(cfg.MECHA_DEFECTS, key);
  if (table == "skills") return cfg.SKILLS.contains(key);
  if (table == "combat_skills") return cfg.COMBAT_SKILLS.contains(key);
  if (table == "stat_formulas") return cfg.STAT_FORMULAS.contains(key);
  if (table == "attr_formulas") return cfg.attr_formula_fns.contains(key);
  if (table == "settings")
    return std::find(cfg.SETTINGS.begin(), cfg.SETTINGS.end(), key) != cfg.SETTINGS.end();
  return false;
}

}  // namespace

HouseRuleSummary summarize_house_rule(const Config& cfg, const toml::table& doc) {
  HouseRuleSummary summary;
  for (const char* table : HOUSE_RULE_TABLES) {
    const toml::array* entries = doc[table].as_array();
    if (entries == nullptr) continue;
    for (const toml::node& node : *entries) {
      const toml::table* entry = node.as_table();
      if (entry == nullptr) continue;
      const auto key = (*entry)["key"].value<std::string>();
      if (!key) continue;
      if ((*entry)["remove"].value_or(false)) {
        summary.removed.push_back(*key);
      } else if (has_key(cfg, table, *key)) {
        summary.changed.push_back(*key);
      } else {
        // cfg does not change during the walk, so a new key written twice in one file is listed
        // twice.
        summary.added.push_back(*key);
      }
    }
  }
  return summary;
}

}  // namespace rolk
