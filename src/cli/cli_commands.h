#pragma once
// The commands of rolk2nd-cli. Each writes its result to `out` and its failure to `err`, and
// returns the process exit status.
#include <ostream>

#include "cli/cli_args.h"

namespace rolk {

int run_cli_command(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace rolk
