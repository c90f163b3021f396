#include "config/folders.h"

#include <system_error>

namespace rolk {
namespace fs = std::filesystem;
namespace {

fs::path& exe_dir_slot() {
  static fs::path dir = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
  }();
  return dir;
}

}  // namespace

fs::path exe_dir() { return exe_dir_slot(); }
fs::path bundle_dir() { return exe_dir(); }
fs::path CONFIG_DIR() { return exe_dir() / "ROLK2nd Config"; }
fs::path CHARS_DIR() { return exe_dir() / "ROLK2nd Characters"; }
fs::path ARSENAL_DIR() { return exe_dir() / "ROLK2nd Arsenal"; }
fs::path MECHA_DIR() { return exe_dir() / "ROLK2nd Mecha"; }

void set_exe_dir(const fs::path& dir) { exe_dir_slot() = dir; }

std::optional<std::string> default_dir(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return folder.string();
  return std::nullopt;
}

}  // namespace rolk
