/*
 * Runs six prepared characters through the JSON, Markdown and HTML exports and checks what comes
 * out. Each character state becomes a CharacterReport by way of character_report, and that report
 * goes to an export. The expect_ helpers then compare the JSON with the same report, while the
 * page tests look for exact fragments in the text. Tests pick characters from test_characters by
 * position, so the order of that list matters to them. SetUp has to run first, because building a
 * character reads the installed config. The schema test and the golden test also work through
 * files on disk.
 */
#include "model/character_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/files.h"
#include "model/html_export.h"
#include "model/json_export.h"
#include "model/markdown_export.h"
#include "model/play.h"
#include "model_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Installs the fixture config before each test. For that reason test_characters is called inside
// test bodies and not from a static initialiser, which would run before the config is in place.
class CharacterExportTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_fixture_config(); }
};

// The characters every export is tried on: a fresh one, the rich one, one whose attribute
// formula fails, one with numbers beyond 64 bits and markup in its texts (its HP too large to
// track), one with awards and a portrait, one in play with markup in its conditions.
std::vector<std::pair<std::string, CharacterStatePtr>> test_characters() {
  // Tests address these entries by index: 0 fresh, 1 rich, 2 broken, 3 huge, 4 logged, 5 played.
  // Append new characters at the end, since an insertion would shift the indices. The labels
  // double as trace texts and as file names in the schema test, so they must be unique and usable
  // in a path.
  std::vector<std::pair<std::string, CharacterStatePtr>> out;
  out.emplace_back("fresh", CharacterState::create(config(), {}));
  out.emplace_back("rich", test::rich_character());

  // Each variant starts from its own rich_character() call, so the failing formula set here does
  // not leak into the plain "rich" entry or the later variants.
  auto broken = test::rich_character();
  broken->attr_formula->set("Broken");
  out.emplace_back("broken", broken);

  auto huge = CharacterState::create(config(), {});
  // One name carries HTML tags, both kinds of quotes, an ampersand and Markdown marks. The HTML
  // test matches the start of it inside the h1 element, so the two texts have to change together.
  huge->char_name->set("<script>alert('x')</script> & \"Co\" | *bold* # 1. [link](x)");
  huge->cp_total->set("123456789012345678901234567890");
  huge->equip_notes->set("- item\n    code\n> quote\n2) two");
  // Maximum HP works out as (99999999999 + 1) * 5 from Body and Soul plus 99999999999999999 * 5
  // from Tough, which is 500000499999999995. Two play checks spell out that number, so they depend
  // on this Body and on the Tough level below.
  huge->body->set("99999999999");
  // The cost per level and the level each fit 64 bits, but their product, about 10 to the power
  // 34, does not. The cost therefore has to be computed without a 64-bit overflow.
  huge->attributes.push_back(
      std::make_shared<LevelledEntry>("Tough", 99999999999999999, "99999999999999999"));
  out.emplace_back("huge", huge);

  auto logged = test::rich_character();
  logged->advancement.push_back(std::make_shared<Award>("2026-12-01", "5", "2", "Session <1>"));
  // The CP of this award is 10 to the power 20, above the signed 64-bit maximum of about 9.22 * 10
  // to the power 18, so the JSON has to carry it as a string. Its last text is empty on purpose of
  // coverage: an award without words must export too.
  logged->advancement.push_back(std::make_shared<Award>("2026-12-08", "100000000000000000000", "0", ""));
  logged->portrait->set(read_file(fs::path(ROLK_FIXTURES_DIR) / "portrait_300x200.png"));
  out.emplace_back("logged", logged);

  auto played = test::rich_character();
  // HP is partly spent and EP is below zero, which shows that a current value is passed on as it
  // stands and not clamped at 0.
  played->current_hp->set("33");
  played->current_ep->set("-3");
  // The last arguments of the three conditions cover a round count, a count of zero and no count
  // at all. The exports must keep the last two apart.
  add_condition(*played, "Stunned", "", "2");
  add_condition(*played, "<img src=x onerror=alert(1)>", "</td><b>arm</b> & \"leg\"", "0");
  add_condition(*played, "Hexed | *cursed*", "by the witch", "");
  // Only the first mecha is changed. The second stays untouched so that a test can see its current
  // HP equal its maximum.
  played->mechas[0]->current_hp->set("-4");
  out.emplace_back("played", played);
  return out;
}

// A figure of the report as the JSON export must hold it.
void expect_figure(const Json& json, const Figure& figure, const std::string& where) {
  SCOPED_TRACE(where);
  // Comparing with figure_json alone would test the export against its own helper. The branches
  // below therefore check the raw JSON kind as well: a number for an integer that fits 64 bits, a
  // string of digits for a larger one, an object with "error" for a failed figure. A
  // floating-point figure gets this first check only.
  EXPECT_EQ(json, figure_json(figure));
  // ok() comes before value() in the condition because value() throws on a failed figure.
  if (figure.ok() && figure.value().is_int() && figure.value().fits_int64()) {
    EXPECT_EQ(json.get<std::int64_t>(), figure.value().to_int64());
  } else if (figure.ok() && figure.value().is_int()) {
    EXPECT_EQ(json.get<std::string>(), figure.value().text());
  } else if (!figure.ok()) {
    EXPECT_EQ(json.at("error").get<std::string>(), figure.error());
  }
}

// The cost key differs by list, so the caller names it: "cp" for attributes, "cp_refund" for
// defects, "mp" for a mecha's attributes.
void expect_entries(const Json& json, const std::vector<EntryLine>& lines, const char* cost,
                    const std::string& where) {
  // The sizes must agree before the loop, which indexes the JSON up to lines.size(). A failed
  // ASSERT leaves this helper only; the calling test goes on with its next check.
  ASSERT_EQ(json.size(), lines.size()) << where;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(json[i]["key"], lines[i].key);
    EXPECT_EQ(json[i]["name"], lines[i].name);
    expect_figure(json[i][cost], lines[i].cost, where + "[" + std::to_string(i) + "]");
  }
}

void expect_weapons(const Json& json, const std::vector<WeaponLine>& lines, const char* cost,
                    const std::string& where) {
  ASSERT_EQ(json.size(), lines.size()) << where;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(json[i]["label"], lines[i].label);
    expect_figure(json[i][cost], lines[i].cost, where + " cost");
    expect_figure(json[i]["damage"], lines[i].damage, where + " damage");
    // Only the number of advantages is compared here, not their names or ranks.
    EXPECT_EQ(json[i]["advantages"].size(), lines[i].advantages.size());
  }
}

// A pool that is not tracked still has a maximum, but its "current" must be null and not 0, which
// would read as a used-up pool.
void expect_pool(const Json& json, const PoolLine& pool, const std::string& where) {
  SCOPED_TRACE(where);
  expect_figure(json["maximum"], pool.maximum, "maximum");
  if (pool.tracked) {
    EXPECT_EQ(json["current"], pool.current);
  } else {
    EXPECT_TRUE(json["current"].is_null()) << json;
  }
}

TEST_F(CharacterExportTest, JsonHoldsEveryFigureOfTheReport) {
  for (const auto& [label, cs] : test_characters()) {
    SCOPED_TRACE(label);
    const CharacterReport r = character_report(*cs);
    // Goes through the exported text and parses it back, so the serialised form is covered too.
    // The next test looks at the tree from json_export directly.
    const Json j = Json::parse(json_export_text(r));
    EXPECT_EQ(j["format"], JSON_EXPORT_FORMAT);
    EXPECT_EQ(j["format_version"], JSON_EXPORT_VERSION);
    EXPECT_EQ(j["name"], r.name);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(j["stats"][i]["key"], r.stats[i].key);
      expect_figure(j["stats"][i]["cp"], r.stats[i].cost, "stat");
    }
    // get() yields a null pointer when the derived values could not be computed. The export then
    // holds the error text in place of the figures.
    if (const Derived* d = r.derived.get()) {
      EXPECT_EQ(j["derived"]["hp"], value_json(d->hp));
      EXPECT_EQ(j["derived"]["dcv"], value_json(d->dcv));
      EXPECT_EQ(j["derived"]["sv"], value_json(d->sv));
    } else {
      EXPECT_EQ(j["derived"]["error"], r.derived.error());
    }
    expect_figure(j["cp"]["total"], r.cp.total, "cp total");
    expect_figure(j["cp"]["spent"], r.cp.spent, "cp spent");
    EXPECT_EQ(j["cp"]["over"], r.cp.over());
    expect_figure(j["sp"]["remaining"], r.sp.remaining(), "sp remaining");
    expect_entries(j["attributes"], r.attributes, "cp", "attributes");
    expect_entries(j["defects"], r.defects, "cp_refund", "defects");
    expect_weapons(j["weapons"], r.weapons, "cp", "weapons");
    ASSERT_EQ(j["skills"].size(), r.skills.size());
    for (std::size_t i = 0; i < r.skills.size(); ++i) {
      expect_figure(j["skills"][i]["sp"], r.skills[i].cost, "skill");
    }
    ASSERT_EQ(j["combat_skills"].size(), r.combat_skills.size());
    for (std::size_t i = 0; i < r.combat_skills.size(); ++i) {
      expect_figure(j["combat_skills"][i]["combat_value"], r.combat_skills[i].combat_value, "combat skill");
    }
    ASSERT_EQ(j["mechas"].size(), r.mechas.size());
    for (std::size_t i = 0; i < r.mechas.size(); ++i) {
      expect_figure(j["mechas"][i]["hp"], r.mechas[i].hp, "mecha hp");
      expect_figure(j["mechas"][i]["mp"]["spent"], r.mechas[i].mp.spent, "mecha mp");
      expect_entries(j["mechas"][i]["attributes"], r.mechas[i].attributes, "mp", "mecha attributes");
      expect_weapons(j["mechas"][i]["weapons"], r.mechas[i].weapons, "mp", "mecha weapons");
    }
    ASSERT_EQ(j["advancement"]["awards"].size(), r.awards.size());
    EXPECT_EQ(j["advancement"]["earned_cp"], value_json(r.earned_cp));
    EXPECT_EQ(j["portrait"].is_null(), r.portrait.empty());
    expect_pool(j["play"]["hp"], r.hp_now, "hp now");
    expect_pool(j["play"]["ep"], r.ep_now, "ep now");
    ASSERT_EQ(j["play"]["conditions"].size(), r.conditions.size());
    for (std::size_t i = 0; i < r.conditions.size(); ++i) {
      const Json& c = j["play"]["conditions"][i];
      EXPECT_EQ(c["key"], r.conditions[i].key);
      EXPECT_EQ(c["name"], r.conditions[i].name);
      EXPECT_EQ(c["note"], r.conditions[i].note);
      // Null stands for a condition without a count. The value is compared separately, and only
      // when it is set, because reading an empty optional is undefined.
      EXPECT_EQ(c["rounds"].is_null(), !r.conditions[i].rounds);
      if (r.conditions[i].rounds) {
        EXPECT_EQ(c["rounds"], *r.conditions[i].rounds);
      }
    }
    for (std::size_t i = 0; i < r.mechas.size(); ++i) {
      expect_pool(j["mechas"][i]["play"]["hp"], r.mechas[i].hp_now, "mecha hp now");
    }
  }
}

// States the expected values as literals, so a mistake shared by the report and the export helpers
// would still show.
TEST_F(CharacterExportTest, JsonFiguresKeepTheirKind) {
  const auto chars = test_characters();
  const Json rich = json_export(character_report(*chars[1].second));
  EXPECT_TRUE(rich["attributes"][0]["cp"].is_number_float()) << rich["attributes"][0];  // the "Half" formula
  EXPECT_TRUE(rich["cp"]["total"].is_number_integer());
  const Json broken = json_export(character_report(*chars[2].second));
  // rfind with position 0 can match only at the start, so the result 0 means the message begins
  // with this text. Whatever follows the prefix is left open.
  EXPECT_EQ(broken["attributes"][0]["cp"]["error"].get<std::string>().rfind(
                "Formula 'Broken': division by zero", 0),
            0U);
  const Json huge = json_export(character_report(*chars[3].second));
  EXPECT_EQ(huge["cp"]["total"], "123456789012345678901234567890");
  const Json logged = json_export(character_report(*chars[4].second));
  EXPECT_EQ(logged["advancement"]["awards"][1]["cp"], "100000000000000000000");
  EXPECT_EQ(logged["portrait"]["type"], "image/png");
  // Play as the sheet shows it: what is left of each pool, the conditions as listed.
  EXPECT_EQ(huge["play"]["hp"].dump(), R"({"current":null,"maximum":500000499999999995})");
  // Nothing was set as current in this character, so both pools show their maximum. Comparing the
  // dump also fixes the key order: "hp", "ep", "conditions" is not alphabetical, so the keys must
  // keep the order in which they were inserted.
  EXPECT_EQ(rich["play"].dump(),
            R"({"hp":{"current":62,"maximum":62},"ep":{"current":49,"maximum":49},"conditions":[]})");
  const Json played = json_export(character_report(*chars[5].second));
  EXPECT_EQ(played["play"]["hp"].dump(), R"({"current":33,"maximum":62})");
  EXPECT_EQ(played["play"]["ep"]["current"], -3);
  EXPECT_EQ(played["play"]["conditions"][0].dump(),
            R"({"key":"Stunned","name":"Stunned","note":"","rounds":2})");
  EXPECT_EQ(played["play"]["conditions"][1]["rounds"], 0);
  EXPECT_TRUE(played["play"]["conditions"][2]["rounds"].is_null());
  EXPECT_EQ(played["mechas"][0]["play"]["hp"]["current"], -4);
  EXPECT_EQ(played["mechas"][1]["play"]["hp"]["current"], played["mechas"][1]["play"]["hp"]["maximum"]);
}

// Every export of the test characters validates against the shipped schema, by the validator
// of the python3-jsonschema package.
TEST_F(CharacterExportTest, JsonValidatesAgainstTheShippedSchema) {
  // The process id in the directory name keeps test processes that run at the same time from
  // overwriting each other's files.
  const fs::path dir = fs::temp_directory_path() / ("rolk_json_export_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string files;
  for (const auto& [label, cs] : test_characters()) {
    const fs::path file = dir / (label + ".json");
    write_file_atomic(file, json_export_text(character_report(*cs)));
    files += " '" + file.string() + "'";
  }
  const fs::path schema = fs::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_character_export.schema.json";
  // The first argument is the schema and the rest are exports, so one interpreter run covers all
  // the characters. The schema itself is checked first, since validating against a malformed
  // schema would prove little. The exit code is 1 as soon as one file has an error.
  const std::string script =
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "jsonschema.Draft202012Validator.check_schema(schema)\n"
      "v = jsonschema.Draft202012Validator(schema)\n"
      "bad = [(f, e.message) for f in sys.argv[2:] for e in v.iter_errors(json.load(open(f)))]\n"
      "print(bad)\n"
      "sys.exit(1 if bad else 0)\n";
  write_file_atomic(dir / "validate.py", script);
  // Standard output and standard error both go to out.txt, so the failure message below shows the
  // validation errors as well as a Python traceback, for instance when the jsonschema package is
  // not installed.
  const std::string command = "python3 '" + (dir / "validate.py").string() + "' '" + schema.string() + "'" +
                              files + " > '" + (dir / "out.txt").string() + "' 2>&1";
  // A missing interpreter gives a nonzero status too, so the test fails in that case and is not
  // skipped.
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << read_text_file(dir / "out.txt");
  fs::remove_all(dir);
}

TEST_F(CharacterExportTest, MarkdownOfTheRichCharacterIsAsGolden) {
  const std::string md = markdown_export(character_report(*test::rich_character()));
  const fs::path golden = fs::path(ROLK_FIXTURES_DIR) / "export_rich_character.md";
  // With this variable set, the golden file is rewritten before the comparison. Such a run only
  // reads back what it has just written, so the change in the file has to be looked at by hand.
  if (std::getenv("ROLK_WRITE_EXPORT_GOLDEN") != nullptr) {
    write_file_atomic(golden, md);
  }
  EXPECT_EQ(md, read_text_file(golden));
}

// Covers the two modes of markdown_escaped. In a table cell a line break becomes a space, as a row
// must stay on one line; in a block it becomes two spaces and a newline, the Markdown hard break.
TEST_F(CharacterExportTest, MarkdownShowsTypedTextLiterally) {
  struct Case {
    const char* name;
    const char* text;
    bool cell;
    const char* expected;
  };
  // Marks are escaped only where they would act. "12." before a space and "7." at a line end could
  // start a list and get a backslash, while "4.5" stays. A lone "&" stays, but "&amp;" would turn
  // into a character and is escaped. "-1" in a cell is left alone, since no list can start there.
  const Case cases[] = {
      {"plain", "Blaster 4", true, "Blaster 4"},
      {"emphasis and code", "*a* _b_ `c` ~d~", true, "\\*a\\* \\_b\\_ \\`c\\` \\~d\\~"},
      {"html", "<b>x</b> & y", true, "\\<b\\>x\\</b\\> & y"},
      {"character references", "&amp; &#38; &", true, "\\&amp; \\&\\#38; &"},
      {"link and image", "![i](u) [l](u)", true, "!\\[i\\](u) \\[l\\](u)"},
      {"table pipe", "a|b", true, "a\\|b"},
      {"heading", "# Title", true, "\\# Title"},
      {"list and quote starts", "- a\n+ b\n> c\n= d", false, "\\- a  \n\\+ b  \n\\> c  \n\\= d"},
      {"signs in a cell", "-1", true, "-1"},
      {"numbered list", "12. a\n3) b\n4.5\n7.", false, "12\\. a  \n3\\) b  \n4.5  \n7\\."},
      {"fraction in a cell", "42.0", true, "42.0"},
      {"indented code", "    code", false, "code"},
      {"line breaks in a cell", "one\ntwo\r\nthree", true, "one two three"},
      {"backslash", "a\\b", true, "a\\\\b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markdown_escaped(c.text, c.cell), c.expected) << c.name;
  }
}

TEST_F(CharacterExportTest, HtmlEscapesEveryTypedText) {
  const auto chars = test_characters();
  const std::string html = html_export(character_report(*chars[3].second));
  // The search covers the whole page, so the page itself must not contain a script element either.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("<h1>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Co&quot;"),
            std::string::npos);
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_EQ(html_escaped("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&#39;");

  // A condition's name and note are text in the block of play, as every other typed text.
  const std::string played = html_export(character_report(*chars[5].second));
  // This character has no portrait, so an img tag could only come from the condition's name.
  EXPECT_EQ(played.find("<img"), std::string::npos);
  EXPECT_EQ(played.find("<b>"), std::string::npos);
  // The cells are matched as one run of text: the "</td>" in the note must not end its cell early,
  // and the count 0 must be printed and not left blank.
  EXPECT_NE(played.find("<td data-label=\"Condition\">&lt;img src=x onerror=alert(1)&gt;</td>"
                        "<td data-label=\"Note\">&lt;/td&gt;&lt;b&gt;arm&lt;/b&gt; &amp; &quot;leg&quot;</td>"
                        "<td class=\"num\" data-label=\"Rounds\">0</td>"),
            std::string::npos);
}

// The block of play closes the Markdown and HTML pages as it closes the sheet; a mecha's current
// HP stands by its HP.
TEST_F(CharacterExportTest, PlayShowsWhereTheSheetShowsIt) {
  const auto chars = test_characters();
  const std::string md = markdown_export(character_report(*chars[5].second));
  // Traces the "played" character: HP 33 of 62, EP -3 of 49, then one table row per condition. The
  // pipe in the third name has to be escaped or it would split the cell, and the missing count
  // leaves its cell empty.
  const std::string block =
      "## At the Table\n\n- **Current HP:** 33 / 62\n- **Current EP:** -3 / 49\n\n"
      "| Condition | Note | Rounds |\n| --- | --- | ---: |\n| Stunned |  | 2 |\n"
      "| \\<img src=x onerror=alert(1)\\> | \\</td\\>\\<b\\>arm\\</b\\> & \"leg\" | 0 |\n"
      "| Hexed \\| \\*cursed\\* | by the witch |  |\n";
  // Without this guard, a text shorter than the block would make the unsigned subtraction below
  // wrap, and substr would throw instead of reporting a plain failure.
  ASSERT_GE(md.size(), block.size());
  EXPECT_EQ(md.substr(md.size() - block.size()), block);
  EXPECT_NE(md.find("- **HP:** 40\n- **Current HP:** -4 / 40\n"), std::string::npos) << md;

  const std::string fresh = markdown_export(character_report(*chars[0].second));
  EXPECT_NE(fresh.find("## At the Table\n\n- **Current HP:** "), std::string::npos);
  EXPECT_NE(fresh.find("- **Conditions:** None.\n"), std::string::npos);
  const std::string huge = html_export(character_report(*chars[3].second));
  // An untracked pool shows a dash in place of its current value, matching the null in the JSON,
  // while the maximum is still printed in full.
  EXPECT_NE(huge.find("<dt>Current HP</dt><dd>\u2014 / 500000499999999995</dd>"), std::string::npos);
}

// The portrait is embedded as a data URI, and the page has no http sources and no link elements,
// so it can be opened without fetching anything. Without a portrait there must be no img element
// at all.
TEST_F(CharacterExportTest, HtmlCarriesThePortraitInline) {
  const auto chars = test_characters();
  const std::string html = html_export(character_report(*chars[4].second));
  EXPECT_NE(html.find("<img alt=\"Portrait\" src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
  EXPECT_EQ(html.find("src=\"http"), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  const std::string plain = html_export(character_report(*chars[1].second));
  EXPECT_EQ(plain.find("<img"), std::string::npos);
}

// An empty or unknown name gives "und", the standard tag for an undetermined language, so the
// page's lang attribute still holds a valid tag.
TEST_F(CharacterExportTest, LanguageTags) {
  EXPECT_EQ(language_tag("eng"), "en");
  EXPECT_EQ(language_tag("fra"), "fr");
  EXPECT_EQ(language_tag(""), "und");
  EXPECT_EQ(language_tag("cli_config"), "und");
}

// An unknown name gives an empty optional and no default format, which leaves the caller to handle
// it.
TEST_F(CharacterExportTest, FormatsByName) {
  EXPECT_EQ(export_format_named("md"), ExportFormat::Markdown);
  EXPECT_EQ(export_format_named("html"), ExportFormat::Html);
  EXPECT_EQ(export_format_named("json"), ExportFormat::Json);
  EXPECT_EQ(export_format_named("pdf"), std::nullopt);
  EXPECT_STREQ(export_extension(ExportFormat::Html), ".html");
}

}  // namespace
}  // namespace rolk
