// Runs the built rolk2nd-cli as a user would and checks its exit statuses and outputs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/ui_keys.h"
#include "jpeg_bomb.h"
#include "model/portrait.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// The folder macros come from the build and must be string literals, since they are joined to the
// text beside them. CONFIG and CHARACTER are built from FIXTURES and have to stay below it,
// because these strings are initialised in the order they are written.
const std::string CLI = ROLK_BIN_DIR "/rolk2nd-cli";
const std::string FIXTURES = ROLK_FIXTURES_DIR;
const std::string CONFIG = FIXTURES + "/cli_config.toml";
const std::string CHARACTER = FIXTURES + "/cli_character.json";

// A file that cannot be opened reads as empty text, with no error. run relies on this when
// standard output went elsewhere and there is no capture file.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the tool is started on it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// One word for the shell, whatever it holds.
std::string shell_quoted(const std::string& arg) {
  // Inside single quotes the shell treats every character literally except the single quote
  // itself. An empty argument becomes '' and still reaches the tool as an argument, which the
  // usage tests need.
  std::string out = "'";
  for (const char c : arg) {
    if (c == '\'') {
      // Closes the quoted text, adds an escaped quote and opens the text again: it's becomes
      // 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The status stays -1 when the command did not end by a normal exit, so it cannot be mistaken for
// one of the tool's own statuses.
struct CliRun {
  int status = -1;
  std::string out, err;
};

// Gives each test an empty folder of its own, helpers that put input files there, and run, which
// starts the tool through the shell. Across the tests the exit statuses are 0 for success, 1 for a
// fault found by check, 2 for something that could not be loaded or written, 3 for a formula that
// failed, and 64 for a wrong command line.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test programs running at the same time, and the counter separates
    // the tests within one program, so no test meets files left by another.
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("rolk_cli_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool with `args`, its outputs captured to files; `stdout_to` replaces the capture.
  // `shell_before` goes first on the shell's line ("ulimit -f 4;", "timeout 20").
  CliRun run(const std::vector<std::string>& args, const std::string& stdout_to = {},
             const std::string& shell_before = {}) const {
    // The prefix goes in unquoted because the shell has to interpret it: "ulimit -f 4;" is a
    // command of its own whose limit the tool then inherits, while "timeout 20" takes the tool as
    // its argument.
    std::string command = shell_before + " " + shell_quoted(CLI);
    for (const auto& arg : args) {
      command += " " + shell_quoted(arg);
    }
    const fs::path out = dir / "stdout", err = dir / "stderr";
    command += " >" + shell_quoted(stdout_to.empty() ? out.string() : stdout_to) + " 2>" +
               shell_quoted(err.string());
    CliRun r;
    // std::system returns a wait status, not an exit code, so the code has to be unpacked with the
    // macros.
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_bytes(out);
    r.err = read_bytes(err);
    // Without this, a later run with its output sent elsewhere would read back the output of the
    // run before it. The error file needs no such care, as each run truncates it.
    fs::remove(out);
    return r;
  }

  // A variant of the test configuration with one text replaced by another.
  fs::path config_with(const std::string& from, const std::string& to) const {
    std::string text = read_bytes(CONFIG);
    const auto at = text.find(from);
    // Guards the tests themselves: if the fixture no longer holds the text, the variant would
    // equal the original and the test would check nothing. Only the first occurrence is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
      text.replace(at, from.size(), to);
    }
    // The name is fixed because tests look for it in the tool's messages. A second call in the
    // same test overwrites the first variant, so each one must be used before the next is made.
    fs::path path = dir / "rolk2nd_config_tst.toml";
    write_bytes(path, text);
    return path;
  }

  // A name used twice is overwritten. Tables that create their files while the rows are built
  // therefore give each row its own name, since all the files exist before the first run.
  fs::path file_with(const std::string& name, const std::string& bytes) const {
    write_bytes(dir / name, bytes);
    return dir / name;
  }

  fs::path dir;
};

TEST_F(CliTest, SummaryAndNormalizeMatchTheGoldenFiles) {
  const std::string normalized = FIXTURES + "/cli_character_normalized.json";
  struct Row {
    const char* command;
    std::string input;
    std::string golden;
  };
  // The last row feeds the normalised document back in and expects it unchanged, so normalising
  // twice gives the same as normalising once.
  const Row rows[] = {
      {"summary", CHARACTER, FIXTURES + "/cli_character_summary.txt"},
      {"normalize", CHARACTER, normalized},
      // A saved document comes back unchanged.
      {"normalize", normalized, normalized},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.command) + " " + row.input);
    const CliRun r = run({"--config", CONFIG, row.command, row.input});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, read_bytes(row.golden));
  }
}

TEST_F(CliTest, WholeNumbersOfAnySizeKeepTheirValue) {
  // Every value is beyond 64 bits; 18446744073709551616 is 2 to the power 64, the first number
  // that no longer fits. The values arrive both as text and as a bare number, and both must stay
  // exact.
  const fs::path character = file_with("big.json", R"({"name": "Big", "body": "99999999999999999999",
    "cp_total": "123456789012345678901234567890", "mind": 18446744073709551616,
    "attributes": [{"name": "Agility", "base_cost": 2, "level": "100000000000000000000"}]})");
  const CliRun summary = run({"--config", CONFIG, "summary", character});
  EXPECT_EQ(summary.status, 0) << summary.err;
  // The costs are exact doubles: 99999999999999999999 gives 199999999999999999998, where floating
  // point would round. Agility costs 2 for each of its 100000000000000000000 levels, hence the
  // last figure.
  for (const char* shown :
       {"Body (CP Cost 199999999999999999998 CP)99999999999999999999",
        "Mind (CP Cost 36893488147419103232 CP)18446744073709551616",
        "CP total                    123456789012345678901234567890", "(200000000000000000000 CP)"}) {
    EXPECT_NE(summary.out.find(shown), std::string::npos) << shown << "\nin:\n" << summary.out;
  }
  const CliRun normalized = run({"--config", CONFIG, "normalize", character});
  EXPECT_EQ(normalized.status, 0) << normalized.err;
  // The input gave mind as a number, but it is saved as text, which keeps every digit for readers
  // that hold JSON numbers as floating point.
  EXPECT_NE(normalized.out.find(R"("mind": "18446744073709551616")"), std::string::npos) << normalized.out;
}

// The advancement log and the portrait go through every command that reads a character.
TEST_F(CliTest, AdvancementAndPortraitPassThroughEveryCommand) {
  const std::string png = read_bytes(FIXTURES + "/portrait_300x200.png");
  const fs::path character = file_with("campaign.json", R"({"name": "Old Hand", "cp_total": "25",
    "advancement": [{"date": "2026-02-01", "cp": 3, "sp": 1, "note": "First"},
                    {"date": "2026-02-08", "cp": 99999999999999999999, "sp": 0, "note": "Huge"}],
    "portrait": {"type": "image/png", "data": ")" + base64_encode(png) +
                                                            R"("}})");
  const CliRun normalized = run({"--config", CONFIG, "normalize", character});
  EXPECT_EQ(normalized.status, 0) << normalized.err;
  const auto advancement = normalized.out.find("\n  \"advancement\": [");
  const auto portrait = normalized.out.find("\n  \"portrait\": {");
  // A failed find gives npos, the largest value. Missing "mechas" fails this line and missing
  // "advancement" fails the next one, but a missing "portrait" would pass both, so it has its own
  // check below.
  EXPECT_LT(normalized.out.find("\n  \"mechas\": []"), advancement);
  EXPECT_LT(advancement, portrait);
  EXPECT_NE(normalized.out.find(R"("cp": "99999999999999999999")"), std::string::npos);
  EXPECT_NE(portrait, std::string::npos);

  const CliRun summary = run({"--config", CONFIG, "summary", character});
  EXPECT_EQ(summary.status, 0) << summary.err;
  // The sums run over all log entries: 3 + 99999999999999999999 CP and 1 + 0 SP.
  EXPECT_NE(summary.out.find("\nEarned: 100000000000000000002 CP, 1 SP\n"), std::string::npos) << summary.out;

  const fs::path pdf = dir / "campaign.pdf";
  const CliRun sheet = run({"--config", CONFIG, "sheet", character.string(), pdf.string()});
  EXPECT_EQ(sheet.status, 0) << sheet.err;

  // Portrait data is checked while the character is loaded, so even the summary, which is only
  // text, refuses the file.
  const fs::path bad = file_with("bad.json", R"({"portrait": {"type": "image/png", "data": "not base64!"}})");
  const CliRun refused = run({"--config", CONFIG, "summary", bad.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("portrait: data is not base64 text"), std::string::npos) << refused.err;
}

TEST_F(CliTest, WithoutConfigTheShippedEnglishFileIsUsed) {
  const CliRun r = run({"summary", file_with("c.json", R"({"name": "Plain"})").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind with position 0 can match only at the very start, so comparing the result with 0 means
  // "begins with". The same test is used throughout.
  EXPECT_EQ(r.out.rfind("========================================\n  Plain\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nCORE VALUES\n"), std::string::npos) << r.out;
}

TEST_F(CliTest, ShippedLanguageFilesCheckCleanly) {
  for (const char* lang : {"eng", "fra"}) {
    SCOPED_TRACE(lang);
    const CliRun r = run({"check", std::string(ROLK_BIN_DIR) + "/rolk2nd_config_" + lang + ".toml"});
    EXPECT_EQ(r.status, 0);
    // The output must be exactly this. Untranslated texts, missing descriptions and UI key
    // warnings would be printed after the "ok", so a shipped file may have none of them.
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(CliTest, HouseRuleFilesAreCheckedOverTheLanguageFile) {
  const std::string example = std::string(ROLK_SOURCE_DATA_DIR) + "/examples/rolk2nd_house_example.toml";
  CliRun r = run({"check", example});  // over the shipped English file
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "ok\n");

  const fs::path bad =
      file_with("rolk2nd_house_bad.toml", "[[attr_formulas]]\nkey = \"X\"\nexpression = \"import os\"\n");
  r = run({"check", bad.string()});
  EXPECT_EQ(r.status, 1);
  // The file has three lines and the forbidden expression is on the third. The message names the
  // line, and a formula fault gives status 1.
  EXPECT_EQ(r.out.rfind("rolk2nd_house_bad.toml, line 3: Formula 'X'", 0), 0u) << r.out;

  // Keys are checked against the --config file: this one has no "Strange Appetite".
  r = run({"--config", CONFIG, "check", example});
  // Status 2 and not 1: the formulas are in order, but the file refers to an entry that the chosen
  // language file does not have.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("no entry 'Strange Appetite'"), std::string::npos) << r.out;
}

TEST_F(CliTest, NewLanguageWritesAFileThatChecksWithItsTextsToTranslate) {
  const fs::path out = dir / "rolk2nd_config_deu.toml";
  CliRun r = run({"new-language", "deu", "Deutsch", out.string()});
  // Stops the test here on failure, since everything below reads the file this command writes.
  ASSERT_EQ(r.status, 0) << r.err;
  r = run({"check", out.string()});
  EXPECT_EQ(r.status, 0) << r.out;
  // Every UI key, and every name and description of the English file, waits for a translator.
  EXPECT_EQ(r.out.rfind("ok\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" texts not yet translated\n"), std::string::npos) << r.out;
  // The new file has every UI key, still untranslated. Such keys are counted in the line above and
  // not reported as missing.
  EXPECT_EQ(r.out.find("warning: missing UI key"), std::string::npos) << r.out;
  const std::string text = read_bytes(out);
  EXPECT_NE(text.find("label = 'Deutsch'"), std::string::npos);
  EXPECT_NE(text.find("key = 'Battle Instinct'"), std::string::npos);
}

TEST_F(CliTest, CheckListsMissingAndUnusedUiKeys) {
  const CliRun r = run({"check", CONFIG});
  EXPECT_EQ(r.status, 0);
  // A file without descriptions is valid; the check counts what a translator has left to write.
  EXPECT_EQ(r.out.rfind("ok\n23 entries without a description\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nwarning: unused UI key btn_sav\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nwarning: missing UI key btn_new_tab (English: \"+ New Character\")\n"),
            std::string::npos);
  // The space after the key ends it, so a longer key that starts with the same letters would not
  // match.
  EXPECT_EQ(r.out.find("missing UI key section_core_values "), std::string::npos);
  // One line per key: a fallback of several lines is written with \n.
  std::size_t missing = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("warning: missing UI key ", 0) == 0) {
      ++missing;
    }
  }
  constexpr std::size_t KEYS_IN_FILE = 7;  // the [ui] table's keys that the program uses
  // The misspelt btn_sav is not one of the seven, as the program does not use it. A key added to
  // UI_KEYS needs no change here, but a used key added to the fixture does.
  EXPECT_EQ(missing, UI_KEYS.size() - KEYS_IN_FILE);
}

TEST_F(CliTest, CheckReportsEachKindOfFault) {
  struct Row {
    const char* name;
    std::string from, to;
    int status;
    std::string message_start;
    bool warns;  // a file that parses as TOML still gets its checklist
  };
  // Statuses differ by kind: 1 for a bad formula or bad TOML, 2 for a file that parses but lacks a
  // required table. The closing quote in the first row ties the match to the end of an expression,
  // and the expected message shows that the expression is that of "Default".
  const Row rows[] = {
      {"forbidden call", "v * 2\"", "__import__(1)\"", 1, "Formula 'Default': forbidden call '__import__'",
       true},
      {"TOML syntax", "costs = 2\n", "costs = \n", 1, "TOML syntax error in 'rolk2nd_config_tst.toml'",
       false},
      {"missing table", "[mecha]\nbanned_attributes = []\n", "", 2,
       "Invalid configuration 'rolk2nd_config_tst.toml'", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CliRun r = run({"check", config_with(row.from, row.to).string()});
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.out.rfind(row.message_start, 0), 0u) << r.out;
    // The fixture's unused key serves as a marker for the checklist. It must appear whenever the
    // file parsed, even though the check failed, and must be absent after a syntax error.
    EXPECT_EQ(r.out.find("\nwarning: unused UI key btn_sav\n") != std::string::npos, row.warns) << r.out;
  }
  const CliRun missing = run({"check", (dir / "nowhere.toml").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out.rfind("Cannot open '", 0), 0u) << missing.out;
}

TEST_F(CliTest, EvaluatesFormulasInTheNumberDisplay) {
  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  // "Default" doubles a stat and multiplies base by level for an attribute, so 21 gives 42, and 2
  // with 3 gives 6. A comparison prints True or False: "Big" turns true between 10 and 11. A
  // fraction appears only when there is one, as in 1.5 for "Half".
  const Row rows[] = {
      {{"eval-stat", "Default", "21"}, "42\n"},
      {{"eval-stat", "Steep", "7"}, "16\n"},
      {{"eval-stat", "Unknown", "-4"}, "-8\n"},  // falls back on "Default"
      {{"eval-stat", "Default", "+123456789012345678901234567890"}, "246913578024691357802469135780\n"},
      {{"eval-stat", "Big", "11"}, "True\n"},
      {{"eval-stat", "Big", "10"}, "False\n"},
      {{"eval-attr", "Half", "3", "1"}, "1.5\n"},
      {{"eval-attr", "Unknown", "2", "3"}, "6\n"},
      {{"eval-attr", "Broken", "2", "0"}, "0\n"},  // no level: the formula is not evaluated
      {{"eval-attr", "Default", "99999999999999999999", "2"}, "199999999999999999998\n"},
  };
  for (const Row& row : rows) {
    // The trace reads three arguments, so each row needs at least that many.
    SCOPED_TRACE(row.args[0] + " " + row.args[1] + " " + row.args[2]);
    std::vector<std::string> args = {"--config", CONFIG};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(CliTest, FormulaFailuresExitWithThree) {
  // The entry states no level, yet its formula must run and fail. A level of 0 would skip the
  // formula, as eval-attr with "Broken" shows in the test above, so an absent level does not count
  // as 0.
  const std::string broken_character = file_with(
      "broken.json", R"({"attr_formula": "Broken", "attributes": [{"name": "Agility", "base_cost": 2}]})");
  const std::string bomb =
      test::with_last_scan_repeated(read_bytes(FIXTURES + "/portrait_progressive.jpg"), test::BOMB_REPEATS);
  const std::string bomb_character =
      file_with("bomb.json", R"({"name": "Shared", "portrait": {"type": "image/jpeg", "data": ")" +
                                 base64_encode(bomb) + "\"}}");
  struct Row {
    std::vector<std::string> args;
    std::string message_start;
  };
  // The summary row shows that a failing formula also stops a whole character from being
  // summarised, with the same status and message as evaluating it directly.
  const Row rows[] = {
      {{"eval-stat", "Inverse", "0"}, "Formula 'Inverse': division by zero"},
      {{"eval-stat", "Positive", "0"}, "Formula 'Positive': "},
      {{"eval-attr", "Broken", "1", "1"}, "Formula 'Broken': division by zero"},
      {{"summary", broken_character}, "Formula 'Broken': division by zero"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    std::vector<std::string> args = {"--config", CONFIG};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 3);
    // Nothing may come out before the failure, so a script never receives half a summary.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(row.message_start, 0), 0u) << r.err;
  }
}

TEST_F(CliTest, LoadAndReadFailuresExitWithTwo) {
  const std::string bad_formula = config_with("v * 2\"", "__import__(1)\"").string();
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string message_start;
  };
  // Faults in a character are introduced by "Could not load:", while faults in the configuration
  // begin with the message itself. Rows that end at that heading leave the parser's own wording
  // open.
  const Row rows[] = {
      {"missing --config",
       {"--config", (dir / "none.toml").string(), "eval-stat", "Default", "1"},
       "Cannot open '"},
      {"--config with a formula fault",
       {"--config", bad_formula, "eval-stat", "Default", "1"},
       "Formula 'Default'"},
      {"missing character",
       {"--config", CONFIG, "summary", (dir / "none.json").string()},
       "Could not load:\nCannot open"},
      {"not JSON",
       {"--config", CONFIG, "normalize", file_with("a.json", "{\"name\": ").string()},
       "Could not load:\n"},
      {"byte-order mark",
       {"--config", CONFIG, "normalize", file_with("b.json", "\xEF\xBB\xBF{}").string()},
       "Could not load:\n"},
      {"not UTF-8",
       {"--config", CONFIG, "summary", file_with("c.json", "{\"name\": \"\xFF\"}").string()},
       "Could not load:\n"},
      {"entry without base_cost",
       {"--config", CONFIG, "summary",
        file_with("d.json", R"({"attributes": [{"name": "Agility"}]})").string()},
       "Could not load:\nattributes[0]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CliRun r = run(row.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(row.message_start, 0), 0u) << r.err;
  }
}

TEST_F(CliTest, SheetIsWrittenOrItsFailureReported) {
  const fs::path pdf = dir / "sheet.pdf";
  const CliRun ok = run({"--config", CONFIG, "sheet", CHARACTER, pdf.string()});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "");
  EXPECT_EQ(read_bytes(pdf).rfind("%PDF-", 0), 0u);

  const std::string broken_character = file_with(
      "broken.json", R"({"attr_formula": "Broken", "attributes": [{"name": "Agility", "base_cost": 2}]})");
  // The last scan of a progressive JPEG is repeated many times. The file stays small for the work
  // it asks for, as each scan is another pass over the whole picture.
  const std::string bomb =
      test::with_last_scan_repeated(read_bytes(FIXTURES + "/portrait_progressive.jpg"), test::BOMB_REPEATS);
  const std::string bomb_character =
      file_with("bomb.json", R"({"name": "Shared", "portrait": {"type": "image/jpeg", "data": ")" +
                                 base64_encode(bomb) + "\"}}");
  struct Row {
    const char* name;
    std::string character;
    fs::path out;
    std::string message_start;
  };
  // A formula failure gives status 2 here, not the 3 that summary gives, because sheet reports it
  // as a failed export. Every row has its own output path, so the check that no file exists is not
  // confused by another row.
  const Row rows[] = {
      {"missing folder", CHARACTER, dir / "none" / "sheet.pdf", "Export failed:\nCannot write"},
      {"formula failure", broken_character, dir / "broken.pdf", "Export failed:\nFormula 'Broken'"},
      {"unreadable character", (dir / "none.json").string(), dir / "none.pdf", "Could not load:\n"},
      {"scan-bomb portrait", bomb_character, dir / "bomb.pdf",
       "Export failed:\nCannot draw the portrait: decoding the JPEG image would take too long (19224 scans "
       "over "
       "1200 x 800 pixels)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // timeout ends a run after 20 seconds with status 124, so a tool that hangs fails the status
    // check and does not block the tests.
    const CliRun r = run({"--config", CONFIG, "sheet", row.character, row.out.string()}, {}, "timeout 20");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(row.message_start, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(row.out));
  }
}

TEST_F(CliTest, ExportWritesEachFormatToAFileOrStandardOutput) {
  struct Row {
    const char* format;
    const char* starts;
  };
  // The first text is split after \x9F because a hex escape takes every hex digit that follows,
  // and the "e" would become part of it.
  const Row rows[] = {
      {"md",
       "# J\xC3\xB6rg Stra\xC3\x9F"
       "e\n"},
      {"html", "<!DOCTYPE html>\n<html lang=\"und\">"},
      {"json", "{\n  \"format\": \"rolk2nd-character-export\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    // The option stands before the file here and after both files below, so both orders are
    // covered.
    const CliRun shown = run({"--config", CONFIG, "export", "--format", row.format, CHARACTER});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind(row.starts, 0), 0U) << shown.out.substr(0, 200);
    const fs::path file = dir / (std::string("out.") + row.format);
    const CliRun written =
        run({"--config", CONFIG, "export", CHARACTER, file.string(), "--format", row.format});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    // With a file named, standard output stays empty and the file gets the same bytes that were
    // shown without one.
    EXPECT_EQ(read_bytes(file), shown.out);
  }
  const CliRun no_folder =
      run({"--config", CONFIG, "export", "--format", "md", CHARACTER, (dir / "no" / "a.md").string()});
  EXPECT_EQ(no_folder.status, 2);
  EXPECT_EQ(no_folder.err.rfind("Export failed:\n", 0), 0U) << no_folder.err;
  // A formula that fails shows as an error in the export, which still succeeds.
  const std::string broken = file_with(
      "broken.json", R"({"attr_formula": "Broken", "attributes": [{"name": "Agility", "base_cost": 2}]})");
  const CliRun json = run({"--config", CONFIG, "export", "--format", "json", broken});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"error\": \"Formula 'Broken'"), std::string::npos) << json.out;
}

TEST_F(CliTest, SheetOptionsChoosePaperFormAndSections) {
  const fs::path letter = dir / "letter.pdf";
  const CliRun ok = run({"--config", CONFIG, "sheet", "--paper", "letter", "--compact", "--sections", "none",
                         CHARACTER, letter.string()});
  EXPECT_EQ(ok.status, 0) << ok.err;
  const fs::path info_file = dir / "info.txt";
  // Needs the pdfinfo program on the path. If it is missing or rejects the PDF, the shell returns
  // a non-zero status and the test stops before reading its output.
  ASSERT_EQ(
      std::system(
          ("pdfinfo " + shell_quoted(letter.string()) + " >" + shell_quoted(info_file.string())).c_str()),
      0);
  const std::string info = read_bytes(info_file);
  // Letter paper is 8.5 by 11 inches, which at 72 points to the inch is 612 x 792.
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
}

TEST_F(CliTest, HostileFilesFailWithOneMessageQuickly) {
  const std::string deep(100000, '[');
  // Far past the limit of 128 and never closed. The depth must be reported before the parser can
  // reach the syntax error behind it. The column is left open, but every such file has a single
  // line.
  const std::string deep_message = "Arrays and objects nest more than 128 levels deep at line 1, column ";
  const fs::path fifo = dir / "fifo.json";
  // Nothing ever writes to this pipe, and a plain open for reading would wait for a writer. The
  // tool has to look at the kind of file first.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = file_with("big.json", "{}");
  // 64 MB is 67108864 bytes, and this makes the file one byte longer. Growing it by resizing
  // avoids writing that much data from the test.
  fs::resize_file(big, (std::size_t{64} << 20) + 1);
  std::string deep_key = "a";
  // The dotted key ends up with 35001 parts, each of which opens another nested table.
  for (int i = 0; i < 35000; ++i) deep_key += ".a";
  const fs::path deep_header = file_with("rolk2nd_config_hdr.toml", "[" + deep_key + "]\n");
  const std::string toml_message = "keys and tables nest more than 128 levels deep (line ";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string message;  // found in the one message, after "Could not load:" where a load says it
  };
  const Row rows[] = {
      {"deep character",
       {"normalize", file_with("c.json", "{\"zzz\": " + deep + ", \"name\": \"ok\"}")},
       deep_message},
      {"deep mecha",
       {"summary", file_with("m.json", "{\"mechas\": [{\"weapons\": [{\"advantages\": " + deep + "}]}]}")},
       deep_message},
      {"deep arsenal",
       {"summary", file_with("a.json", "[{\"name\": \"Blade\", \"defects\": " + deep + "}]")},
       deep_message},
      {"deep TOML key",
       {"--config", config_with("costs = 2\n", deep_key + " = 2\n").string(), "eval-stat", "Default", "1"},
       toml_message},
      {"deep TOML header",
       {"--config", deep_header.string(), "eval-stat", "Default", "1"},
       toml_message + "1)"},
      {"named pipe", {"summary", fifo.string()}, "it is a named pipe, not a regular file"},
      {"endless device", {"normalize", "/dev/zero"}, "it is a device, not a regular file"},
      {"oversized file", {"normalize", big.string()}, "the file is larger than 64 MB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.args;
    if (args[0] != "--config") args.insert(args.begin(), {"--config", CONFIG});
    const CliRun r = run(args, {}, "timeout 20");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The heading "Could not load:" and its newline are 16 characters. Dropping them leaves the
    // message alone, with or without a heading.
    const std::string body = r.err.rfind("Could not load:\n", 0) == 0 ? r.err.substr(16) : r.err;
    EXPECT_NE(body.find(row.message), std::string::npos) << r.err;
    // One newline means one line: the error is reported once and does not spill the input into the
    // terminal.
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 1) << r.err;
  }
  // The translator's check prints its verdict on standard output, as for any file not TOML.
  const CliRun check = run({"check", deep_header.string()}, {}, "timeout 20");
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find(toml_message + "1)"), std::string::npos) << check.out;
}

TEST_F(CliTest, SheetFailuresNameTheirCause) {
  // Past the file-size limit the write fails; no half-written or temporary file stays.
  const CliRun limited =
      run({"--config", CONFIG, "sheet", CHARACTER, (dir / "s.pdf").string()}, {}, "ulimit -f 4;");
  EXPECT_EQ(limited.status, 2);
  // Going past the limit also raises a signal whose default action ends the process. Getting this
  // message and status 2 shows that the tool survives it and receives the write error.
  EXPECT_EQ(limited.err, "Export failed:\nCannot write '" + (dir / "s.pdf").string() + "': File too large\n");
  const std::string long_name = file_with("long.json", "{\"name\": \"" + std::string(32757, 'N') + "\"}");
  const CliRun named = run({"--config", CONFIG, "sheet", long_name, (dir / "n.pdf").string()});
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(
      named.err.rfind("Export failed:\nThe PDF title \"ROLK 2E \u2014 NNNNNNNNNNNN...\" is too long: 32767 "
                      "characters, at most 32766 fit",
                      0),
      0u)
      << named.err;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Looks for ".pdf" anywhere in the path, so a leftover whose temporary name is built from the
    // target's is found as well as the target itself.
    EXPECT_EQ(entry.path().string().find(".pdf"), std::string::npos) << entry.path();
  }
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full here";
  }
  // /dev/full can be opened, so the shell's redirection succeeds, but every write to it fails for
  // lack of space. The failure therefore reaches the tool and not the shell.
  const CliRun r = run({"--config", CONFIG, "normalize", CHARACTER}, "/dev/full");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err, "");
}

TEST_F(CliTest, WrongCommandLinesPrintTheUsage) {
  // The files named are the valid fixtures where a file is needed at all, so a row can fail only
  // by its command line. Numbers must be whole, options may not be repeated, and an option belongs
  // to certain commands: summary refuses --format.
  const std::vector<std::vector<std::string>> rows = {
      {},
      {"frobnicate"},
      {"--verbose", "summary", CHARACTER},
      {"--config"},
      {"--config", CONFIG},
      {"summary"},
      {"summary", CHARACTER, "extra"},
      {"sheet", CHARACTER},
      {"eval-stat", "Default", "1.5"},
      {"eval-stat", "Default", "ten"},
      {"eval-attr", "Default", "1", ""},
      {"--help", "summary"},
      {"export", CHARACTER},
      {"export", "--format", "pdf", CHARACTER},
      {"export", "--format", "md", CHARACTER, "a.md", "b.md"},
      {"export", "--format", "md", "--format", "json", CHARACTER},
      {"export", CHARACTER, "--format"},
      {"summary", "--format", "md", CHARACTER},
      {"sheet", "--paper", "a5", CHARACTER, "x.pdf"},
      {"sheet", "--sections", "skills", CHARACTER, "x.pdf"},
      {"sheet", "--compact", "--compact", CHARACTER, "x.pdf"},
  };
  for (const auto& args : rows) {
    std::string shown;
    for (const auto& a : args) {
      shown += a + " ";
    }
    SCOPED_TRACE(shown);
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 64);
    // The usage text goes to standard error after a mistake, unlike --help, which prints to
    // standard output and succeeds.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("rolk2nd-cli: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nUsage:\n"), std::string::npos) << r.err;
  }
}

TEST_F(CliTest, HelpExplainsEveryCommand) {
  const CliRun r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // These are fragments of the help text, so rewording it means changing them here. The check
  // inside the loop does not stop at the first failure, so one run names every fragment that is
  // missing.
  for (const char* word :
       {"check FILE.toml", "eval-stat KEY V", "eval-attr KEY BASE LEVEL", "summary CHARACTER.json",
        "sheet CHARACTER.json OUT.pdf", "normalize CHARACTER.json", "new-language CODE NAME OUT.toml",
        "rolk2nd_house_*.toml", "--config FILE", "64", "gives None has no value", "100,000 bits"}) {
    SCOPED_TRACE(word);
    EXPECT_NE(r.out.find(word), std::string::npos);
  }
}

}  // namespace
}  // namespace rolk
