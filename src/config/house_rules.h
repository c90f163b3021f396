#pragma once
// House rules: files named "rolk2nd_house_*.toml" in the configuration folder that a game master
// writes to add, change or remove game-data entries and add settings, without touching the
// language files. They apply over every language, in file-name order; a file with a fault is
// skipped whole, so the others and the language itself still load.
#include <toml++/toml.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config.h"

namespace rolk {

// A fault in a house-rule file, with the file and line it was found on.
class HouseRuleError : public std::runtime_error {
 public:
  HouseRuleError(std::string file, std::size_t line, std::string cause, bool formula = false);
  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }
  const std::string& cause() const { return cause_; }
  // A formula outside the language, or a file that is not TOML (the command line's status 1).
  bool formula() const { return formula_; }

 private:
  std::string file_;
  std::size_t line_;
  std::string cause_;
  bool formula_;
};

// The tables a house rule may change, as they are named in its file.
inline constexpr const char* HOUSE_RULE_TABLES[] = {
    "attributes", "defects",       "weapon_advantages", "weapon_defects", "mecha_attributes", "mecha_defects",
    "skills",     "combat_skills", "stat_formulas",     "attr_formulas",  "settings"};

// House-rule files in the order they apply.
using HouseRuleFiles = std::vector<std::filesystem::path>;

bool is_house_rule_file_name(const std::string& file_name);
// The house-rule files of `folder`, sorted by file name: every name of the form, whatever it
// stands for, so that one that cannot be read is named where the others are applied.
HouseRuleFiles house_rule_files(const std::filesystem::path& folder);

// Applies one parsed house-rule file over a configuration being built. On a fault it throws
// HouseRuleError and `cfg` is left as it was.
void apply_house_rule(Config& cfg, const toml::table& doc, const std::string& file_name);
// Applies house-rule files given as texts, in order; a file with a fault is skipped and its
// message goes to cfg.HOUSE_ISSUES. The files applied are recorded in cfg.ORIGIN.
void apply_house_rules(Config& cfg, const HouseRuleTexts& files);
// Reads and applies each file of `files` in order, as above; a file that cannot be read is
// skipped the same way.
void apply_house_rules(Config& cfg, const HouseRuleFiles& files);

}  // namespace rolk
