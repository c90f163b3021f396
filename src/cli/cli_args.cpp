/*
 * Turns the words of the command line into a CliArgs, or into a message about the first thing that
 * does not fit. parse_cli_args reads the options before the command, finds the command in a table
 * and leaves the rest to read_command, which checks it against that table row. Values stay text
 * here: no file is opened, no number converted and no paper size or format checked. The usage and
 * help texts are written by hand, so a change to the tables has to be repeated in them.
 */
#include "cli/cli_args.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace rolk {
namespace {

// The name includes its dashes. `takes_value` decides whether the argument after the option
// belongs to it or is read on its own.
struct OptionShape {
  std::string_view name;
  bool takes_value;
};

// The command table keeps spans over these arrays, not copies, so they must live as long as it
// does and be declared before it.
constexpr std::array<OptionShape, 3> SHEET_OPTIONS = {
    OptionShape{"--paper", true}, OptionShape{"--compact", false}, OptionShape{"--sections", true}};
constexpr std::array<OptionShape, 1> EXPORT_OPTIONS = {OptionShape{"--format", true}};

struct CommandShape {
  std::string_view name;
  CliCommand command;
  // The least number of operands; together with the optional ones it gives the range accepted.
  std::size_t operands;
  std::size_t optional_operands = 0;  // how many more may follow
  std::span<const OptionShape> options = {};
  // Empty when no option is compulsory. An option named here must also be in `options`, or it
  // would be rejected as unknown when given and reported as missing when not.
  std::string_view required_option = {};
};

// The fields go by position, so `sheet` spells out its 0 optional operands to reach the options.
// The row of `export` reads: one operand, one more allowed, the export options, and --format
// compulsory.
constexpr std::array COMMANDS = {
    CommandShape{"check", CliCommand::Check, 1},
    CommandShape{"eval-stat", CliCommand::EvalStat, 2},
    CommandShape{"eval-attr", CliCommand::EvalAttr, 3},
    CommandShape{"summary", CliCommand::Summary, 1},
    CommandShape{"sheet", CliCommand::Sheet, 2, 0, SHEET_OPTIONS},
    CommandShape{"export", CliCommand::Export, 1, 1, EXPORT_OPTIONS, "--format"},
    CommandShape{"normalize", CliCommand::Normalize, 1},
    CommandShape{"new-language", CliCommand::NewLanguage, 3},
};

// Matches the whole name, so neither "--pap" nor "--paper=a4" finds --paper. The pointer leads
// into the constant table and needs no release; null means this command does not have the option.
const OptionShape* find_option(const CommandShape& shape, std::string_view name) {
  for (const OptionShape& option : shape.options) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

std::string arguments_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// The operands and options after the command's name; options may stand anywhere among the
// operands, and a value follows its option as the next argument.
std::optional<std::string> read_command(const CommandShape& shape, const std::vector<std::string_view>& args,
                                        std::size_t i, CliArgs& out) {
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A bare "--" and words with a single dash are operands, which lets `eval-stat Default -7`
    // pass a negative number. A longer word starting with two dashes is read as an option unless
    // it is the value of the one before.
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      const OptionShape* option = find_option(shape, arg);
      if (option == nullptr) {
        return "unknown option for " + std::string(shape.name) + ": " + std::string(arg);
      }
      if (out.has(arg)) {
        return std::string(arg) + " given twice";
      }
      std::string value;
      // The next argument is the value whatever it looks like, even with dashes in front. In
      // `export --format md a.json` the increment here steps to "md" and the loop's own steps on
      // to "a.json".
      if (option->takes_value) {
        if (++i >= args.size()) {
          return std::string(arg) + " needs a value";
        }
        value = args[i];
      }
      // An option without a value is stored with an empty one, so its presence is what counts.
      out.options.emplace(std::string(arg), std::move(value));
      continue;
    }
    out.operands.emplace_back(arg);
  }
  // Counted only now, since options may stand between the operands. `sheet a.json` gives "sheet
  // takes 2 arguments, not 1", and `export` with three operands gives "export takes 1 or 2
  // arguments, not 3". The "or" names just the least and the greatest number, which fits a single
  // optional operand.
  const std::size_t n = out.operands.size();
  if (n < shape.operands || n > shape.operands + shape.optional_operands) {
    const std::string wanted = shape.optional_operands == 0
                                   ? arguments_text(shape.operands)
                                   : std::to_string(shape.operands) + " or " +
                                         arguments_text(shape.operands + shape.optional_operands);
    return std::string(shape.name) + " takes " + wanted + ", not " + std::to_string(n);
  }
  // Comes after the count, so a bare `export` is told about its missing operand before its missing
  // --format.
  if (!shape.required_option.empty() && !out.has(shape.required_option)) {
    return std::string(shape.name) + " needs " + std::string(shape.required_option);
  }
  return std::nullopt;
}

}  // namespace

// The fallback stands in only for an option that was not given; one given without a value returns
// its empty text. The result is a copy and does not depend on `fallback` or on this object.
std::string CliArgs::option(std::string_view name, std::string_view fallback) const {
  const auto it = options.find(name);
  return std::string(it != options.end() ? std::string_view(it->second) : fallback);
}

// `args` starts after the program's name: its first word is already an option or the command. The
// string in the result is the message for a command line that does not fit.
std::variant<CliArgs, std::string> parse_cli_args(const std::vector<std::string_view>& args) {
  // The table below holds pointers to members of this object, so it must be declared first and
  // stay in place while the options are read.
  CliArgs out;
  std::size_t i = 0;
  // Options come first, each at most once, in any order.
  const std::array<std::pair<std::string_view, std::optional<std::string>*>, 3> valued = {
      {{"--config", &out.config_file}, {"--data-dir", &out.data_dir}, {"--campaign", &out.campaign}}};
  // Each pass takes one option, and a pass that takes none ends the loop with `i` on the command.
  // For `--config a.toml check b.toml`, `i` goes from 0 to 2 and stops at "check". After the
  // command these options are no longer known: `check --config a.toml` fails as an unknown option
  // for check.
  for (bool more = true; more && i < args.size();) {
    more = false;
    for (const auto& [option, slot] : valued) {
      if (args[i] != option) continue;
      // Tested before the value, so `--config a.toml --config` is reported as given twice, not as
      // lacking a FILE.
      if (slot->has_value()) return std::string(option) + " is given twice";
      // Only the end of the line counts as a missing value. `--config check` takes "check" as the
      // file and then fails with "no command given".
      if (i + 1 >= args.size())
        return std::string(option) + (option == "--config" ? " needs a FILE" : " needs a DIR");
      *slot = std::string(args[i + 1]);
      i += 2;
      more = true;
      break;
    }
    // `!more` also guards the index: once a valued option has been taken, `i` may stand past the
    // last argument.
    if (!more && args[i] == "--rules-of-file") {
      if (out.rules_of_file) return std::string("--rules-of-file is given twice");
      out.rules_of_file = true;
      ++i;
      more = true;
    }
  }
  // Checked after the loop, so the order in which the two were given does not matter.
  if (out.rules_of_file && out.campaign) {
    return std::string("--campaign and --rules-of-file cannot be given together");
  }
  if (i >= args.size()) {
    return std::string("no command given");
  }
  // Leaves `i` on the first argument after the name, where read_command begins.
  const std::string_view name = args[i++];
  // Help is recognised only in the place of the command and with nothing after it: `--help check`
  // is refused, and in `check --help` the word is an unknown option of check.
  if (name == "--help" || name == "-h") {
    if (i != args.size()) {
      return "unexpected argument after " + std::string(name) + ": " + std::string(args[i]);
    }
    out.command = CliCommand::Help;
    return out;
  }
  for (const CommandShape& shape : COMMANDS) {
    if (shape.name != name) {
      continue;
    }
    out.command = shape.command;
    // A fault drops everything gathered so far; the caller gets the message alone, never a
    // half-filled CliArgs.
    if (auto fault = read_command(shape, args, i, out)) {
      return *fault;
    }
    return out;
  }
  // An unknown option ahead of the command ends up here too, because the option loop stops at it
  // and it is then taken for the command's name. Hence the wording "command or option".
  return "unknown command or option: " + std::string(name);
}

// Also forms the top of the help text, so a line changed here changes in both. A new command or
// option in the tables needs its line added here by hand.
std::string cli_usage() {
  return "Usage:\n"
         "  rolk2nd-cli [OPTIONS] check FILE.toml\n"
         "  rolk2nd-cli [OPTIONS] eval-stat KEY V\n"
         "  rolk2nd-cli [OPTIONS] eval-attr KEY BASE LEVEL\n"
         "  rolk2nd-cli [OPTIONS] summary CHARACTER.json\n"
         "  rolk2nd-cli [OPTIONS] sheet [--paper a4|letter] [--compact] [--sections LIST]\n"
         "              CHARACTER.json OUT.pdf\n"
         "  rolk2nd-cli [OPTIONS] export --format md|html|json CHARACTER.json [OUT]\n"
         "  rolk2nd-cli [OPTIONS] normalize CHARACTER.json\n"
         "  rolk2nd-cli [OPTIONS] new-language CODE NAME OUT.toml\n"
         "  rolk2nd-cli --help\n"
         "OPTIONS: [--config FILE] [--data-dir DIR] [--campaign DIR | --rules-of-file]\n";
}

// The call to cli_usage splits the text into two runs of literals, and as a std::string it is what
// makes the joining with + possible. The exit statuses and limits described are plain text with no
// tie to the code that applies them, so both have to be changed together.
std::string cli_help() {
  return "rolk2nd-cli: the ROLK 2nd Edition character creator's engine, without its window.\n"
         "\n" +
         cli_usage() +
         "\n"
         "Commands:\n"
         "  check FILE.toml\n"
         "      Loads the language file FILE as the program would. Prints \"ok\", followed\n"
         "      by \"N entries without a description\" when some entries, formulas or\n"
         "      settings have no description, or the program's message when the load\n"
         "      fails; then one warning line for each UI key the program uses that FILE\n"
         "      lacks (with its English text) and for each UI key FILE holds that the\n"
         "      program never uses. Everything goes to standard output.\n"
         "      A FILE named rolk2nd_house_*.toml is a house-rule file: it is checked\n"
         "      over the --config language file and prints \"ok\" or its fault with the\n"
         "      line. A language file made by new-language also prints \"N texts not\n"
         "      yet translated\".\n"
         "  eval-stat KEY V\n"
         "      The stat formula KEY at V, a whole number of any size. A KEY the\n"
         "      configuration lacks uses \"Default\", or its first stat formula when it has\n"
         "      no \"Default\", as the CP total does.\n"
         "  eval-attr KEY BASE LEVEL\n"
         "      attr_cost(BASE, LEVEL, KEY): LEVEL levels at BASE each, by the attribute\n"
         "      formula KEY (\"Default\" when the configuration lacks KEY). A LEVEL of 0 or\n"
         "      less costs 0. BASE and LEVEL are whole numbers of any size.\n"
         "  summary CHARACTER.json\n"
         "      Reads the character file as loading it into a new tab would and prints its\n"
         "      text summary, exactly as the summary page copies it (no line feed at the end).\n"
         "  sheet CHARACTER.json OUT.pdf\n"
         "      Reads the character file the same way and writes its PDF sheet to OUT.pdf.\n"
         "      Prints nothing on success; any failure of the export, a formula's included,\n"
         "      is reported as \"Export failed:\" and the reason, with status 2.\n"
         "      --paper a4|letter  the paper size (A4 unless given).\n"
         "      --compact          one page for a non-player character: name, stats,\n"
         "                         derived values, attributes and defects with their\n"
         "                         levels, and weapons one line each.\n"
         "      --sections LIST    which of the sections portrait, advancement, mecha\n"
         "                         and notes print, separated by commas (all unless\n"
         "                         given; \"none\" for none of them).\n"
         "  export --format md|html|json CHARACTER.json [OUT]\n"
         "      Reads the character file the same way and writes it as Markdown (for a\n"
         "      forum or a chat), as one self-contained HTML page, or as JSON (every\n"
         "      figure of the sheet, in the form rolk2nd_character_export.schema.json\n"
         "      beside this program describes) to OUT, or to standard output without\n"
         "      OUT. Labels are in the language of --config.\n"
         "  normalize CHARACTER.json\n"
         "      Reads the character file the same way and prints the document that saving\n"
         "      the character would write, byte for byte.\n"
         "  new-language CODE NAME OUT.toml\n"
         "      Writes a language file for the language CODE, labelled NAME, for a\n"
         "      translator: every interface text, name and description of the --config\n"
         "      file in English, each marked as not yet translated. OUT.toml should be\n"
         "      named rolk2nd_config_CODE.toml to be loaded.\n"
         "\n"
         "Results are written like the program shows them: 2, -7, 2.0, 7.5, 1e+16, True\n"
         "and False. A formula that gives None has no value: that is a failure\n"
         "(\"gave no value\", status 3). Whole numbers may be of any size up to\n"
         "100,000 bits; a result beyond that fails with \"whole number too large\"\n"
         "(status 3), so that no formula can run for hours.\n"
         "\n"
         "House rules: eval-stat, eval-attr, summary, sheet and normalize apply the\n"
         "same rules as the program: the language file with the house-rule files of\n"
         "the default campaign (the rolk2nd_house_*.toml files in \"ROLK2nd Config\" of\n"
         "the data folder the program would use). A house-rule file with a fault is\n"
         "skipped with a warning on standard error, as the program skips it. normalize\n"
         "then records those rules in the document, as saving does. check and\n"
         "new-language use the language file alone.\n"
         "\n"
         "Options:\n"
         "  --config FILE    The language file in force, loaded as a language switch\n"
         "                   would load it. Without it: rolk2nd_config_eng.toml beside\n"
         "                   this program. check reads it only for a house-rule file.\n"
         "  --data-dir DIR   The data folder, and so the default campaign, is DIR (as\n"
         "                   the program's own --data-dir).\n"
         "  --campaign DIR   The house rules of the campaign in DIR (a folder with a\n"
         "                   campaign.toml) instead of the default campaign's.\n"
         "  --rules-of-file  The house rules the character file records (those it was\n"
         "                   saved under); none when it records none.\n"
         "  --help, -h       Shows this text.\n"
         "\n"
         "Exit status:\n"
         "  0   success (check: the file loads)\n"
         "  1   check: a formula outside the language, or a TOML syntax error\n"
         "  2   a file could not be loaded, read or written, or the sheet export failed\n"
         "      (check: any fault other than those of status 1)\n"
         "  3   a formula failed while being evaluated (message on standard error)\n"
         "  64  the command line does not fit (the usage goes to standard error)\n";
}

}  // namespace rolk
