/*
 * Resolves the executable, shipped-file and data folders on first use and keeps them in one shared
 * record that the folder accessors read. The two setters overwrite that record, so a path fetched
 * earlier still names the old place. Paths are only computed here; no folder is created.
 */
#include "config/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace rolk {
namespace fs = std::filesystem;
namespace {

// Where the install rules put the shipped files, relative to the installation prefix.
const char* kInstalledData = "share/rolk2nd-chargen";
const char* kAppName = "ROLK2nd_CharGen";

struct Folders {
  fs::path exe;
  fs::path bundle;
  fs::path data;
};

fs::path running_exe_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current folder stands in for the executable's.
  return ec ? fs::current_path() : exe.parent_path();
}

const char* home_of_user() {
  // getpwuid returns storage that a later call may overwrite, so the result must be copied at
  // once, as user_data_dir does.
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_dir : "/";
}

Folders resolve_folders() {
  const fs::path exe = running_exe_dir();
  // For /usr/bin this gives /usr/share/rolk2nd-chargen.
  const fs::path installed = exe.parent_path() / kInstalledData;
  std::error_code ec;
  FolderFacts facts;
  facts.exe_dir = exe;
  // An installed program sits in <prefix>/bin, or in <prefix>/games where Debian keeps games.
  facts.installed = (exe.filename() == "bin" || exe.filename() == "games") && fs::is_directory(installed, ec);
  facts.exe_writable = access(exe.c_str(), W_OK) == 0;
  facts.user_data_dir = user_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  return {exe, facts.installed ? installed : exe, choose_data_dir(facts)};
}

Folders& folders() {
  static Folders slot = resolve_folders();
  return slot;
}

}  // namespace

fs::path exe_dir() { return folders().exe; }
fs::path bundle_dir() { return folders().bundle; }
fs::path data_dir() { return folders().data; }
fs::path CONFIG_DIR() { return data_dir() / "ROLK2nd Config"; }
fs::path CHARS_DIR() { return data_dir() / "ROLK2nd Characters"; }
fs::path ARSENAL_DIR() { return data_dir() / "ROLK2nd Arsenal"; }
fs::path MECHA_DIR() { return data_dir() / "ROLK2nd Mecha"; }
fs::path TEMPLATES_DIR() { return data_dir() / "ROLK2nd Templates"; }
fs::path RECOVERY_DIR() { return data_dir() / "ROLK2nd Recovery"; }

fs::path house_rule_example() {
  const fs::path file = fs::path("examples") / "rolk2nd_house_example.toml";
  const Folders& f = folders();
  // Equal folders mean a portable copy. Otherwise /usr/share/rolk2nd-chargen leads to
  // /usr/share/doc/rolk2nd-chargen/examples.
  if (f.bundle == f.exe) return f.bundle / file;
  return f.bundle.parent_path() / "doc" / "rolk2nd-chargen" / file;
}

// Replaces the data folder as well, so a set_data_dir meant to last must come after it.
void set_exe_dir(const fs::path& dir) { folders() = {dir, dir, dir}; }
void set_data_dir(const fs::path& dir) { folders().data = dir; }

fs::path choose_data_dir(const FolderFacts& facts) {
  return !facts.installed && facts.exe_writable ? facts.exe_dir : facts.user_data_dir;
}

fs::path user_data_dir(const char* xdg_data_home, const char* home) {
  // An empty value is not absolute either, so it falls through to the home folder.
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
    return fs::path(xdg_data_home) / kAppName;
  const fs::path home_dir = home != nullptr && *home != '\0' ? home : home_of_user();
  return home_dir / ".local" / "share" / kAppName;
}

std::optional<std::string> default_dir(const fs::path& folder) {
  std::error_code ec;
  // With the error code, a folder that cannot be examined gives no value instead of an exception.
  if (fs::is_directory(folder, ec)) return folder.string();
  return std::nullopt;
}

}  // namespace rolk
