#pragma once
// The program's folders. The four data folders share one parent: the executable folder of a
// portable copy (one whose folder is writable), else the per-user data folder; `--data-dir`
// overrides it. Shipped files are read from the installed data folder when there is one.
// Tests may point everything at a temporary folder.
#include <filesystem>
#include <optional>
#include <string>

namespace rolk {

std::filesystem::path exe_dir();
// Where the files shipped with the program are read from: `<prefix>/share/rolk2nd-chargen` for
// an executable installed in `<prefix>/bin`, else the executable folder.
std::filesystem::path bundle_dir();
// The parent of the configuration, character, arsenal and mecha folders.
std::filesystem::path data_dir();
std::filesystem::path CONFIG_DIR();
std::filesystem::path CHARS_DIR();
std::filesystem::path ARSENAL_DIR();
std::filesystem::path MECHA_DIR();
// Character templates, filled from the shipped ones when missing.
std::filesystem::path TEMPLATES_DIR();
// Copies of unsaved work while the program runs, offered again after a crash.
std::filesystem::path RECOVERY_DIR();

// The shipped house-rule file that shows every field: beside a portable copy in `examples`,
// for an installed program among its documentation (`<prefix>/share/doc/rolk2nd-chargen/examples`).
std::filesystem::path house_rule_example();

// Points every folder above at `dir` (tests).
void set_exe_dir(const std::filesystem::path& dir);
// Makes `dir` the parent of the data folders (the program's --data-dir).
void set_data_dir(const std::filesystem::path& dir);

// What decides where the data folders go.
struct FolderFacts {
  std::filesystem::path exe_dir;
  bool installed = false;     // the shipped files live in the installed data folder
  bool exe_writable = false;  // the executable folder may be written
  std::filesystem::path user_data_dir;
};
// The parent of the data folders for these facts: beside the executable of a writable portable
// copy, else the per-user data folder (an installed program never writes beside itself, even
// when run by root).
std::filesystem::path choose_data_dir(const FolderFacts& facts);
// `$XDG_DATA_HOME/ROLK2nd_CharGen`, with `~/.local/share` when XDG_DATA_HOME is unset or not an
// absolute path, as the XDG base directory rules say. Arguments are the environment's values.
std::filesystem::path user_data_dir(const char* xdg_data_home, const char* home);

// The folder as text when it exists, else no value (a file dialog then opens where it likes).
std::optional<std::string> default_dir(const std::filesystem::path& folder);

}  // namespace rolk
