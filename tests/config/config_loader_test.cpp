/*
 * Checks that a TOML language file becomes a complete configuration or is refused with a message
 * that says where the fault is. One small fixture text is parsed and built; variants come from
 * replacing a fragment of it. Lookups such as t, display_name and description read the
 * configuration in force, so their tests first call set_config or apply_lang. That configuration
 * is shared by the whole process, so the fixture class saves it before each test and puts it back
 * afterwards.
 */
#include "config/config_loader.h"

#include <gtest/gtest.h>

#include "config_test_support.h"

namespace rolk {
namespace {

using test::fixture_text;
using test::replaced;

// Builds from a text without putting the result in force; a test that uses the lookups passes it
// to set_config itself.
ConfigPtr build(const std::string& text, const std::string& code = "tst") {
  return build_config(toml::parse(text), code, "test.toml");
}

std::vector<std::string> keys_of(const std::vector<CostedRow>& rows) {
  std::vector<std::string> keys;
  for (const auto& row : rows) keys.push_back(row.key);
  return keys;
}

class ConfigLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = config(); }
  void TearDown() override { set_config(saved_); }
  ConfigPtr saved_;
};

TEST_F(ConfigLoaderTest, BuildsEveryTableInFileOrder) {
  const auto cfg = build(fixture_text("minimal.toml"));
  EXPECT_EQ(cfg->FORMULA_NAMES, (std::vector<std::string>{"Default", "Steep"}));
  ASSERT_TRUE(cfg->formula_default);
  // The fixture's default formula is "v * 2", so 4 gives 8.
  EXPECT_TRUE((*cfg->formula_default)(Value(4)).same_as(Value(8)));
  EXPECT_TRUE((**cfg->STAT_FORMULAS.find("Steep"))(Value(7)).same_as(Value(16)));
  // A repeated attribute-formula key is offered twice; the later formula wins in the map.
  EXPECT_EQ(cfg->ATTR_FORMULAS, (std::vector<std::string>{"Default", "Cheap", "Default"}));
  EXPECT_TRUE((**cfg->attr_formula_fns.find("Default"))(Value(3), Value(2)).same_as(Value(12)));

  EXPECT_EQ(keys_of(cfg->ATTRIBUTES), (std::vector<std::string>{"Agility", "Armour", "Flight"}));
  EXPECT_EQ(*cfg->ATTRIBUTES[1].costs, (std::vector<std::int64_t>{2, 4}));
  EXPECT_EQ(*cfg->ATTRIBUTES[0].costs, (std::vector<std::int64_t>{2}));
  EXPECT_EQ(cfg->ATTR_MODIFIES.find("Agility")->stat, "CV");
  EXPECT_FALSE(cfg->ATTR_MODIFIES.contains("Armour"));  // empty table: no modifier
  EXPECT_EQ(cfg->DEFECT_MODIFIES.find("Fragile")->per_level, 5);
  EXPECT_TRUE(cfg->WA_DICT.find("Devastating")->levelled);

  // Banned attributes stay buyable by characters but not by mecha.
  EXPECT_EQ(keys_of(cfg->MECHA_ALL_ATTRIBUTES),
            (std::vector<std::string>{"Armour", "Flight", "── Mecha Only ──", "Thrusters"}));
  // The heading is a row of the same list as the real entries, and is_separator is what tells it
  // apart from them.
  EXPECT_TRUE(cfg->MECHA_ALL_ATTRIBUTES[2].is_separator());
  EXPECT_EQ(keys_of(cfg->MECHA_ALL_DEFECTS),
            (std::vector<std::string>{"Fragile", "── Mecha Only ──", "Rusty"}));

  EXPECT_EQ(cfg->SETTINGS, (std::vector<std::string>{"Fantasy", "Space"}));
  EXPECT_EQ(cfg->SKILLS.keys(), (std::vector<std::string>{"Swimming", "Riding"}));
  // The costs of a skill follow the order of the settings list, so both can be shown side by side.
  EXPECT_EQ(cfg->SKILLS.find("Riding")->costs.keys(), cfg->SETTINGS);
  EXPECT_EQ(*cfg->SKILLS.find("Riding")->costs.find("Space"), 3);
  EXPECT_EQ(cfg->COMBAT_SKILLS.keys(), (std::vector<std::string>{"Melee", "Dodge"}));
  EXPECT_TRUE(cfg->COMBAT_SKILLS.find("Melee")->is_attack);
  EXPECT_FALSE(cfg->COMBAT_SKILLS.find("Dodge")->is_attack);
}

TEST_F(ConfigLoaderTest, LookupsOfTextsAndNames) {
  set_config(build(fixture_text("minimal.toml")));
  EXPECT_EQ(t("btn_save", "Save"), "Save it");
  EXPECT_EQ(t("empty_text", "Fallback"), "");  // present but empty: not the fallback
  EXPECT_EQ(t("btn_missing", "Fallback"), "Fallback");
  // Without a fallback the key itself comes back, so a missing text shows up as its key and not as
  // a blank.
  EXPECT_EQ(t("btn_missing"), "btn_missing");
  EXPECT_EQ(display_name("Armour"), "Panzerung");  // stored under its key, shown by its name
  EXPECT_EQ(display_name("Agility"), "Agility");
  EXPECT_EQ(display_name("Fantasy"), "Sword & Sorcery");
  EXPECT_EQ(display_name("Unknown Power"), "Unknown Power");
  // The code is the one passed to build, whose default is "tst".
  EXPECT_EQ(current_lang(), "tst");
}

TEST_F(ConfigLoaderTest, DescriptionsAreOptionalAndKeptPerKindOfEntry) {
  std::string text = fixture_text("minimal.toml");
  // replaced changes only the first match and throws when the fragment is absent, so a changed
  // fixture fails the test instead of leaving it to check nothing.
  text = replaced(text, "name = \"Panzerung\"\n", "name = \"Panzerung\"\ndesc = \"Hält Schläge ab.\"\n");
  text = replaced(text, "name = \"Swimming\"\n", "name = \"Swimming\"\ndesc = \"Moves in water.\"\n");
  text = replaced(text, "name = \"Flight\"\n", "name = \"Flight\"\ndesc = \"\"\n");  // empty: none
  text = replaced(text, "{ name = \"Default\", expression = \"v * 2\" }",
                  "{ name = \"Default\", expression = \"v * 2\", desc = \"Two per point.\" }");
  text = replaced(text, "{ name = \"Cheap\",", "{ name = \"Cheap\", desc = \"One off.\",");
  text =
      replaced(text, "[settings_names]", "[settings_desc]\nSpace = \"Among the stars.\"\n\n[settings_names]");
  set_config(build(text));
  const Config& cfg = *config();
  // The lookup goes by the key "Armour", although the entry is shown as "Panzerung".
  EXPECT_EQ(description("Armour"), "Hält Schläge ab.");  // under its key
  EXPECT_EQ(description("Swimming"), "Moves in water.");
  EXPECT_EQ(description("Agility"), "");  // absent
  EXPECT_EQ(description("Flight"), "");
  EXPECT_EQ(describe(cfg.DESCS.stat_formulas, "Default"), "Two per point.");
  // Descriptions are kept per table, so the stat formula of the same key does not lend its text to
  // the attribute formula.
  EXPECT_EQ(describe(cfg.DESCS.attr_formulas, "Default"), "");  // same key, other table
  EXPECT_EQ(describe(cfg.DESCS.attr_formulas, "Cheap"), "One off.");
  EXPECT_EQ(describe(cfg.DESCS.settings, "Space"), "Among the stars.");
  // 3 attributes, 1 defect, 2 weapon and 2 mecha entries, 4 skills, 2 stat and 3 attribute
  // formula rows (the repeated "Default" twice), 2 settings: 19 in all, 5 of them described.
  EXPECT_EQ(entries_without_description(cfg), 19u - 5u);
  EXPECT_EQ(entries_without_description(*build(fixture_text("minimal.toml"))), 19u);
}

TEST_F(ConfigLoaderTest, SeparatorTakesItsTextFromTheNewFile) {
  // The heading must come from the text being built, not from the configuration still in force,
  // because nothing is put in force here.
  const auto cfg = build(
      replaced(fixture_text("minimal.toml"), "[ui]\n", "[ui]\nseparator_mecha_only = \"-- Mecha --\"\n"));
  EXPECT_EQ(cfg->MECHA_ALL_DEFECTS[1].key, "-- Mecha --");
  const auto no_ui =
      build(replaced(fixture_text("minimal.toml"), "[ui]\nbtn_save = \"Save it\"\nempty_text = \"\"\n", ""));
  EXPECT_TRUE(no_ui->UI.empty());
  // Without a ui table there is no text to take, so the built-in heading is used.
  EXPECT_EQ(no_ui->MECHA_ALL_DEFECTS[1].key, "── Mecha Only ──");
}

TEST_F(ConfigLoaderTest, RefusesIncompleteFilesNamingTableAndField) {
  struct Case {
    const char* label;
    std::string from, to;
    std::string message_part;
  };
  // The messages name a table and field, and list entries by an index from zero: Flight is the
  // third attribute, so its faults are reported at attributes[2]. In the case without a Default
  // formula, "entries" is closed at once and the old rows move to the key "old", which keeps the
  // text valid TOML so that the check of the table is what fails.
  const Case cases[] = {
      {"skill without a setting's cost", "Fantasy = 1\nSpace = 2\n", "Fantasy = 1\n",
       "skills.zeta.Space is missing"},
      {"weighted entry without weight", "name = \"Devastating\"\nweight = 1\n", "name = \"Devastating\"\n",
       "weapon_advantages[0].weight is missing"},
      {"entry without key or name", "[[defects]]\nname = \"Fragile\"", "[[defects]]\nkey = \"\"",
       "defects[0] needs a 'name'"},
      {"mistyped costs", "name = \"Flight\"\ncosts = [3]", "name = \"Flight\"\ncosts = \"3\"",
       "attributes[2].costs must be"},
      {"empty costs", "name = \"Flight\"\ncosts = [3]", "name = \"Flight\"\ncosts = []",
       "attributes[2].costs must hold"},
      {"missing table", "[mecha]\nbanned_attributes = [\"Agility\"]\n", "", "mecha is missing"},
      {"no attribute formula Default", "[attr_formulas]\nentries = [",
       "[attr_formulas]\nentries = [] \nold = [",
       "attr_formulas.entries must hold a formula whose key is \"Default\""},
      {"modifier without per_level", "{ stat = \"CV\", per_level = 1 }", "{ stat = \"CV\" }",
       "attr_modifies.Agility.per_level is missing"},
      {"no settings", "settings = [\"Fantasy\", \"Space\"]", "settings = []",
       "skills_config.settings must name"},
      {"is_attack missing", "Space = 1\nis_attack = false", "Space = 1",
       "combat_skills.aaa.is_attack is missing"},
      {"description not a text", "name = \"Flight\"\n", "name = \"Flight\"\ndesc = 3\n",
       "attributes[2].desc must be a text"},
      {"formula description not a text", "{ name = \"Cheap\",", "{ name = \"Cheap\", desc = [\"x\"],",
       "attr_formulas.entries[1].desc must be a text"},
      {"skill description not a text", "notes = \"ignored\"", "desc = true",
       "skills.alpha.desc must be a text"},
      {"setting description not a text", "[settings_names]", "[settings_desc]\nSpace = 1\n[settings_names]",
       "settings_desc.Space must be a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      build(replaced(fixture_text("minimal.toml"), c.from, c.to));
      // This records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

TEST_F(ConfigLoaderTest, FailedSwitchLeavesEverythingInForce) {
  // Must exist before the first install, because it points the program's folders at a temporary
  // place and install writes to CONFIG_DIR.
  test::TempExeDir exe;
  exe.install("rolk2nd_config_eng.toml", fixture_text("minimal.toml"));
  // The three switches fail at different stages: "bad" is valid TOML with a forbidden call in a
  // formula, "broken" lacks a closing bracket and does not parse, and "missing" has no file at
  // all.
  exe.install("rolk2nd_config_bad.toml",
              replaced(fixture_text("minimal.toml"), "expression = \"v * 2\"", "expression = \"pow(v, 2)\""));
  exe.install("rolk2nd_config_broken.toml", "[lang\nlabel = 1");
  apply_lang("eng");
  const ConfigPtr before = config();
  EXPECT_EQ(current_lang(), "eng");

  try {
    apply_lang("bad");
    ADD_FAILURE();
  } catch (const FormulaCheckError& e) {
    // The whole message is compared, so allowing another function in formulas means changing this
    // text as well.
    EXPECT_STREQ(
        e.what(),
        "Formula 'Default': forbidden call 'pow' — only ['abs', 'float', 'int', 'max', 'min', 'round'] are "
        "allowed.");
  }
  try {
    apply_lang("broken");
    ADD_FAILURE();
  } catch (const FormulaCheckError& e) {
    // A syntax error in the file is caught as the same type as a formula fault and has to say on
    // which line it is.
    EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
  }
  EXPECT_THROW(apply_lang("missing"), ConfigError);
  // Comparing the pointers asks for the same configuration object, not for a rebuilt one with
  // equal content.
  EXPECT_EQ(config(), before);
  EXPECT_EQ(current_lang(), "eng");
  EXPECT_EQ(t("btn_save"), "Save it");
}

TEST_F(ConfigLoaderTest, AParsedDocumentGoesInForceAsItsFileWould) {
  test::TempExeDir exe;
  exe.install("rolk2nd_config_eng.toml", fixture_text("minimal.toml"));
  // This form takes a document that is already parsed, and the result must match loading by code
  // alone.
  apply_lang("eng", parse_toml_file(lang_file_path("eng")));
  EXPECT_EQ(current_lang(), "eng");
  EXPECT_EQ(t("btn_save"), "Save it");
  const ConfigPtr before = config();
  try {
    // Renaming the table makes the required mecha table missing. The text never came from a file,
    // yet the message must name the file that belongs to the language code.
    apply_lang("eng", toml::parse(replaced(fixture_text("minimal.toml"), "[mecha]", "[mecha_x]")));
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("'rolk2nd_config_eng.toml'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(config(), before);
}

TEST_F(ConfigLoaderTest, BothShippedFilesLoad) {
  for (const char* code : {"eng", "fra"}) {
    SCOPED_TRACE(code);
    const auto path =
        std::filesystem::path(ROLK_SOURCE_DATA_DIR) / ("rolk2nd_config_" + std::string(code) + ".toml");
    const auto cfg = build_config_from_file(path, code);
    // A lower bound leaves room to add attributes to the shipped files without touching this test.
    EXPECT_GE(cfg->ATTRIBUTES.size(), 40u);
    EXPECT_TRUE(cfg->attr_formula_fns.contains("Default"));
    EXPECT_TRUE(cfg->formula_default);
  }
}

}  // namespace
}  // namespace rolk
