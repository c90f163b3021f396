// rolk2nd-cli: the engine of the character creator without its window, for config authors
// (check a language file, try its formulas) and players (summary, sheet, normalize).
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/cli_args.h"
#include "cli/cli_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto parsed = rolk::parse_cli_args(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "rolk2nd-cli: " << *error << "\n\n" << rolk::cli_usage();
    return rolk::EXIT_USAGE;
  }
  int status = 0;
  try {
    status = rolk::run_cli_command(std::get<rolk::CliArgs>(parsed), std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Nothing unforeseen may end the tool with a crash; say what went wrong instead.
    std::cerr << "rolk2nd-cli: " << e.what() << '\n';
    return rolk::EXIT_LOAD_FAILURE;
  }
  // Output that could not be written (a full disk, a closed pipe) must not pass for success.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "rolk2nd-cli: could not write the output\n";
    return rolk::EXIT_LOAD_FAILURE;
  }
  return status;
}
