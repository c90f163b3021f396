#pragma once
// Reading a language file into a complete Configuration, and making it the one in force.
// A load either succeeds whole or changes nothing. Failures come in two kinds:
// FormulaCheckError (a formula outside the language, or a file that is not valid TOML) and
// ConfigError (a file that cannot be opened, a required table or field missing or mistyped).
#include <toml++/toml.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "config/config.h"

namespace rolk {

// The path of a language code's file: CONFIG_DIR / "rolk2nd_config_<code>.toml".
std::filesystem::path lang_file_path(const std::string& lang_code);

// Parses a TOML file. ConfigError when it cannot be read, FormulaCheckError when it is not TOML.
toml::table parse_toml_file(const std::filesystem::path& path);
// Parses TOML text read from the file named `file_name`; FormulaCheckError when it is not TOML
// or nests absurdly deep.
toml::table parse_toml_text(std::string_view text, const std::filesystem::path& file_name);
// The version of a language file's rules: 16 hex digits that change when any table other than its
// label and interface texts does, and not with comments, layout or the default marking.
std::string rules_version(const toml::table& doc);
// The parsed document of a language code's file.
toml::table load_config(const std::string& lang_code);

// Builds the tables of a parsed document, with the house rules of house_rules_folder() applied.
// `source` names the file in messages.
ConfigPtr build_config(const toml::table& doc, const std::string& lang_code, const std::string& source);
// The same without any house rules.
std::shared_ptr<Config> build_base_config(const toml::table& doc, const std::string& lang_code,
                                          const std::string& source);
// Recomputes the tables that follow from others (formula names, weapon maps, the mecha lists),
// after a load or after house rules changed the tables they come from.
void derive_tables(Config& cfg);
// Reads and builds a file without putting it in force (the command-line check uses it).
ConfigPtr build_config_from_file(const std::filesystem::path& path, const std::string& lang_code);

// Loads a language code's file and puts it in force; on failure nothing changes.
void apply_lang(const std::string& lang_code);
// The same with the file's document already parsed.
void apply_lang(const std::string& lang_code, const toml::table& doc);

}  // namespace rolk
