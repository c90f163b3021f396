#pragma once
// The command line of rolk2nd-cli: options (--config, --data-dir, --campaign, --rules-of-file),
// then one command and its operands.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rolk {

enum class CliCommand { Help, Check, EvalStat, EvalAttr, Summary, Sheet, Export, Normalize, NewLanguage };

struct CliArgs {
  CliCommand command = CliCommand::Help;
  std::optional<std::string> config_file;  // --config FILE
  std::optional<std::string> data_dir;     // --data-dir DIR: the data folder, the default campaign
  std::optional<std::string> campaign;     // --campaign DIR: another campaign's house rules
  bool rules_of_file = false;              // --rules-of-file: the rules the character file records
  std::vector<std::string> operands;       // the command's own arguments, in order
  // The command's options by name ("--format" -> "md"); a flag maps to "".
  std::map<std::string, std::string, std::less<>> options;

  bool has(std::string_view option) const { return options.find(option) != options.end(); }
  // The option's value, or `fallback` when it was not given.
  std::string option(std::string_view name, std::string_view fallback = {}) const;
};

// Exit statuses of the tool.
inline constexpr int EXIT_FORMULA_FAULT = 1;  // check: a formula or TOML syntax fault
inline constexpr int EXIT_LOAD_FAILURE = 2;   // a file could not be loaded, read or written
inline constexpr int EXIT_EVAL_FAILURE = 3;   // a formula failed while being evaluated
inline constexpr int EXIT_USAGE = 64;         // the command line does not fit (as sysexits' EX_USAGE)

// The arguments after the program name, or what does not fit in them.
std::variant<CliArgs, std::string> parse_cli_args(const std::vector<std::string_view>& args);

// The synopsis printed with a wrong command line, and the full help of --help.
std::string cli_usage();
std::string cli_help();

}  // namespace rolk
