/*
 * Checks the figures of a CharacterReport against results worked out by hand. Most tests build the
 * same character with worked_character, change a setting or formula where needed, and compare the
 * printed text of the figures, so that "4.0" and "4" count as different. The check helper runs a
 * table of rows over one report. Because the expected numbers follow from the inputs in
 * worked_character, a change there alters several tests at once.
 */
#include "model/character_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model_fixture.h"

namespace rolk {
namespace {

class CharacterReportTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_fixture_config(); }
};

// A character worked out by hand: stats 5/4/6 at v * 2, attributes costed by "Half" (so costs are
// floating-point), a defect, a named, a gear and an unnamed weapon, skills in two settings, a mecha.
CharacterStatePtr worked_character() {
  // LevelledEntry takes its name, cost per level, level, description and modifier in that order.
  // The expected values below are derived from these arguments.
  auto cs = CharacterState::create(config(), {});
  cs->char_name->set("Ada");
  cs->cp_total->set("45");
  // "Half" divides by two and yields floating-point costs, which is why attribute and weapon costs
  // below print as "4.0" while stats and skills stay whole.
  cs->attr_formula->set("Half");
  cs->body->set("5");
  cs->mind->set("4");
  cs->soul->set("6");
  cs->hp_mod->set("2");
  cs->ep_mod->set("-1");
  cs->dcv_mod->set("1");
  cs->sp_total->set("25");
  cs->skill_setting->set("Fantasy");
  (*cs->skill_levels.find("Driving"))->set_int(2);
  (*cs->skill_mods.find("Driving"))->set_int(1);
  (*cs->skill_levels.find("\xC3\x89lan"))->set_int(1);
  (*cs->combat_levels.find("Melee"))->set_int(3);
  (*cs->combat_levels.find("Dodge"))->set_int(1);
  (*cs->combat_mods.find("Dodge"))->set_int(-2);

  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "3", "Thick skin", "1"));
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Combat Mastery", 2, "2"));
  cs->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2", "", "0"));
  auto blaster = std::make_shared<WeaponRecord>("Blaster", "4");
  blaster->advantages = {{"Devastating", 2}, {"Accurate", 1}};
  blaster->defects = {{"Slow", 1}};
  cs->weapons.push_back(blaster);
  // The final true makes this weapon gear: it costs its modifier, -1, and no formula is applied to
  // its level.
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Knife", "1", "-1", true));
  // The caps apply to cost and to the damage bonus, where 3 against 3 cancels out. The factor of
  // 15 still uses the full ranks: 2 - 5 + 7 = 4, so the damage is 60. The empty name also tests
  // the fallback label.
  auto capped = std::make_shared<WeaponRecord>("", "2");
  capped->advantages = {{"Devastating", 5}};  // counts as 3
  capped->defects = {{"Ineffective", 7}};     // counts as 3
  cs->weapons.push_back(capped);

  auto wolf = cs->new_mecha();
  wolf->name->set("Iron Wolf");
  wolf->mp_total->set("5");
  wolf->attributes.push_back(std::make_shared<LevelledEntry>("Armour Plates", 3, "2"));
  auto cannon = std::make_shared<WeaponRecord>("Cannon", "2");
  cannon->advantages = {{"Heavy", 1}};
  wolf->weapons.push_back(cannon);
  wolf->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "1"));
  cs->mechas.push_back(wolf);
  // A second mecha with an empty name must be labelled by its place in the list, counted from 1,
  // as "Mecha 2".
  cs->mechas.push_back(cs->new_mecha());
  cs->mechas.back()->name->set("");
  return cs;
}

// One row of a table: a label for the failure message, a function that reads one text out of the
// report, and the text expected.
struct Expect {
  const char* what;
  std::function<std::string(const CharacterReport&)> shown;
  const char* text;
};

void check(const CharacterReport& r, std::initializer_list<Expect> rows) {
  // EXPECT_EQ does not stop the loop, so one run reports each wrong row, and the trace tells which
  // one it was.
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.shown(r), e.text);
  }
}

TEST_F(CharacterReportTest, WorkedExampleInTheFantasySetting) {
  const CharacterReport r = character_report(*worked_character());
  // Builds a reader for a derived value by its key. It calls value(), which throws if the derived
  // values failed, so it suits only characters whose formulas work.
  auto d = [](const char* key) {
    return [key](const CharacterReport& r) { return r.derived.value().at(key).text(); };
  };
  // The rows build on each other. CP spent comes to 47.0 against a total of 45, hence "over".
  // Riding has level 0 and is not listed, so Élan is at index 1. Dodge's combat value is DCV 6 +
  // level 1 = 7: its modifier of -2 lowers the cost but not the value. SP spent is 3 + 2 + 6 + 1 =
  // 12.
  check(r,
        {
            {"Body cost", [](auto& r) { return r.stats[0].cost.text(); }, "10"},
            {"Soul cost", [](auto& r) { return r.stats[2].cost.text(); }, "12"},
            {"stat total", [](auto& r) { return stat_total(r.stats).text(); }, "30"},
            // (5 + 4 + 6) // 3 + Combat Mastery 2
            {"ACV", d("ACV"), "7"},
            {"DCV", d("DCV"), "6"},  // 7 - 2 + 1
            {"HP", d("HP"), "62"},   // (5 + 6) * 5 + 2 + Tough 15 - Fragile 10
            {"EP", d("EP"), "49"},
            {"SV", d("SV"), "12"},
            // Half: 2 * 3 / 2, plus the modifier 1
            {"Tough", [](auto& r) { return r.attributes[0].cost.text(); }, "4.0"},
            {"Tough name", [](auto& r) { return r.attributes[0].name + "|" + r.attributes[0].desc; },
             "Tough|Thick skin"},
            {"Fragile refund by Default", [](auto& r) { return r.defects[0].cost.text(); }, "2"},
            // 4 * 4 / 2 + Devastating 2
            {"Blaster cost", [](auto& r) { return r.weapons[0].cost.text(); }, "10.0"},
            // 15 * (4 - 3 + 1) + 2 * 4
            {"Blaster damage", [](auto& r) { return r.weapons[0].damage.text(); }, "38"},
            {"gear costs its modifier", [](auto& r) { return r.weapons[1].cost.text(); }, "-1"},
            {"gear damage", [](auto& r) { return r.weapons[1].damage.text(); }, "5"},
            {"unnamed weapon", [](auto& r) { return r.weapons[2].label + "|" + r.weapons[2].name; },
             "Weapon 3|"},
            // 4 * 2 / 2 + 3 - 3
            {"capped cost", [](auto& r) { return r.weapons[2].cost.text(); }, "4.0"},
            // 15 * (2 - 5 + 7) + 0
            {"capped damage", [](auto& r) { return r.weapons[2].damage.text(); }, "60"},
            // 30 + 4.0 + 2.0 + 10.0 - 1 + 4.0 - 2
            {"CP spent", [](auto& r) { return r.cp.spent.text(); }, "47.0"},
            {"CP over", [](auto& r) { return std::string(r.cp.over() ? "over" : "ok"); }, "over"},
            {"skills bought", [](auto& r) { return std::to_string(r.skills.size()); }, "2"},
            {"Driving", [](auto& r) { return r.skills[0].cost.text(); }, "3"},  // 2 * 1 + 1
            {"Élan", [](auto& r) { return r.skills[1].cost.text(); }, "2"},
            {"Melee", [](auto& r) { return r.combat_skills[0].cost.text(); }, "6"},
            {"Melee with ACV", [](auto& r) { return r.combat_skills[0].combat_value.text(); }, "10"},
            {"Dodge", [](auto& r) { return r.combat_skills[1].cost.text(); }, "1"},  // 3 - 2
            {"Dodge with DCV", [](auto& r) { return r.combat_skills[1].combat_value.text(); }, "7"},
            {"SP spent", [](auto& r) { return r.sp.spent.text(); }, "12"},
            {"SP total", [](auto& r) { return r.sp.total.text(); }, "25"},
            {"mecha label", [](auto& r) { return r.mechas[0].label + "|" + r.mechas[1].label; },
             "Iron Wolf|Mecha 2"},
            // 3 * 2 / 2 + 4 * 2 / 2 - 1
            {"MP spent", [](auto& r) { return r.mechas[0].mp.spent.text(); }, "6.0"},
            {"MP over", [](auto& r) { return std::string(r.mechas[0].mp.over() ? "over" : "ok"); }, "over"},
            {"mecha HP", [](auto& r) { return r.mechas[0].hp.text(); }, "35"},  // 40 - Fragile 5
            {"cannon damage", [](auto& r) { return r.mechas[0].weapons[0].damage.text(); }, "0"},
        });
}

// Prices depend on the setting while levels and modifiers stay. From Fantasy to Modern, Driving
// rises from 2 to 3 a level and Dodge falls from 3 to 1, so the sum becomes 7 + 2 + 6 - 1 = 14. A
// cost may be negative when the modifier outweighs the levels.
TEST_F(CharacterReportTest, SkillsArePricedByTheSettingInForce) {
  auto cs = worked_character();
  cs->skill_setting->set("Modern");
  const CharacterReport r = character_report(*cs);
  check(r, {
               {"Driving", [](auto& r) { return r.skills[0].cost.text(); }, "7"},  // 2 * 3 + 1
               {"Driving price", [](auto& r) { return std::to_string(r.skills[0].price); }, "3"},
               {"Melee", [](auto& r) { return r.combat_skills[0].cost.text(); }, "6"},
               {"Dodge", [](auto& r) { return r.combat_skills[1].cost.text(); }, "-1"},  // 1 - 2
               {"SP spent", [](auto& r) { return r.sp.spent.text(); }, "14"},
           });
  // A setting that prices nothing makes every skill cost its modifier.
  cs->skill_setting->set("Space");
  // Only the modifiers are left: 1 for Driving and -2 for Dodge.
  EXPECT_EQ(character_report(*cs).sp.spent.text(), "-1");
}

// The inputs are 10 to the power 20 or just below it, so a 64-bit integer would overflow and a
// double would lose the last digits. The small additions of 1 and 5 at the end of the expected
// numbers would reveal that.
TEST_F(CharacterReportTest, WholeNumbersPastSixtyFourBitsKeepEveryDigit) {
  auto cs = CharacterState::create(config(), {});
  cs->body->set("100000000000000000000");
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 3, "100000000000000000000", "", "1"));
  (*cs->skill_levels.find("Riding"))->set("99999999999999999999");
  const CharacterReport r = character_report(*cs);
  EXPECT_EQ(r.stats[0].cost.text(), "200000000000000000000");
  EXPECT_EQ(r.attributes[0].cost.text(), "300000000000000000001");
  EXPECT_EQ(r.skills.at(0).cost.text(), "99999999999999999999");  // Modern: 1 SP a level
  // (10^20 + 1) * 5 from Body and Soul plus 10^20 * 5 from Tough gives 10^21 + 5.
  EXPECT_EQ(r.derived.value().hp.text(), "1000000000000000000005");
}

// A failure spreads to the sums that include the failed figure and no further. A failed figure
// prints as "error", keeps its message in error() and throws from value(), so callers test ok()
// first.
TEST_F(CharacterReportTest, AFailingFormulaFailsOnlyItsOwnFigures) {
  auto cs = worked_character();
  cs->attr_formula->set("Broken");  // divides by zero
  const CharacterReport r = character_report(*cs);
  EXPECT_FALSE(r.attributes[0].cost.ok());
  EXPECT_EQ(r.attributes[0].cost.text(), "error");
  EXPECT_FALSE(r.attributes[0].cost.error().empty());
  EXPECT_THROW(r.attributes[0].cost.value(), std::runtime_error);
  EXPECT_FALSE(r.cp.spent.ok());
  // With an unknown sum there is nothing to compare with the total, so over() answers false. A
  // false result therefore does not prove that the budget is kept.
  EXPECT_FALSE(r.cp.over());
  // The mecha fails as well because its attributes are costed by the character's attribute
  // formula.
  EXPECT_FALSE(r.mechas[0].mp.spent.ok());
  // Defects are always costed by "Default", gear by its modifier, stats by the stat formula.
  EXPECT_EQ(r.defects[0].cost.text(), "2");
  EXPECT_EQ(r.weapons[1].cost.text(), "-1");
  EXPECT_EQ(r.stats[1].cost.text(), "8");
  EXPECT_EQ(r.sp.spent.text(), "12");
}

// The functions for single rows and budgets must give what the full report gives, or a figure
// shown alone would disagree with the same figure on the sheet. The formula name "Half" is passed
// by hand and has to match the one set in worked_character.
TEST_F(CharacterReportTest, RowFiguresAgreeWithTheWholeReport) {
  auto cs = worked_character();
  const CharacterReport r = character_report(*cs);
  EXPECT_EQ(entry_cost(*config(), *cs->attributes[0], "Half").text(), r.attributes[0].cost.text());
  EXPECT_EQ(weapon_cost_figure(*config(), *cs->weapons[0], "Half").text(), r.weapons[0].cost.text());
  EXPECT_EQ(weapon_damage_figure(*config(), *cs->weapons[0]).text(), r.weapons[0].damage.text());
  EXPECT_EQ(cp_budget(*cs).spent.text(), r.cp.spent.text());
  EXPECT_EQ(sp_budget(*cs).total.text(), r.sp.total.text());
  // The skills page shows a skill not bought too, at its price.
  const SkillLine riding = skill_line(*cs, "Riding", false, "Fantasy");
  EXPECT_EQ(riding.price, 2);
  EXPECT_EQ(riding.cost.text(), "0");
  // The weights are sums of ranks: Devastating 2 + Accurate 1 = 3 against Slow 1.
  const auto [adv, def] = weapon_weights(*config(), cs->weapons[0]->advantages, cs->weapons[0]->defects);
  EXPECT_EQ(adv.text() + "/" + def.text(), "3/1");
}

}  // namespace
}  // namespace rolk
