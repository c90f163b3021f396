#pragma once
// The program's folders, all beside the executable. Computed from the executable folder, which
// tests may set to a temporary folder.
#include <filesystem>
#include <optional>
#include <string>

namespace rolk {

std::filesystem::path exe_dir();
// Where the files shipped with the program are read from: the executable folder.
std::filesystem::path bundle_dir();
std::filesystem::path CONFIG_DIR();
std::filesystem::path CHARS_DIR();
std::filesystem::path ARSENAL_DIR();
std::filesystem::path MECHA_DIR();

// Points every folder above at `dir` (tests, and the command-line tool's --config).
void set_exe_dir(const std::filesystem::path& dir);

// The folder as text when it exists, else no value (a file dialog then opens where it likes).
std::optional<std::string> default_dir(const std::filesystem::path& folder);

}  // namespace rolk
