/*
 * Pins the arithmetic of the rules against the fixture configuration: derived values, weapon
 * damage and cost, and CP, SP and MP spent. Most tests call fresh() for a new character, fill in
 * stats, entries or skills, and compare results as text, so that 26 and 26.0 differ. The later
 * tests cover numbers beyond 64 bits and formulas that are unknown, broken or without a result.
 * The character's figures follow its own configuration, while the weapon, mecha and attribute
 * functions are handed one.
 */
#include "model/rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "formula/formula.h"
#include "model_fixture.h"

namespace rolk {
namespace {

class RulesTest : public ::testing::Test {
 protected:
  // Reinstalled before each test, because the formula failure test leaves other configurations
  // installed.
  void SetUp() override { test::install_fixture_config(); }
  std::shared_ptr<CharacterState> cs = nullptr;
  // Replaces cs as well as returning it, so a test can go on using the member. The character is
  // made under the configuration installed at that moment, so a test that swaps it must do so
  // before calling this.
  std::shared_ptr<CharacterState> fresh() { return cs = CharacterState::create(config(), {}); }
};

// Takes text, as a user would type it, so that rows can also hold input that is no whole number.
void set_stats(CharacterState& c, const char* b, const char* m, const char* s) {
  c.body->set(b);
  c.mind->set(m);
  c.soul->set(s);
}

TEST_F(RulesTest, DerivedValuesOfTheWorkedExamples) {
  struct Row {
    const char* name;
    std::function<void(CharacterState&)> setup;
    const char *acv, *dcv, *hp, *ep, *sv, *sp_bonus;
  };
  // With stats 4, 5 and 6, ACV is 15 // 3 = 5, DCV is 2 less, HP is (4 + 6) x 5 = 50, EP is (5 +
  // 6) x 5 = 55 and SV is HP // 5 = 10. The other rows change one or more of these steps.
  const Row rows[] = {
      {"stats 4 5 6 alone", [](CharacterState& c) { set_stats(c, "4", "5", "6"); }, "5", "3", "50", "55",
       "10", "0"},
      {"CV attribute at level 2",
       [](CharacterState& c) {
         set_stats(c, "4", "5", "6");
         c.attributes.push_back(std::make_shared<LevelledEntry>("Combat Mastery", 2, "2"));
       },
       "7", "5", "50", "55", "10", "0"},
      {"ACV-only attribute at level 2",
       [](CharacterState& c) {
         // The two points raise ACV from 5 to 7 but leave DCV at 3, so an ACV-only bonus is not
         // carried into DCV.
         set_stats(c, "4", "5", "6");
         c.attributes.push_back(std::make_shared<LevelledEntry>("Attack Focus", 1, "2"));
       },
       "7", "3", "50", "55", "10", "0"},
      {"HP adjustment", [](CharacterState& c) { c.hp_mod->set("3"); }, "1", "-1", "13", "10", "2", "0"},
      {"every stat kind, defects subtract, cost modifiers ignored",
       [](CharacterState& c) {
         // HP is 40 + 10 - 5 = 45. SV starts from that adjusted HP: 45 // 5 + 2 = 11. The cost
         // modifier 9 on "Tough" reaches none of the figures.
         set_stats(c, "4", "4", "4");
         c.attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "2", "", "9"));  // HP +10
         c.attributes.push_back(std::make_shared<LevelledEntry>("Energetic", 1, "1"));       // EP +5
         c.attributes.push_back(std::make_shared<LevelledEntry>("Skilled", 1, "3"));         // SP +6
         c.attributes.push_back(std::make_shared<LevelledEntry>("Armoured", 2, "2"));        // SV +2
         c.attributes.push_back(std::make_shared<LevelledEntry>("Defence Focus", 1, "1"));   // DCV +1
         c.attributes.push_back(std::make_shared<LevelledEntry>("Odd", 1, "5"));             // no effect
         c.attributes.push_back(std::make_shared<LevelledEntry>("Unknown", 1, "5"));         // no table
         c.defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "1"));            // HP -5
         c.defects.push_back(std::make_shared<LevelledEntry>("Clumsy", 1, "1"));             // CV -1
       },
       "3", "2", "45", "45", "11", "6"},
      {"negative level subtracts; text that is no number counts 0",
       [](CharacterState& c) {
         // The stats read as 4, 0 and 0: "3.5" is not cut to 3. ACV is 4 // 3 = 1, and HP is 4 x 5
         // - 5 = 15.
         set_stats(c, "4", "x", "3.5");
         c.attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "-1"));
       },
       "1", "-1", "15", "0", "3", "0"},
      {"ACV rounds toward minus infinity; all adjustments",
       [](CharacterState& c) {
         // ACV is -1 // 3 = -1, plus 1 gives 0; truncation would give 1. Unlike an ACV-only
         // attribute, the ACV adjustment does reach DCV: 0 - 2 + 2 = 0. SV rounds down too: -6 //
         // 5 = -2, less 1 is -3.
         set_stats(c, "-1", "0", "0");
         c.acv_mod->set("1");
         c.dcv_mod->set("2");
         c.hp_mod->set("-1");
         c.ep_mod->set("4");
         c.sv_mod->set("-1");
       },
       "0", "0", "-6", "4", "-3", "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.setup(*fresh());
    const Derived d = derived(*cs);
    EXPECT_EQ(d.at("ACV").text(), row.acv);
    EXPECT_EQ(d.at("DCV").text(), row.dcv);
    EXPECT_EQ(d.at("HP").text(), row.hp);
    EXPECT_EQ(d.at("EP").text(), row.ep);
    EXPECT_EQ(d.at("SV").text(), row.sv);
    EXPECT_EQ(d.at("SP_bonus").text(), row.sp_bonus);
  }
  EXPECT_THROW((void)derived(*cs).at("XP"), std::out_of_range);
}

TEST_F(RulesTest, WeaponCostAndDamageOfTheWorkedExamples) {
  struct Row {
    const char* name;
    std::int64_t level, modifier;
    bool gear;
    KeyLevels advantages, defects;
    const char *damage, *cost;
  };
  // Advantage weight lowers the level that deals damage, defect weight raises it, and it stops at
  // 0. Row one: (4 - 2) x 15 + 2 x 4 = 38 damage for 4 x 4 + 2 = 18. At "Devastating" 5 the level
  // drops to 0 and the special level is capped at 3, which leaves 3 x 4 = 12 damage. "Ineffective"
  // 3 on level 1 gives (1 + 3) x 15 - 12 = 48. Gear costs its modifier alone.
  const Row rows[] = {
      {"Devastating 2", 4, 0, false, {{"Devastating", 2}}, {}, "38", "18"},
      {"the same as gear", 4, 0, true, {{"Devastating", 2}}, {}, "12", "0"},
      {"Devastating 5 read from a file", 4, 0, false, {{"Devastating", 5}}, {}, "12", "19"},
      {"Ineffective 3", 1, 0, false, {}, {{"Ineffective", 3}}, "48", "1"},
      {"level 0 with modifier", 0, 2, false, {}, {}, "0", "2"},
      {"gear with negative modifier", 1, -1, true, {}, {}, "5", "-1"},
      {"bare key counts as level 1", 4, 0, false, {{"Devastating", std::nullopt}}, {}, "49", "17"},
      {"unknown keys weigh 1, only the first Devastating counts",
       4,
       1,
       false,
       {{"Mystery", 2}, {"Devastating", 1}, {"Devastating", 3}, {"Heavy", 1}},
       {{"Slow", 2}},
       "4",
       "18"},
      {"damage never below 0", 1, 0, false, {{"Heavy", 1}}, {{"Ineffective", 1}}, "0", "3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WeaponRecord w("W", std::to_string(row.level), std::to_string(row.modifier), row.gear);
    w.advantages = row.advantages;
    w.defects = row.defects;
    EXPECT_EQ(weapon_damage(*config(), w, row.level).text(), row.damage);
    EXPECT_EQ(weapon_cost(*config(), w, row.level, row.modifier, "Default").text(), row.cost);
    // The arsenal's view of the same weapon gives the same figures.
    const WeaponShape shape{row.gear, w.advantages, w.defects};
    EXPECT_EQ(weapon_cost(*config(), shape, row.level, row.modifier).text(), row.cost);
  }
}

TEST_F(RulesTest, WeightsUseTheFullLevelAndOnlyTheSpecialLevelsAreCapped) {
  const KeyLevels adv = {{"Devastating", 5}, {"Heavy", std::nullopt}, {"Nope", 3}};
  EXPECT_EQ(weap_adv_weight(*config(), adv).text(), "10");  // 5 + 2 + 3
  // "Devastating" is no defect, so in this list it counts as an unknown key of weight 1: 4 + 1 =
  // 5.
  EXPECT_EQ(weap_def_weight(*config(), {{"Ineffective", 4}, {"Devastating", 1}}).text(), "5");
  EXPECT_EQ(devastating_level(adv).text(), "3");
  EXPECT_EQ(devastating_level(KeyLevels{}).text(), "0");
  EXPECT_EQ(ineffective_level(KeyLevels{{"Ineffective", 2}}).text(), "2");
}

TEST_F(RulesTest, CpAndSpSpentOfTheWorkedExamples) {
  fresh();
  set_stats(*cs, "4", "4", "4");
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "3", "", "1"));
  cs->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2"));
  // Stats cost 12 x 2 = 24, "Tough" costs 2 x 3 + 1 = 7, and "Fragile" gives back 1 x 2: 24 + 7 -
  // 2 = 29.
  EXPECT_EQ(cp_spent(*cs).text(), "29");

  // Defects are refunded by "Default" whatever the character's formula; attributes follow it.
  cs->attr_formula->set("Half");
  EXPECT_EQ(cp_spent(*cs).text(), "26.0");  // 24 + 3.0 + 1 - 2
  cs->attr_formula->set("No such formula");
  EXPECT_EQ(cp_spent(*cs).text(), "29");
  cs->stat_formula->set("Triple");
  // Stats now cost 12 x 3 = 36, and the unknown attribute formula still falls back to "Default":
  // 36 + 7 - 2.
  EXPECT_EQ(cp_spent(*cs).text(), "41");
  cs->stat_formula->set("No such formula");
  EXPECT_EQ(cp_spent(*cs).text(), "29");

  // An attribute at level 0 costs its modifier; weapons are added at the character's formula.
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "0", "", "2"));
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Gun", "1", "1"));
  EXPECT_EQ(cp_spent(*cs).text(), "36");  // 29 + 2 + (4 + 1)

  fresh();
  (*cs->skill_levels.find("Driving"))->set("2");
  (*cs->skill_mods.find("Driving"))->set("1");
  (*cs->skill_levels.find("Riding"))->set("0");
  (*cs->skill_mods.find("Riding"))->set("5");
  // 2 levels x 3 SP + 1 for "Driving". Unlike an attribute, a skill at level 0 does not charge its
  // adjustment, so the 5 on "Riding" is left out.
  EXPECT_EQ(sp_spent(*cs).text(), "7");
  (*cs->combat_levels.find("Dodge"))->set("1");
  EXPECT_EQ(sp_spent(*cs).text(), "8");
  cs->skill_setting->set("Fantasy");
  EXPECT_EQ(sp_spent(*cs).text(), "6");  // 2 x 1 + 1 + 1 x 3
  cs->skill_setting->set("Steampunk");
  EXPECT_EQ(sp_spent(*cs).text(), "1");  // no prices in that setting: only the adjustment
}

TEST_F(RulesTest, SpBudgetAddsTheBonusOfAttributes) {
  fresh();
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Skilled", 1, "2"));
  EXPECT_EQ(sp_total_effective(*cs).text(), "24");
  Derived cached = derived(*cs);
  cached.sp_bonus = Value(100);
  // A Derived passed in is taken as it stands, not computed again: 20 + 100, although the
  // attribute is worth only 4.
  EXPECT_EQ(sp_total_effective(*cs, &cached).text(), "120");
}

TEST_F(RulesTest, MechaSpendMpAndHaveHitPoints) {
  fresh();
  auto mecha = cs->new_mecha();
  EXPECT_EQ(mp_spent(*config(), *mecha).text(), "0");
  EXPECT_EQ(mecha_hp(*config(), *mecha).text(), "40");

  mecha->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "2", "", "1"));  // 4 + 1, HP +10
  mecha->attributes.push_back(std::make_shared<LevelledEntry>("Combat Mastery", 2, "1"));  // 2, not HP
  mecha->weapons.push_back(std::make_shared<WeaponRecord>("Cannon", "2"));                 // 8
  mecha->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "1", "", "1"));   // -(1 + 1), HP -5
  EXPECT_EQ(mp_spent(*config(), *mecha).text(), "13");
  // The chosen formula halves attributes and weapons, but neither the modifiers nor the refund of
  // defects.
  EXPECT_EQ(mp_spent(*config(), *mecha, "Half").text(), "6.0");  // (2.0 + 1) + 1.0 + 4.0 - (1 + 1)
  EXPECT_EQ(mecha_hp(*config(), *mecha).text(), "45");
  // Mecha are not part of the character's CP.
  cs->mechas.push_back(mecha);
  // With the stats at 0 the character has no costs of its own, so any CP found here would have
  // leaked from the mecha.
  set_stats(*cs, "0", "0", "0");
  EXPECT_EQ(cp_spent(*cs).text(), "0");
}

TEST_F(RulesTest, TypedWholeNumbersOfAnySizeKeepTheirValue) {
  fresh();
  // Twenty digits exceed both 64 bits and the exact range of a double, so a detour through either
  // would show in the digits below.
  set_stats(*cs, "99999999999999999999", "1", "1");
  const Derived d = derived(*cs);
  EXPECT_EQ(d.body.text(), "99999999999999999999");
  EXPECT_EQ(d.hp.text(), "500000000000000000000");  // (Body + Soul) x 5
  EXPECT_EQ(d.acv.text(), "33333333333333333333");  // (Body + Mind + Soul) // 3
  cs->sp_total->set("-123456789012345678901234567890");
  EXPECT_EQ(sp_total_effective(*cs).text(), "-123456789012345678901234567890");

  // A level beyond 64 bits costs what its full value costs, not nothing.
  fresh();
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "99999999999999999999"));
  const Value with_big = cp_spent(*cs);
  cs->attributes[0]->level->set("0");
  EXPECT_TRUE(less(cp_spent(*cs), with_big));
  // Only the level changed between the two totals, so their difference is the cost of that one
  // attribute, 2 x 99999999999999999999.
  EXPECT_EQ(sub(with_big, cp_spent(*cs)).text(),
            attr_cost(*config(), 2, Value(mpz_class("99999999999999999999"))).text());
  EXPECT_FALSE(sub(with_big, cp_spent(*cs)).fits_int64());
  // The attribute is at level 0 by now, so the oversized total comes from the weapon's modifier.
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Big", "1", "99999999999999999999"));
  EXPECT_FALSE(cp_spent(*cs).fits_int64());

  fresh();
  (*cs->skill_levels.find("Driving"))->set("99999999999999999999");  // 3 SP a level in "Modern"
  EXPECT_EQ(sp_spent(*cs).text(), "299999999999999999997");
}

TEST_F(RulesTest, FormulaFailuresReachTheCaller) {
  fresh();
  // A broken formula stays unnoticed until an entry has a level to price; the next line shows the
  // same formula failing at level 2.
  EXPECT_EQ(attr_cost(*config(), 3, 0, "Broken").text(), "0");  // level 0 is never evaluated
  EXPECT_THROW(attr_cost(*config(), 3, 2, "Broken"), FormulaError);
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 2, "1"));
  cs->attr_formula->set("Broken");
  EXPECT_THROW(cp_spent(*cs), FormulaError);

  // Without "Default" among the attribute formulas, an unknown key has nothing to fall back on.
  auto cfg = test::fixture_config();
  cfg->attr_formula_fns = {};
  set_config(cfg);
  EXPECT_THROW(attr_cost(*config(), 1, 1, "Default"), FormulaError);

  // Without a stat formula "Default", an unknown key takes the first one.
  cfg = test::fixture_config();
  // Both the cached default and the table entry must go, or the unknown key would still find
  // "Default". "Triple" is then the first formula: three stats of 1 at 3 each make 9.
  cfg->formula_default = nullptr;
  cfg->STAT_FORMULAS = {};
  cfg->STAT_FORMULAS.set("Triple", compile_stat_formula("Triple", "v * 3"));
  set_config(cfg);
  fresh();
  cs->stat_formula->set("Default");
  EXPECT_EQ(cp_spent(*cs).text(), "9");

  // A statement body that ends without returning gives no value to add up.
  cfg = test::fixture_config();
  cfg->STAT_FORMULAS = {};
  // The stats are still 1, so v > 3 is false, the body runs on to pass and yields no value. Stats
  // above 3 would hide the failure.
  cfg->formula_default = compile_stat_formula("Default", "if v > 3:\n    return v\npass");
  cfg->STAT_FORMULAS.set("Default", cfg->formula_default);
  cs->set_config(cfg);  // the character is costed under its own configuration
  EXPECT_THROW(cp_spent(*cs), FormulaError);
}

}  // namespace
}  // namespace rolk
