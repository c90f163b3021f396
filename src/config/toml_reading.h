#pragma once
// Reading TOML files: the language files, house rules and templates all come through here, so
// every syntax fault is reported the same way.
#include <toml++/toml.h>

#include <filesystem>
#include <string_view>

namespace rolk {

// Parses a TOML file. ConfigError when it cannot be read, FormulaCheckError when it is not TOML.
toml::table parse_toml_file(const std::filesystem::path& path);
// Parses TOML text read from the file named `file_name`; FormulaCheckError when it is not TOML
// or nests absurdly deep.
toml::table parse_toml_text(std::string_view text, const std::filesystem::path& file_name);

}  // namespace rolk
