#pragma once
// rolk2nd-cli roster: the characters of a folder as a table, CSV or JSON.
#include <filesystem>
#include <ostream>

#include "cli/cli_args.h"

namespace rolk {

// Prints the roster of `dir` costed under the configuration in force; the exit status.
int print_roster(const std::filesystem::path& dir, RosterFormat format, std::ostream& out, std::ostream& err);

}  // namespace rolk
