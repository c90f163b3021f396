/*
 * Checks the comparison between the rules a character was saved under and those it is opened with.
 * A second configuration, made by altering the fixture, plays the campaign. A character is built
 * and saved under one set of rules and loaded under another, and the comparison then names the
 * files, prices, effects and totals that differ. Taking over the current prices is tested on the
 * same result, since it works from the list of prices the comparison returns.
 */
#include "model/rules_comparison.h"

#include <gtest/gtest.h>

#include "model/character_document.h"
#include "model/rules.h"
#include "model_fixture.h"

namespace rolk {
namespace {

// The rules of a campaign that raised Tough's costs, made Armoured worth +2 SV and Driving cheaper.
std::shared_ptr<Config> brass_skies() {
  // A configuration of its own at each call, so it can be altered without touching the one a
  // character was opened with.
  auto cfg = test::fixture_config();
  cfg->ORIGIN.campaign_name = "Brass Skies";
  cfg->ORIGIN.campaign_id = "0123456789abcdef0123456789abcdef";
  cfg->ORIGIN.language = "eng";
  cfg->ORIGIN.house_rules = {{"rolk2nd_house_sky.toml", "# the text\n"}};
  for (auto& row : cfg->ATTRIBUTES)
    if (row.key == "Tough") row.costs = std::vector<std::int64_t>{3, 4};
  cfg->ATTR_MODIFIES.set("Armoured", {"SV", 2});
  cfg->SKILLS.find("Driving")->costs.set("Modern", 2);
  // Changes the lookup table alone; the row for Heavy in WEAPON_ADVANTAGES keeps its weight of 2.
  cfg->WA_DICT.set("Heavy", {3, false});
  return cfg;
}

// A character built under those rules, as its file holds it.
Json saved_character(const ConfigPtr& rules) {
  // The rules are handed in directly, so these tests need no installed configuration.
  auto cs = CharacterState::create(rules, {});
  // 4 is the second cost the campaign offers for Tough; which place it has matters when a current
  // price is looked for.
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Tough", 4, "2"));
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Armoured", 2, "1"));
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Skilled", 1, "1"));
  auto weapon = std::make_shared<WeaponRecord>("Maul");
  weapon->advantages = {{"Heavy", 1}};
  cs->weapons.push_back(weapon);
  (*cs->skill_levels.find("Driving"))->set_int(2);
  return to_dict(*cs);
}

TEST(RulesComparison, OpenedWithoutItsHouseRulesTheDifferencesAndFiguresAreNamed) {
  const auto saved = brass_skies();
  auto cs = CharacterState::create(test::fixture_config(), {});
  from_dict(*cs, saved_character(saved));

  const RulesDifferences d = compare_rules(*cs, saved);
  EXPECT_EQ(d.other_campaign, "Brass Skies");
  EXPECT_EQ(d.missing_files, std::vector<std::string>{"rolk2nd_house_sky.toml"});
  EXPECT_TRUE(d.changed_files.empty());
  EXPECT_TRUE(d.added_files.empty());
  ASSERT_EQ(d.prices.size(), 1u);
  EXPECT_EQ(d.prices[0].key, "Tough");
  EXPECT_EQ(d.prices[0].saved.text(), "4");
  EXPECT_EQ(d.prices[0].current, 3);  // the second cost of [2, 3], as it was the second of [3, 4]
  ASSERT_EQ(d.effects.size(), 3u);
  // Finds a change by its key, so the test does not depend on the order in which effects are
  // listed.
  const auto effect = [&](const std::string& key) {
    for (const EffectChange& e : d.effects)
      if (e.key == key) return e.saved + " -> " + e.current;
    return std::string("none");
  };
  EXPECT_EQ(effect("Armoured"), "+2 SV -> +1 SV");
  EXPECT_EQ(effect("Heavy"), "3 -> 2");
  EXPECT_EQ(effect("Driving"), "2 -> 3");

  // At today's prices Tough costs 2 x 3 instead of 2 x 4.
  EXPECT_EQ(sub(d.cp_saved.spent.value(), d.cp_current.spent.value()).text(), "2");
  // Driving is at level 2: 2 x 2 points under the campaign, 2 x 3 under the plain rules.
  EXPECT_EQ(d.sp_saved.spent.text(), "4");
  EXPECT_EQ(d.sp_current.spent.text(), "6");

  // "Use current prices" gives the figures the notice said, and one undo brings the old back.
  const std::string before = document_text(to_dict(*cs));
  const std::size_t steps = cs->history->undo_count();
  ASSERT_TRUE(use_current_prices(*cs, d.prices));
  EXPECT_EQ(cs->attributes[0]->base_cost.text(), "3");
  EXPECT_EQ(cp_spent(*cs).text(), d.cp_current.spent.text());
  EXPECT_EQ(sp_spent(*cs).text(), d.sp_current.spent.text());
  EXPECT_EQ(cs->history->undo_count(), steps + 1);
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(document_text(to_dict(*cs)), before);
  // The undo restores the old cost, and with it the difference.
  EXPECT_EQ(compare_rules(*cs, saved).prices.size(), 1u);
}

TEST(RulesComparison, SameRulesDifferInNothingAndChangedFilesAreNamed) {
  const auto saved = brass_skies();
  auto cs = CharacterState::create(saved, {});
  from_dict(*cs, saved_character(saved));
  EXPECT_TRUE(compare_rules(*cs, saved).empty());

  // Starts from the same numbers as the saved rules. The file texts and the language version
  // differ, so files are named while prices and totals stay equal.
  auto edited = brass_skies();
  edited->ORIGIN.house_rules = {{"rolk2nd_house_sky.toml", "# edited\n"}, {"rolk2nd_house_new.toml", ""}};
  edited->ORIGIN.language_version = "ffff";
  cs->recorded_rules->language_version = "0000";
  // Moves the character to the edited rules; until then it still works with those it was created
  // under.
  cs->set_config(edited);
  const RulesDifferences d = compare_rules(*cs, saved);
  EXPECT_TRUE(d.other_campaign.empty());
  EXPECT_EQ(d.changed_files, std::vector<std::string>{"rolk2nd_house_sky.toml"});
  EXPECT_EQ(d.added_files, std::vector<std::string>{"rolk2nd_house_new.toml"});
  EXPECT_TRUE(d.language_changed);
  EXPECT_FALSE(d.figures_differ());
}

TEST(RulesComparison, ACostNoLongerOfferedIsNamedAndKeptWhenNothingSaysWhatItBecame) {
  // A file without recorded rules: it was saved under the language alone.
  auto now = test::fixture_config();
  for (auto& row : now->ATTRIBUTES)
    if (row.key == "Tough") row.costs = std::vector<std::int64_t>{5, 6};
  auto cs = CharacterState::create(now, {});
  from_dict(*cs, saved_character(test::fixture_config()));
  cs->attributes[0]->base_cost = 7;  // offered by no rules
  // The saved rules offer Tough at 2 or 3, so a cost of 7 has no place among them that could point
  // to 5 or 6 today. The price is reported without a current value, and taking over prices changes
  // nothing and returns false.
  const RulesDifferences d = compare_rules(*cs, test::fixture_config());
  ASSERT_EQ(d.prices.size(), 1u);
  EXPECT_EQ(d.prices[0].current, std::nullopt);
  EXPECT_FALSE(use_current_prices(*cs, d.prices));
  EXPECT_EQ(cs->attributes[0]->base_cost.text(), "7");
}

}  // namespace
}  // namespace rolk
