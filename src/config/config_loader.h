#pragma once
// Building a configuration: a language file with the house-rule files given over it, and making
// one the configuration in force.
// A load either succeeds whole or changes nothing. Failures come in two kinds:
// FormulaCheckError (a formula outside the language, or a file that is not valid TOML) and
// ConfigError (a file that cannot be opened, a required table or field missing or mistyped).
#include <toml++/toml.h>

#include <filesystem>
#include <string>

#include "config/config.h"
#include "config/house_rules.h"
#include "config/toml_reading.h"

namespace rolk {

// The path of a language code's file: CONFIG_DIR / "rolk2nd_config_<code>.toml".
std::filesystem::path lang_file_path(const std::string& lang_code);

// The version of a language file's rules: 16 hex digits that change when any table other than its
// label and interface texts does, and not with comments, layout or the default marking.
std::string rules_version(const toml::table& doc);
// The parsed document of a language code's file.
toml::table load_config(const std::string& lang_code);

// Builds the tables of a parsed document with the house-rule files `house_rules` applied over
// them in order (a file with a fault is skipped and named in HOUSE_ISSUES). `source` names the
// file in messages. Each campaign may build its own from the same document.
ConfigPtr build_config(const toml::table& doc, const std::string& lang_code, const std::string& source,
                       const HouseRuleFiles& house_rules = {});
// The same without any house rules.
std::shared_ptr<Config> build_base_config(const toml::table& doc, const std::string& lang_code,
                                          const std::string& source);
// Reads and builds a file without putting it in force.
ConfigPtr build_config_from_file(const std::filesystem::path& path, const std::string& lang_code,
                                 const HouseRuleFiles& house_rules = {});

// Loads a language code's file with the given house rules and puts it in force; on failure
// nothing changes.
void apply_lang(const std::string& lang_code, const HouseRuleFiles& house_rules = {});
// The same with the file's document already parsed.
void apply_lang(const std::string& lang_code, const toml::table& doc, const HouseRuleFiles& house_rules = {});

}  // namespace rolk
