#pragma once
// The command line of the program: ROLK2nd_CharGen [--data-dir DIR] [FILE...].
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rolk {

struct AppArgs {
  bool help = false;                              // --help: print the help and end
  bool version = false;                           // --version: print the version and end
  std::optional<std::filesystem::path> data_dir;  // --data-dir DIR
  std::vector<std::filesystem::path> files;       // characters to open, one tab each
};

// Exit status for a command line that does not fit (as sysexits' EX_USAGE).
inline constexpr int EXIT_APP_USAGE = 64;

// The arguments after the program name, or a one-line message saying what does not fit.
std::variant<AppArgs, std::string> parse_app_args(const std::vector<std::string_view>& args);

std::string app_usage();
std::string app_help();
std::string app_version();

}  // namespace rolk
