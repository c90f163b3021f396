/*
 * Checks the plain text summary of a character line by line: titles, label padding, units, signs,
 * costs and which sections appear. Each test starts from a fresh character under a configuration
 * that install() can give other UI texts and names, changes what it needs and calls
 * build_text_summary. lines_of, has_line and block_from then pick lines out of the result, and
 * they compare whole lines, so spacing counts. Prices come from the fixture configuration, where a
 * stat point costs 2 CP and a weapon level 4.
 */
#include "model/text_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formula/formula.h"
#include "model_fixture.h"

namespace rolk {
namespace {

// A final line break adds no empty line at the end, since getline finds nothing after it.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Demands equality, not a substring, so wrong padding or text left over at the end of a line fails
// the test.
bool has_line(const std::string& text, const std::string& line) {
  const auto lines = lines_of(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the one that equals `first` up to the next empty line (one section's body,
// heading included).
std::vector<std::string> block_from(const std::string& text, const std::string& first) {
  // If no line equals `first`, the iterator starts at the end and the block is empty, which the
  // caller sees as a failed comparison or size check.
  const auto lines = lines_of(text);
  auto it = std::find(lines.begin(), lines.end(), first);
  std::vector<std::string> block;
  for (; it != lines.end() && !it->empty(); ++it) {
    block.push_back(*it);
  }
  return block;
}

class TextSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override { install(); }
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Installs the fixture configuration with UI texts and display names of its own.
  void install(const Pairs& ui = {}, const Pairs& names = {}) {
    cfg = test::fixture_config();
    for (const auto& [key, text] : ui) {
      cfg->UI.set(key, text);
    }
    for (const auto& [key, name] : names) {
      cfg->NAMES.set(key, name);
    }
    set_config(cfg);
    cs = CharacterState::create(config(), {});
  }
  std::shared_ptr<Config> cfg;
  std::shared_ptr<CharacterState> cs;
};

TEST_F(TextSummaryTest, FreshCharacterHasOnlyTheThreeFixedSections) {
  // Compared as one string, which also fixes the order of sections, the single empty lines between
  // them and the missing line break at the end. The figures follow from stats of 1: 3 x 2 = 6 CP
  // spent, HP (1 + 1) x 5 = 10, and DCV 1 - 2 = -1.
  const std::string expected =
      "========================================\n"
      "  New Character\n"
      "========================================\n"
      "\n"
      "CORE VALUES\n"
      "────────────────────────────────────────\n"
      "Stat Formula                Default\n"
      "Body (CP Cost 2 CP)         1\n"
      "Mind (CP Cost 2 CP)         1\n"
      "Soul (CP Cost 2 CP)         1\n"
      "Health Points               10\n"
      "Energy Points               10\n"
      "Attack Combat Value         1\n"
      "Defence Combat Value        -1\n"
      "Shock Value                 2\n"
      "\n"
      "CHARACTER POINTS\n"
      "────────────────────────────────────────\n"
      "CP total                    20\n"
      "CP spent                    6\n"
      "\n"
      "SKILL POINTS  [SETTING: MODERN]\n"
      "────────────────────────────────────────\n"
      "SP total                    20\n"
      "SP spent                    0\n"
      "SP remaining                +20\n"
      "\n"
      "========================================";
  EXPECT_EQ(build_text_summary(*cs), expected);
}

TEST_F(TextSummaryTest, EmptyNameReadsUnnamed) {
  cs->char_name->set("");
  EXPECT_EQ(lines_of(build_text_summary(*cs)).at(1), "  Unnamed");
}

TEST_F(TextSummaryTest, TitlesAreUpperCasedWithFullMapping) {
  // ß becomes SS in capitals, so the title grows by a letter, and ä takes two bytes in UTF-8.
  // Converting byte by byte would get both wrong.
  install({{"section_skill_points", "Fähigkeitspunkte"}, {"label_setting_short", "Welt:"}},
          {{"Modern", "Großstadt"}});
  cs->mechas.push_back(cs->new_mecha());
  cs->mechas.back()->name->set("Straße");
  const std::string text = build_text_summary(*cs);
  EXPECT_TRUE(has_line(text, "FÄHIGKEITSPUNKTE  [WELT: GROSSSTADT]")) << text;
  EXPECT_TRUE(has_line(text, "MECHA: STRASSE")) << text;
}

TEST_F(TextSummaryTest, CharacterEntriesShowTheirDescriptionsMechaEntriesNever) {
  // Name and description share the label column, and the cost includes the modifier: 2 x 3 + 1 = 7
  // CP.
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "3", "Thick skin", "1"));
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Combat Mastery", 2, "1"));
  cs->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2", "Brittle"));
  // The knife is gear, so its level costs nothing and the line shows the bare modifier of -1 CP.
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Knife", "1", "-1", true, "Rusty"));
  (*cs->skill_levels.find("Driving"))->set_int(2);
  (*cs->skill_descs.find("Driving"))->set("Trucks");
  (*cs->skill_mods.find("Driving"))->set_int(1);
  (*cs->combat_levels.find("Melee"))->set_int(1);
  auto mecha = cs->new_mecha();
  mecha->name->set("Wolf");
  // The word "hidden" marks each mecha description, so one search of the whole text at the end
  // shows whether any of them was printed.
  mecha->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "1", "hidden"));
  mecha->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "1", "hidden"));
  auto cannon = std::make_shared<WeaponRecord>("Cannon", "2", "0", false, "hidden");
  mecha->weapons.push_back(cannon);
  cs->mechas.push_back(mecha);

  const std::string text = build_text_summary(*cs);
  for (const char* line : {
           "Tough — Thick skin          Lv 3  (7 CP)",
           "Combat Mastery              Lv 1  (2 CP)",
           "Fragile — Brittle           Lv 2  (-2 CP)",
           "Knife — Rusty               Lv 1  Dmg 5  (-1 CP)",
           "Driving — Trucks            Lv 2  (7 SP)",
           "Melee                       Lv 1  (2 SP)",
       }) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(has_line(text, line)) << text;
  }
  // Weapons come before defects here, although the test added the defect first. MP spent is 2 + 8
  // - 1 = 9, and the cannon's 2 levels deal 2 x 15 = 30.
  const std::vector<std::string> mecha_block = {
      "MECHA: WOLF",
      "────────────────────────────────────────",
      "HP                          40",  // Tough +5, Fragile -5
      "MP total                    40",
      "MP spent                    9",
      "Tough                       Lv 1  (2 MP)",
      "Cannon                      Lv 2  Dmg 30  (8 MP)",
      "Fragile                     Lv 1  (-1 MP)",
  };
  EXPECT_EQ(block_from(text, "MECHA: WOLF"), mecha_block);
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
}

TEST_F(TextSummaryTest, RemainingSpAlwaysShowsItsSign) {
  struct Row {
    const char* name;
    int driving_level;  // 3 SP per level in the fixture's first setting
    int driving_mod;
    const char* line;
  };
  // Spending is level x 3 plus the adjustment: 6 x 3 + 2 = 20 leaves +0, 7 x 3 + 2 = 23 leaves -3.
  // Zero carries a plus sign as well.
  const Row rows[] = {
      {"spent 20 of 20", 6, 2, "SP remaining                +0"},
      {"spent 23 of 20", 7, 2, "SP remaining                -3"},
      {"spent 5 of 20", 1, 2, "SP remaining                +15"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    (*cs->skill_levels.find("Driving"))->set_int(row.driving_level);
    (*cs->skill_mods.find("Driving"))->set_int(row.driving_mod);
    EXPECT_TRUE(has_line(build_text_summary(*cs), row.line)) << build_text_summary(*cs);
  }
}

TEST_F(TextSummaryTest, UnitsLoseOnlyTheirTrailingColons) {
  struct Row {
    const char* sp_display;
    const char* hp_display;
    const char* skill_line;
    const char* hp_line;
  };
  // Colons are cut from the end only, and nothing else goes with them: "SP :" keeps its space and
  // prints "(3 SP )", while "S:P" stays whole. A label that ends up empty still fills its 28
  // columns.
  const Row rows[] = {
      {"SP:", "HP:", "Driving                     Lv 1  (3 SP)", "HP                          40"},
      {"SP :", "HP ::", "Driving                     Lv 1  (3 SP )", "HP                          40"},
      {"S:P", "P.V.", "Driving                     Lv 1  (3 S:P)", "P.V.                        40"},
      {":", "", "Driving                     Lv 1  (3 )", "                            40"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sp_display);
    // Gives each row a new character, so the mecha added below does not pile up from row to row.
    install({{"label_sp_display", row.sp_display}, {"label_hp_display", row.hp_display}});
    (*cs->skill_levels.find("Driving"))->set_int(1);
    cs->mechas.push_back(cs->new_mecha());
    const std::string text = build_text_summary(*cs);
    EXPECT_TRUE(has_line(text, row.skill_line)) << text;
    EXPECT_TRUE(has_line(text, row.hp_line)) << text;
  }
}

TEST_F(TextSummaryTest, LabelsArePaddedToTwentyEightCharactersNeverCut) {
  struct Row {
    const char* key;
    const char* line;
  };
  // 27 characters leave one space before the level, 28 leave none, and 29 push the rest of the
  // line to the right instead of being cut.
  const Row rows[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0 Lv 1  (1 CP)"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01Lv 1  (1 CP)"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012Lv 1  (1 CP)"},
      // Counted in characters: é takes two bytes but one column.
      {"Café", "Café                        Lv 1  (1 CP)"},
      {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ Lv 1  (1 CP)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // assign replaces the entry of the previous row. The key has no table in the configuration,
    // yet it is still listed and priced at 1 CP for its default level of 1.
    cs->attributes.assign({std::make_shared<LevelledEntry>(row.key, 1)});
    EXPECT_TRUE(has_line(build_text_summary(*cs), row.line)) << build_text_summary(*cs);
  }
}

TEST_F(TextSummaryTest, UnnamedWeaponsAreNumberedWithinTheirList) {
  // The named sword takes place 1, so the unnamed weapon after it reads "Weapon 2": the number is
  // the position in the list, not a count of unnamed weapons.
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Sword", "1"));
  cs->weapons.push_back(std::make_shared<WeaponRecord>("", "1"));
  for (const char* name : {"", "Wolf"}) {
    auto mecha = cs->new_mecha();
    mecha->name->set(name);
    mecha->weapons.push_back(std::make_shared<WeaponRecord>("", "1"));
    mecha->weapons.push_back(std::make_shared<WeaponRecord>("Rail", "1"));
    mecha->weapons.push_back(std::make_shared<WeaponRecord>("", "1"));
    cs->mechas.push_back(mecha);
  }
  const std::string text = build_text_summary(*cs);
  EXPECT_TRUE(has_line(text, "Weapon 2                    Lv 1  Dmg 15  (4 CP)")) << text;
  // An empty mecha name leaves the title as "MECHA: " with its trailing space, which the
  // whole-line match needs.
  for (const char* title : {"MECHA: ", "MECHA: WOLF"}) {
    SCOPED_TRACE(title);
    const std::vector<std::string> block = block_from(text, title);
    // Title, rule, HP, MP total and MP spent fill places 0 to 4, and the three weapons follow from
    // 5. The check stops the test before a shorter block is indexed.
    ASSERT_EQ(block.size(), 8u) << text;
    EXPECT_EQ(block[5], "Weapon 1                    Lv 1  Dmg 15  (4 MP)");
    EXPECT_EQ(block[6], "Rail                        Lv 1  Dmg 15  (4 MP)");
    EXPECT_EQ(block[7], "Weapon 3                    Lv 1  Dmg 15  (4 MP)");
  }
}

TEST_F(TextSummaryTest, OnlyBoughtSkillsAreListed) {
  (*cs->skill_levels.find("Driving"))->set("abc");  // no whole number: not bought
  (*cs->skill_levels.find("Riding"))->set_int(0);
  (*cs->skill_mods.find("Riding"))->set_int(4);
  // "COMBAT SKILLS" ends in the same text, so this one search rules out both sections. "Riding"
  // has an adjustment of 4 but level 0, which is not enough to list it.
  EXPECT_EQ(build_text_summary(*cs).find("SKILLS\n"), std::string::npos);

  (*cs->skill_levels.find("Riding"))->set("2.9");  // reads as 2
  const std::string text = build_text_summary(*cs);
  // 2 levels x 1 SP + 4 = 6 SP. The adjustment counts once the skill has a level.
  EXPECT_EQ(block_from(text, "SKILLS"),
            (std::vector<std::string>{"SKILLS", "────────────────────────────────────────",
                                      "Riding                      Lv 2  (6 SP)"}));
  EXPECT_EQ(text.find("COMBAT SKILLS"), std::string::npos);
}

TEST_F(TextSummaryTest, UnknownStatFormulaFallsBackLikeTheCpTotal) {
  cs->stat_formula->set("Missing");
  cs->body->set("3");
  std::string text = build_text_summary(*cs);
  // The unknown name is printed as it was entered, while the cost beside the stat comes from the
  // fallback, "Default": 3 x 2 = 6.
  EXPECT_TRUE(has_line(text, "Stat Formula                Missing")) << text;
  EXPECT_TRUE(has_line(text, "Body (CP Cost 6 CP)         3")) << text;

  // Without "Default" the first stat formula serves.
  auto no_default = test::fixture_config();
  no_default->STAT_FORMULAS = {};
  no_default->STAT_FORMULAS.set("Triple", compile_stat_formula("Triple", "v * 3"));
  no_default->formula_default = nullptr;
  // Set on the character alone, so the summary has to price stats by the character's
  // configuration, not the installed one. "Triple" then gives 9 for Body, and 9 + 3 + 3 = 15 in
  // total.
  cs->set_config(no_default);
  text = build_text_summary(*cs);
  EXPECT_TRUE(has_line(text, "Body (CP Cost 9 CP)         3")) << text;
  EXPECT_TRUE(has_line(text, "CP spent                    15")) << text;
}

TEST_F(TextSummaryTest, FormulaFailureIsRaisedNotPrinted) {
  cs->attr_formula->set("Broken");
  // The attribute needs a level above 0, because a formula is not evaluated at level 0 and
  // "Broken" would then go unnoticed.
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "1"));
  EXPECT_THROW(build_text_summary(*cs), FormulaError);
}

}  // namespace
}  // namespace rolk
