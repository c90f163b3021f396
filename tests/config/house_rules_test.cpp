/*
 * Applies overlays written as TOML text to a configuration built from a small fixture and compares
 * the resulting tables. apply_house_rule changes the configuration in place or throws and leaves
 * it as it was, while apply_house_rules takes a list of files, turns a bad one into a line of
 * HOUSE_ISSUES and goes on with the next. Tests that need real files hold a TempExeDir and let
 * house_rule_files collect them from the configuration folder. The last test only summarises an
 * overlay and applies nothing.
 */
#include "config/house_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/config_loader.h"
#include "config_test_support.h"

namespace rolk {
namespace {

using test::fixture_text;

// Builds a fresh configuration on each call, so an overlay applied in one test can't reach
// another. The code chooses which name is taken from an entry with several languages.
Config base(const std::string& code = "tst") {
  return *build_config(toml::parse(fixture_text("minimal.toml")), code, "minimal.toml");
}

// The file name is what a HouseRuleError carries as its file. Overlay text that isn't valid TOML
// already fails in toml::parse, before the rules are looked at.
void apply(Config& cfg, const std::string& overlay, const std::string& file = "rolk2nd_house_a.toml") {
  apply_house_rule(cfg, toml::parse(overlay), file);
}

// Keeps the order of the rows, so a comparison checks an entry's position as well as its presence.
std::vector<std::string> keys_of(const std::vector<CostedRow>& rows) {
  std::vector<std::string> keys;
  for (const auto& row : rows) keys.push_back(row.key);
  return keys;
}

TEST(HouseRules, AddsChangesAndRemovesEntries) {
  Config cfg = base("fra");
  // Agility, Fragile and Melee are in the fixture, so their blocks change or remove what is there,
  // while the unknown keys are added. The empty modifies table takes Agility's effect away.
  apply(cfg, R"(
[[attributes]]
key = "Danger Sense"
name = { eng = "Danger Sense", fra = "Sens du danger" }
desc = "Never surprised."
costs = [1, 2]
modifies = { stat = "DCV", per_level = 1 }

[[attributes]]
key = "Agility"
costs = 5
modifies = {}

[[defects]]
key = "Cursed"
costs = 2

[[defects]]
key = "Fragile"
remove = true

[[weapon_advantages]]
key = "Homing"
weight = 2
levelled = false

[[combat_skills]]
key = "Melee"
Space = 9
)");
  // Agility keeps its first place although its block comes second in the overlay; the new entry
  // goes to the end.
  EXPECT_EQ(keys_of(cfg.ATTRIBUTES),
            (std::vector<std::string>{"Agility", "Armour", "Flight", "Danger Sense"}));
  // A single number is stored as a list of one.
  EXPECT_EQ(*cfg.ATTRIBUTES[0].costs, (std::vector<std::int64_t>{5}));
  EXPECT_FALSE(cfg.ATTR_MODIFIES.contains("Agility"));
  EXPECT_EQ(cfg.ATTR_MODIFIES.find("Danger Sense")->stat, "DCV");
  EXPECT_EQ(*cfg.NAMES.find("Danger Sense"), "Sens du danger");
  EXPECT_EQ(*cfg.DESCS.entries.find("Danger Sense"), "Never surprised.");
  // Fragile was the fixture's only defect. It can go because Cursed comes in with the same file;
  // removed alone, it is the "last entry" fault tested further down.
  EXPECT_EQ(keys_of(cfg.DEFECTS), (std::vector<std::string>{"Cursed"}));
  // The derived tables follow: mecha lists, weapon maps.
  EXPECT_EQ(keys_of(cfg.MECHA_ALL_DEFECTS),
            (std::vector<std::string>{"Cursed", "── Mecha Only ──", "Rusty"}));
  EXPECT_EQ(cfg.WA_DICT.find("Homing")->weight, 2);
  EXPECT_EQ(*cfg.COMBAT_SKILLS.find("Melee")->costs.find("Space"), 9);
  // Melee's block gives just Space, so the Fantasy cost of the fixture stays at 2.
  EXPECT_EQ(*cfg.COMBAT_SKILLS.find("Melee")->costs.find("Fantasy"), 2);
  // Only added entries carry the house mark.
  EXPECT_EQ(cfg.HOUSE_KEYS, (std::set<std::string>{"Danger Sense", "Cursed", "Homing"}));
}

TEST(HouseRules, NamesFallBackToTheKeyInOtherLanguages) {
  Config cfg = base("deu");
  apply(cfg, "[[attributes]]\nkey = \"Danger Sense\"\nname = { fra = \"Sens du danger\" }\ncosts = 1\n");
  // Neither deu nor eng is given, so no name is stored at all; the French one isn't borrowed.
  EXPECT_FALSE(cfg.NAMES.contains("Danger Sense"));
}

TEST(HouseRules, AddsASettingWithACostForEverySkill) {
  Config cfg = base();
  // Hacking uses Cyber before the block that defines it. Blocks therefore can't simply be applied
  // from top to bottom, or Cyber would be an unknown field of the skill.
  apply(cfg, R"(
[[skills]]
key = "Hacking"
Fantasy = 9
Space = 2
Cyber = 1

[[settings]]
key = "Cyber"
name = "Cyberpunk"
skill_cost = 3
)");
  EXPECT_EQ(cfg.SETTINGS, (std::vector<std::string>{"Fantasy", "Space", "Cyber"}));
  // skill_cost fills the new column for skills that give no cost of their own: Riding and Dodge
  // get 3, while Hacking keeps its 1.
  EXPECT_EQ(*cfg.SKILLS.find("Riding")->costs.find("Cyber"), 3);
  EXPECT_EQ(*cfg.COMBAT_SKILLS.find("Dodge")->costs.find("Cyber"), 3);
  EXPECT_EQ(*cfg.SKILLS.find("Hacking")->costs.find("Cyber"), 1);  // settings apply first
  EXPECT_EQ(*cfg.NAMES.find("Cyber"), "Cyberpunk");
}

TEST(HouseRules, AFaultNamesFileAndLineAndChangesNothing) {
  struct Case {
    const char* label;
    std::string overlay;
    std::size_t line;
    std::string cause;
    bool formula;
  };
  const Case cases[] = {
      {"formula outside the language",
       "[[stat_formulas]]\nkey = \"Odd\"\n\nexpression = \"__import__('os')\"\n", 4, "Formula 'Odd'", true},
      {"new entry without costs", "[[attributes]]\nkey = \"Wings\"\n", 1, "needs 'costs'", false},
      {"unknown table", "\n[[spells]]\nkey = \"Fire\"\n", 2, "'spells' is not a table", false},
      {"unknown field", "[[defects]]\nkey = \"Fragile\"\ncost = 3\n", 3, "'cost' is not a field", false},
      {"removing the last defect", "[[defects]]\nkey = \"Fragile\"\nremove = true\n", 1, "last entry", false},
      {"removing what is not there", "[[defects]]\nkey = \"Nope\"\nremove = true\n", 1, "no entry 'Nope'",
       false},
      {"bad stat", "[[attributes]]\nkey = \"Agility\"\nmodifies = { stat = \"XP\", per_level = 1 }\n", 3,
       "'stat' must be one of", false},
      {"skill missing a setting", "[[skills]]\nkey = \"Cooking\"\nFantasy = 1\n", 1, "setting 'Space'",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Config cfg = base();
    // A good entry before the fault is not kept either: the file is skipped whole.
    const std::string overlay = "[[attributes]]\nkey = \"Extra\"\ncosts = 1\n" + c.overlay;
    try {
      apply(cfg, overlay, "rolk2nd_house_bad.toml");
      ADD_FAILURE() << "no fault reported";
    } catch (const HouseRuleError& e) {
      EXPECT_EQ(e.file(), "rolk2nd_house_bad.toml");
      EXPECT_EQ(e.line(), c.line + 3);
      EXPECT_NE(e.cause().find(c.cause), std::string::npos) << e.cause();
      EXPECT_EQ(e.formula(), c.formula);
    }
    EXPECT_EQ(keys_of(cfg.ATTRIBUTES), (std::vector<std::string>{"Agility", "Armour", "Flight"}));
    EXPECT_TRUE(cfg.HOUSE_KEYS.empty());
  }
}

TEST(HouseRules, FilesApplyInNameOrderAndABrokenOneIsSkipped) {
  test::TempExeDir exe;
  // b is created before a, so applying the files in order of creation would end with 3 instead of
  // 7.
  exe.install("rolk2nd_house_b.toml", "[[attributes]]\nkey = \"Agility\"\ncosts = 7\n");
  exe.install("rolk2nd_house_a.toml", "[[attributes]]\nkey = \"Agility\"\ncosts = 3\n");
  exe.install("rolk2nd_house_c.toml", "[[attr_formulas]]\nkey = \"X\"\nexpression = \"import os\"\n");
  exe.install("rolk2nd_house_d.toml", "[[defects]\n");
  // This text isn't valid TOML, so taking the configuration file for a house rule would add a
  // third issue.
  exe.install("rolk2nd_config_eng.toml", "not a house rule");
  Config cfg = base();
  apply_house_rules(cfg, house_rule_files(CONFIG_DIR()));
  EXPECT_EQ(*cfg.ATTRIBUTES[0].costs, (std::vector<std::int64_t>{7}));  // b after a
  ASSERT_EQ(cfg.HOUSE_ISSUES.size(), 2u);
  // rfind with position 0 tests whether the text starts with this prefix.
  EXPECT_EQ(cfg.HOUSE_ISSUES[0].rfind("rolk2nd_house_c.toml, line 3: Formula 'X'", 0), 0u)
      << cfg.HOUSE_ISSUES[0];
  EXPECT_NE(cfg.HOUSE_ISSUES[1].find("rolk2nd_house_d.toml"), std::string::npos);
  EXPECT_NE(cfg.HOUSE_ISSUES[1].find("line 1"), std::string::npos) << cfg.HOUSE_ISSUES[1];
}

namespace fs = std::filesystem;

// Whatever stands where a house-rule file would be is named at start-up, as `check` names it.
TEST(HouseRules, NamesThatAreNoReadableFileAreEachNamed) {
  test::TempExeDir exe;
  exe.install("rolk2nd_house_a.toml", "[[attributes]]\nkey = \"Agility\"\ncosts = 3\n");
  const fs::path dir = CONFIG_DIR();
  // Nobody writes to this pipe. An ordinary open for reading would wait for a writer, so code that
  // ignores the kind of file hangs here instead of reporting a fault.
  ASSERT_EQ(::mkfifo((dir / "rolk2nd_house_pipe.toml").c_str(), 0600), 0);
  fs::create_directory(dir / "rolk2nd_house_folder.toml");
  // Both links exist as names but lead to no file: the first target is missing and the second link
  // points at itself.
  fs::create_symlink("gone.toml", dir / "rolk2nd_house_gone.toml");
  fs::create_symlink("rolk2nd_house_loop.toml", dir / "rolk2nd_house_loop.toml");
  Config cfg = base();
  apply_house_rules(cfg, house_rule_files(dir));
  EXPECT_EQ(*cfg.ATTRIBUTES[0].costs, (std::vector<std::int64_t>{3}));  // the readable one applies
  const auto at = [&](const char* name) { return "'" + (dir / name).string() + "': "; };
  // The whole list is compared, which also fixes the order: by name, although the pipe was made
  // first.
  EXPECT_EQ(cfg.HOUSE_ISSUES,
            (std::vector<std::string>{
                "Cannot read " + at("rolk2nd_house_folder.toml") + "Is a directory",
                "Cannot open " + at("rolk2nd_house_gone.toml") + "No such file or directory",
                "Cannot open " + at("rolk2nd_house_loop.toml") + "Too many levels of symbolic links",
                "Cannot read " + at("rolk2nd_house_pipe.toml") + "it is a named pipe, not a regular file",
            }));
}

TEST(HouseRules, ConfigurationsAreBuiltWithTheFilesGiven) {
  test::TempExeDir exe;
  exe.install("rolk2nd_house_a.toml", "[[attributes]]\nkey = \"Flight\"\nremove = true\n");
  const auto doc = toml::parse(fixture_text("minimal.toml"));
  // Two configurations of one language side by side: one plain, one under the folder's rules.
  const auto plain = build_config(doc, "tst", "m.toml");
  const auto ruled = build_config(doc, "tst", "m.toml", house_rule_files(CONFIG_DIR()));
  // The rule file already lay in the folder when plain was built, and Flight is still there:
  // build_config applies just the files passed to it.
  EXPECT_EQ(plain->ATTRIBUTES.size(), 3u);
  EXPECT_EQ(keys_of(ruled->ATTRIBUTES), (std::vector<std::string>{"Agility", "Armour"}));
}

}  // namespace
}  // namespace rolk

namespace rolk {
namespace {

TEST(HouseRules, RemovedEntriesOfEveryKindKeepWhatTheyDid) {
  Config cfg = base();
  // Homing isn't in the fixture, so one file adds it and a second removes it.
  apply(cfg, "[[weapon_advantages]]\nkey = \"Homing\"\nweight = 2\nlevelled = false\n");
  apply(cfg, R"(
[[attributes]]
key = "Agility"
remove = true

[[weapon_advantages]]
key = "Homing"
remove = true

[[skills]]
key = "Riding"
remove = true

[[combat_skills]]
key = "Dodge"
remove = true
)",
        "rolk2nd_house_b.toml");
  // No longer offered...
  EXPECT_EQ(keys_of(cfg.ATTRIBUTES), (std::vector<std::string>{"Armour", "Flight"}));
  EXPECT_FALSE(cfg.SKILLS.contains("Riding"));
  EXPECT_FALSE(cfg.COMBAT_SKILLS.contains("Dodge"));
  // ...but what a character has keeps its effect, weight and price.
  EXPECT_EQ(cfg.ATTR_MODIFIES.find("Agility")->per_level, 1);
  // The weight stays in WA_DICT after the removal. The pointer is checked first because the next
  // line dereferences it.
  ASSERT_NE(cfg.WA_DICT.find("Homing"), nullptr);
  EXPECT_EQ(cfg.WA_DICT.find("Homing")->weight, 2);
  // Skills are kept differently from attributes: the row leaves SKILLS and moves with its prices
  // to REMOVED_SKILLS, while Agility's effect stays in ATTR_MODIFIES.
  EXPECT_EQ(*cfg.REMOVED_SKILLS.find("Riding")->costs.find("Space"), 3);
  EXPECT_FALSE(cfg.REMOVED_COMBAT_SKILLS.find("Dodge")->is_attack);

  // Added again, an entry is an offered one like any other.
  apply(cfg, "[[weapon_advantages]]\nkey = \"Homing\"\nweight = 4\nlevelled = true\n",
        "rolk2nd_house_c.toml");
  // The new weight of 4 replaces the kept 2, and the key leaves REMOVED_WA, so the entry no longer
  // counts as removed.
  EXPECT_EQ(cfg.WA_DICT.find("Homing")->weight, 4);
  EXPECT_FALSE(cfg.REMOVED_WA.contains("Homing"));
}

}  // namespace
}  // namespace rolk

#include "config/house_rule_summary.h"

namespace rolk {
namespace {

TEST(HouseRules, SummaryNamesWhatAFileAddsChangesAndRemoves) {
  const Config cfg = base();
  // Whether a block adds or changes depends on its key being in the configuration, which is const
  // here. The block without a key is left out of the lists and doesn't make the summary fail.
  const HouseRuleSummary summary = summarize_house_rule(cfg, toml::parse(R"(
[[attributes]]
key = "Agility"
costs = 5

[[attributes]]
key = "Danger Sense"
costs = 1

[[defects]]
key = "Fragile"
remove = true

[[settings]]
key = "Steampunk"
skill_cost = 2

[[skills]]
name = "no key: applying the file names it"
)"));
  EXPECT_EQ(summary.added, (std::vector<std::string>{"Danger Sense", "Steampunk"}));
  EXPECT_EQ(summary.changed, std::vector<std::string>{"Agility"});
  EXPECT_EQ(summary.removed, std::vector<std::string>{"Fragile"});
}

}  // namespace
}  // namespace rolk
