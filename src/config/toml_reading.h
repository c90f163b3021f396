#pragma once
// Reading TOML files: the language files, house rules and templates all come through here, so
// every syntax fault is reported the same way.
#include <toml++/toml.h>

#include <filesystem>
#include <string_view>

#include "formula/formula.h"

namespace rolk {

// A file that is not TOML. A FormulaCheckError for the callers that tell a broken configuration
// from one that is only incomplete (the command line's status 1); start-up tells it apart from
// a forbidden formula.
class TomlSyntaxError : public FormulaCheckError {
 public:
  using FormulaCheckError::FormulaCheckError;
};

// Parses a TOML file. ConfigError when it cannot be read, TomlSyntaxError when it is not TOML.
toml::table parse_toml_file(const std::filesystem::path& path);
// Parses TOML text read from the file named `file_name`; TomlSyntaxError when it is not TOML
// or nests absurdly deep.
toml::table parse_toml_text(std::string_view text, const std::filesystem::path& file_name);

}  // namespace rolk
