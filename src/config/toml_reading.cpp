/*
 * Turns a file or text into a TOML table in one path, read, nesting check, then library parse, and
 * rewords each stage's failure as one of the program's own exceptions.
 */
#include "config/toml_reading.h"

#include "common/files.h"
#include "config/config.h"
#include "config/toml_nesting.h"
#include "formula/formula.h"

namespace rolk {

toml::table parse_toml_file(const std::filesystem::path& path) {
  std::string text;
  // Only the read sits in the try, so a TomlSyntaxError from the parse below reaches the caller
  // unchanged.
  try {
    text = read_file(path);
  } catch (const FileError& e) {
    throw ConfigError(e.what());
  }
  return parse_toml_text(text, path);
}

toml::table parse_toml_text(std::string_view text, const std::filesystem::path& file_name) {
  // Must precede toml::parse, since a stack overflow there could not be caught below. Lines count
  // from 1, so 0 means no fault: 128 levels pass, a 129th throws.
  if (const std::size_t line = toml_nesting_fault_line(text)) {
    throw TomlSyntaxError("TOML syntax error in '" + file_name.filename().string() +
                          "': keys and tables nest more than " + std::to_string(kMaxTomlDepth) +
                          " levels deep (line " + std::to_string(line) + ")");
  }
  try {
    return toml::parse(text, file_name.string());
  } catch (const toml::parse_error& e) {
    const auto& pos = e.source().begin;
    throw TomlSyntaxError("TOML syntax error in '" + file_name.filename().string() +
                          "': " + std::string(e.description()) + " (line " + std::to_string(pos.line) +
                          ", column " + std::to_string(pos.column) + ")");
  }
}

}  // namespace rolk
