/*
 * Sorts the words after the program name into an AppArgs in one pass from left to right, and
 * builds the usage, help and version texts. The first word that does not fit ends the pass, and
 * its message is returned in place of the result. Nothing is printed here, and no path is tested
 * for existence.
 */
#include "app/app_args.h"

namespace rolk {

std::variant<AppArgs, std::string> parse_app_args(const std::vector<std::string_view>& args) {
  AppArgs out;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" counts as a file, and so does every word after "--": "-- -h" opens a file named
    // "-h".
    if (options_done || !arg.starts_with('-') || arg == "-") {
      out.files.emplace_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--data-dir" || arg.starts_with("--data-dir=")) {
      std::string_view dir;
      if (arg == "--data-dir") {
        if (i + 1 == args.size()) return std::string("option '--data-dir' needs a folder");
        // Steps over the folder so that the loop does not take it for a character file.
        dir = args[++i];
      } else {
        dir = arg.substr(std::string_view("--data-dir=").size());
      }
      if (dir.empty()) return std::string("option '--data-dir' needs a folder");
      // Fixed against the current folder now, so a later change of that folder does not move it.
      out.data_dir = std::filesystem::absolute(std::filesystem::path(dir));
    } else {
      return "unknown option '" + std::string(arg) + "'";
    }
  }
  return out;
}

std::string app_usage() { return "Usage: ROLK2nd_CharGen [--data-dir DIR] [FILE...]\n"; }

std::string app_help() {
  return app_usage() +
         "\nCreates characters for ROLK 2nd Edition; each character FILE given opens in its own tab.\n"
         "\nOptions:\n"
         "  --data-dir DIR  keep the configuration, characters, arsenal and mecha folders in DIR\n"
         "                  (default: beside the program when its folder is writable, else\n"
         "                  $XDG_DATA_HOME/ROLK2nd_CharGen, normally ~/.local/share/ROLK2nd_CharGen)\n"
         "  --version       print the version and exit\n"
         "  -h, --help      print this help and exit\n";
}

std::string app_version() { return std::string("ROLK2nd_CharGen ") + ROLK_VERSION + "\n"; }

}  // namespace rolk
