#include "cli/cli_commands.h"

#include <gmpxx.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_roster.h"
#include "common/files.h"
#include "config/campaign.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/house_rules.h"
#include "config/language_template.h"
#include "config/ui_keys.h"
#include "formula/formula.h"
#include "formula/value.h"
#include "model/character_document.h"
#include "model/character_export.h"
#include "model/character_report.h"
#include "model/character_state.h"
#include "model/document.h"
#include "model/document_kind.h"
#include "model/rules.h"
#include "model/rules_record.h"
#include "model/text_summary.h"
#include "sheet/export_pdf.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// A load failure that the command reports with its message and exit status 2.
struct LoadFailure {
  std::string message;
};

// The language code that a file named "rolk2nd_config_<code>.toml" is loaded under; any other
// name counts as its stem.
std::string lang_code_of(const fs::path& file) {
  const std::string stem = file.stem().string();
  const std::string prefix = "rolk2nd_config_";
  return stem.rfind(prefix, 0) == 0 ? stem.substr(prefix.size()) : stem;
}

// The language file of --config, or the shipped English one.
fs::path config_file_of(const CliArgs& args) {
  return args.config_file ? fs::path(*args.config_file) : bundle_dir() / "rolk2nd_config_eng.toml";
}

// Puts the chosen language file in force, all or nothing, as a language switch does, with no
// house rules: the checks and new-language look at the language file alone.
void load_config_in_force(const CliArgs& args) {
  const fs::path file = config_file_of(args);
  try {
    set_config(build_base_config(parse_toml_file(file), lang_code_of(file), file.filename().string()));
  } catch (const FormulaCheckError& e) {
    throw LoadFailure{e.what()};
  } catch (const ConfigError& e) {
    throw LoadFailure{e.what()};
  }
}

// Puts the chosen language file in force with the house rules the program would apply: those of
// the default campaign, of --campaign, or (--rules-of-file) those `character` records. A skipped
// house-rule file is a warning, as at the program's start.
void load_rules_in_force(const CliArgs& args, const Json* character, std::ostream& err) {
  const fs::path file = config_file_of(args);
  ConfigPtr cfg;
  try {
    const toml::table doc = parse_toml_file(file);
    const std::string code = lang_code_of(file);
    const std::string source = file.filename().string();
    if (args.rules_of_file) {
      const auto recorded = character != nullptr ? read_rules(*character, "rules") : std::nullopt;
      cfg = recorded ? build_config_under(doc, code, source, recorded->house_rules, recorded->campaign_name,
                                          recorded->campaign_id)
                     : build_base_config(doc, code, source);
    } else {
      cfg = build_campaign_config(doc, code, source,
                                  args.campaign ? read_campaign(*args.campaign) : default_campaign());
    }
  } catch (const FormulaCheckError& e) {
    throw LoadFailure{e.what()};
  } catch (const ConfigError& e) {
    throw LoadFailure{e.what()};
  } catch (const CampaignError& e) {
    throw LoadFailure{e.what()};
  } catch (const DocumentError& e) {
    throw LoadFailure{std::string("Could not load:\n") + e.what()};
  }
  for (const std::string& issue : cfg->HOUSE_ISSUES) err << "warning: " << issue << '\n';
  set_config(cfg);
}

// A whole number of any size, optionally signed; anything else has no value.
std::optional<mpz_class> parse_whole(const std::string& text) {
  const bool signed_text = !text.empty() && (text[0] == '+' || text[0] == '-');
  const std::string_view digits = std::string_view(text).substr(signed_text ? 1 : 0);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return mpz_class(text[0] == '+' ? text.substr(1) : text, 10);
}

// Reads a character file, then puts in force the rules it is costed under and reads it into a
// new character made under them, as loading a file into a new tab does.
CharacterStatePtr read_character(const CliArgs& args, const std::string& path, std::ostream& err) {
  Json doc;
  try {
    doc = parse_document(read_text_file(path));
    require_character(doc, path);
  } catch (const FileError& e) {
    throw LoadFailure{std::string("Could not load:\n") + e.what()};
  } catch (const DocumentError& e) {
    throw LoadFailure{std::string("Could not load:\n") + e.what()};
  }
  load_rules_in_force(args, &doc, err);
  try {
    auto cs = CharacterState::create(config(), [] {});
    from_dict(*cs, doc);
    return cs;
  } catch (const DocumentError& e) {
    throw LoadFailure{std::string("Could not load:\n") + e.what()};
  }
}

// The UI keys of a parsed file in the order they are written (toml++ keeps them sorted).
std::vector<std::string> ui_keys_in_order(const toml::table& doc) {
  std::vector<std::pair<toml::source_position, std::string>> keys;
  if (const toml::table* ui = doc["ui"].as_table()) {
    for (const auto& [key, node] : *ui) {
      keys.emplace_back(node.source().begin, std::string(key.str()));
    }
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(keys.size());
  out.reserve(keys.size());
  for (auto& entry : keys) {
    out.push_back(std::move(entry.second));
  }
  return out;
}

// A text on one line in double quotes: a multi-line fallback must not break the one warning a
// line of the checklist.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      if (c == '"' || c == '\\') {
        out += '\\';
      }
      out += c;
    }
  }
  return out + '"';
}

// A translator's checklist: keys the program looks up that the file lacks (it shows their
// English text instead), and keys the file holds that nothing looks up (a typo, or left over).
void ui_key_warnings(const toml::table& doc, std::ostream& out) {
  const std::vector<std::string> file_keys = ui_keys_in_order(doc);
  const std::set<std::string_view> present(file_keys.begin(), file_keys.end());
  for (const UiKey& key : UI_KEYS) {
    if (!present.count(key.key)) {
      out << "warning: missing UI key " << key.key << " (English: " << quoted(key.fallback) << ")\n";
    }
  }
  for (const std::string& key : file_keys) {
    if (find_ui_key(key) == nullptr) {
      out << "warning: unused UI key " << key << '\n';
    }
  }
}

// Applies a house-rule file over the language file in force, as start-up would.
int check_house_rules(const CliArgs& args, std::ostream& out) {
  load_config_in_force(args);
  const fs::path file = args.operands[0];
  try {
    Config cfg = *config();
    apply_house_rule(cfg, parse_toml_file(file), file.filename().string());
  } catch (const HouseRuleError& e) {
    out << e.what() << '\n';
    return e.formula() ? EXIT_FORMULA_FAULT : EXIT_LOAD_FAILURE;
  } catch (const FormulaCheckError& e) {
    out << e.what() << '\n';
    return EXIT_FORMULA_FAULT;
  } catch (const ConfigError& e) {
    out << e.what() << '\n';
    return EXIT_LOAD_FAILURE;
  }
  out << "ok\n";
  return 0;
}

int new_language(const CliArgs& args) {
  const fs::path english = config_file_of(args);
  toml::table doc;
  try {
    doc = parse_toml_file(english);
    build_config(doc, args.operands[0], english.filename().string());
  } catch (const FormulaCheckError& e) {
    throw LoadFailure{e.what()};
  } catch (const ConfigError& e) {
    throw LoadFailure{e.what()};
  }
  try {
    write_file_atomic(args.operands[2], new_language_text(doc, args.operands[1]));
  } catch (const FileError& e) {
    throw LoadFailure{e.what()};
  }
  return 0;
}

// Loads FILE as a language load does, then lists the UI-key warnings of every file that could
// be read as TOML (a file that cannot has no keys to compare).
int check(const std::string& file, std::ostream& out) {
  toml::table doc;
  try {
    doc = parse_toml_file(file);
  } catch (const FormulaCheckError& e) {
    out << e.what() << '\n';
    return EXIT_FORMULA_FAULT;
  } catch (const ConfigError& e) {
    out << e.what() << '\n';
    return EXIT_LOAD_FAILURE;
  }
  int status = 0;
  try {
    const ConfigPtr cfg = build_config(doc, lang_code_of(file), fs::path(file).filename().string());
    out << "ok\n";
    if (const std::size_t n = entries_without_description(*cfg); n > 0) {
      out << n << (n == 1 ? " entry" : " entries") << " without a description\n";
    }
    if (const std::size_t n = untranslated_texts(doc); n > 0) {
      out << n << (n == 1 ? " text" : " texts") << " not yet translated\n";
    }
  } catch (const FormulaCheckError& e) {
    out << e.what() << '\n';
    status = EXIT_FORMULA_FAULT;
  } catch (const ConfigError& e) {
    out << e.what() << '\n';
    status = EXIT_LOAD_FAILURE;
  }
  ui_key_warnings(doc, out);
  return status;
}

int usage_error(const std::string& what, std::ostream& err) {
  err << "rolk2nd-cli: " << what << "\n\n" << cli_usage();
  return EXIT_USAGE;
}

int eval_stat(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const std::string& key = args.operands[0];
  const auto v = parse_whole(args.operands[1]);
  if (!v) {
    return usage_error("V must be a whole number: " + args.operands[1], err);
  }
  load_rules_in_force(args, nullptr, err);
  const ConfigPtr cfg = config();
  out << stat_formula_fn(*cfg, key)(Value(*v)).text() << '\n';
  return 0;
}

// attr_cost with whole numbers of any size; the result is shown as the formula gives it, None
// included, so a config author sees what a formula returns.
int eval_attr(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const std::string& key = args.operands[0];
  const auto base = parse_whole(args.operands[1]);
  if (!base) {
    return usage_error("BASE must be a whole number: " + args.operands[1], err);
  }
  const auto level = parse_whole(args.operands[2]);
  if (!level) {
    return usage_error("LEVEL must be a whole number: " + args.operands[2], err);
  }
  load_rules_in_force(args, nullptr, err);
  if (*level <= 0) {
    out << Value(0).text() << '\n';
    return 0;
  }
  const ConfigPtr cfg = config();
  const FormulaPtr* f = cfg->attr_formula_fns.find(key);
  if (f == nullptr || !*f) {
    f = cfg->attr_formula_fns.find("Default");
  }
  if (f == nullptr || !*f) {
    throw FormulaError("Formula 'Default': the configuration has no attribute formula of that key");
  }
  out << (**f)(Value(*base), Value(*level)).text() << '\n';
  return 0;
}

// The sheet export folds every failure, a formula's included, into one error; all of them are
// reported like the export command's error box and end with status 2. Every character is read
// before anything is drawn: a file that cannot be read writes nothing.
int sheet_command(const CliArgs& args, std::ostream& err) {
  SheetOptions options;
  if (args.has("--paper")) {
    const auto paper = paper_named(args.option("--paper"));
    if (!paper) {
      return usage_error("--paper must be a4 or letter, not " + args.option("--paper"), err);
    }
    options.paper = *paper;
  }
  options.compact = args.has("--compact");
  if (args.has("--sections")) {
    auto sections = parse_sections(args.option("--sections"));
    if (const auto* fault = std::get_if<std::string>(&sections)) {
      return usage_error("--sections: " + *fault, err);
    }
    options.sections = std::get<SheetSections>(sections);
  }
  const bool several = args.output.has_value();
  const std::size_t count = several ? args.operands.size() : 1;
  std::vector<CharacterStatePtr> characters;
  std::vector<const CharacterState*> drawn;
  for (std::size_t i = 0; i < count; ++i) {
    characters.push_back(read_character(args, args.operands[i], err));
    drawn.push_back(characters.back().get());
  }
  try {
    export_pdf(drawn, several ? *args.output : args.operands[1], options);
  } catch (const SheetError& e) {
    err << "Export failed:\n" << e.what() << '\n';
    return EXIT_LOAD_FAILURE;
  }
  return 0;
}

// Markdown, HTML or JSON to OUT, or to standard output without it. A figure a rule cannot
// compute shows as an error in the export, which still succeeds.
int export_command(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const std::string format_name = args.option("--format");
  const std::optional<ExportFormat> format = export_format_named(format_name);
  if (!format) {
    return usage_error("--format must be md, html or json, not " + format_name, err);
  }
  const CharacterStatePtr cs = read_character(args, args.operands[0], err);
  const std::string text = export_character(character_report(*cs), *format);
  if (args.operands.size() < 2) {
    out << text;
    return 0;
  }
  try {
    write_file_atomic(args.operands[1], text);
  } catch (const FileError& e) {
    err << "Export failed:\n" << e.what() << '\n';
    return EXIT_LOAD_FAILURE;
  }
  return 0;
}

int summary(const CliArgs& args, std::ostream& out, std::ostream& err) {
  // All are read first: a file that cannot be read prints nothing.
  std::vector<std::string> texts;
  for (const std::string& file : args.operands) {
    texts.push_back(build_text_summary(*read_character(args, file, err)));
  }
  out << join_summaries(texts);
  return 0;
}

int normalize(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const CharacterStatePtr cs = read_character(args, args.operands[0], err);
  try {
    out << document_text(to_dict(*cs));
  } catch (const DocumentError& e) {
    throw LoadFailure{std::string("Could not save:\n") + e.what()};
  }
  return 0;
}

}  // namespace

int run_cli_command(const CliArgs& args, std::ostream& out, std::ostream& err) {
  if (args.data_dir) set_data_dir(*args.data_dir);
  const bool reads_character = args.command == CliCommand::Summary || args.command == CliCommand::Sheet ||
                               args.command == CliCommand::Normalize;
  if (args.rules_of_file && !reads_character) {
    return usage_error("--rules-of-file is for summary, sheet and normalize", err);
  }
  try {
    switch (args.command) {
      case CliCommand::Help:
        out << cli_help();
        return 0;
      case CliCommand::Check:
        if (is_house_rule_file_name(fs::path(args.operands[0]).filename().string())) {
          return check_house_rules(args, out);
        }
        return check(args.operands[0], out);
      case CliCommand::EvalStat:
        return eval_stat(args, out, err);
      case CliCommand::EvalAttr:
        return eval_attr(args, out, err);
      case CliCommand::Summary:
        return summary(args, out, err);
      case CliCommand::Sheet:
        return sheet_command(args, err);
      case CliCommand::Export:
        return export_command(args, out, err);
      case CliCommand::Normalize:
        return normalize(args, out, err);
      case CliCommand::NewLanguage:
        return new_language(args);
      case CliCommand::Roster:
        load_rules_in_force(args, nullptr, err);
        return print_roster(args.operands[0], args.roster_format, out, err);
    }
  } catch (const LoadFailure& e) {
    err << e.message << '\n';
    return EXIT_LOAD_FAILURE;
  } catch (const FormulaError& e) {
    err << e.what() << '\n';
    return EXIT_EVAL_FAILURE;
  } catch (const ArithmeticError& e) {
    err << e.what() << '\n';
    return EXIT_EVAL_FAILURE;
  }
  return EXIT_USAGE;
}

}  // namespace rolk
