/*
 * Checks how a character document carries the rules it was written under, and what becomes of
 * skills those rules no longer know. The tests write a character with to_dict, often pass it
 * through document_text and parse_document, and load it with from_dict into the same or a fresh
 * CharacterState. They then compare the recorded rules, the document text, the report lines and
 * the skill points spent. Text comparison is the main measure, so the order of members and the
 * spelling of numbers count too.
 */
#include "model/rules_record.h"

#include <gtest/gtest.h>

#include "model/character_document.h"
#include "model/character_report.h"
#include "model/rules.h"
#include "model/text_summary.h"
#include "model_fixture.h"

namespace rolk {
namespace {

// The house rule texts hold quotes, line breaks and two-byte UTF-8 letters, so a round trip shows
// that text is escaped and restored exactly. In "\xA9t" the hex escape ends at the t, which is no
// hex digit.
RulesOrigin brass_skies() {
  RulesOrigin rules;
  rules.campaign_name = "Brass Skies";
  rules.campaign_id = "0123456789abcdef0123456789abcdef";
  rules.language = "eng";
  rules.language_version = "00112233aabbccdd";
  rules.house_rules = {{"rolk2nd_house_a.toml", "[[skills]]\nkey = \"Aether Lore\"\n"},
                       {"rolk2nd_house_b.toml", "# \xC3\xA9t\xC3\xA9\n"}};
  return rules;
}

class RulesRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_fixture_config(); }
  void TearDown() override { test::install_fixture_config(); }
};

TEST_F(RulesRecordTest, WrittenOnlyUnderHouseRulesOrACampaignAndReadBack) {
  auto cs = test::rich_character();
  EXPECT_FALSE(to_dict(*cs).contains("rules"));

  auto cfg = test::fixture_config();
  cfg->ORIGIN = brass_skies();
  // The record comes from the character's own configuration. cfg stays shared with the character,
  // so clearing fields of cfg->ORIGIN further down takes effect without another set_config.
  cs->set_config(cfg);
  const Json doc = to_dict(*cs);
  ASSERT_TRUE(doc.contains("rules"));
  EXPECT_EQ((--doc.end()).key(), "rules");  // after every other member

  // The copy starts under the installed fixture configuration, which names no origin, so what it
  // records can come from the document alone.
  auto copy = CharacterState::create(config(), {});
  from_dict(*copy, parse_document(document_text(doc)));
  ASSERT_TRUE(copy->recorded_rules.has_value());
  EXPECT_EQ(*copy->recorded_rules, brass_skies());

  // House rules alone, without a campaign, are recorded too, with no campaign named.
  cfg->ORIGIN.campaign_id.clear();
  cfg->ORIGIN.campaign_name.clear();
  EXPECT_FALSE(to_dict(*cs)["rules"].contains("campaign"));
  // A file that records no rules leaves none from before.
  cs->set_config(test::fixture_config());
  // The copy still holds the record of the first load here, so this shows that loading resets the
  // field and does not merely skip a missing member.
  from_dict(*copy, to_dict(*cs));
  EXPECT_FALSE(copy->recorded_rules.has_value());
}

TEST_F(RulesRecordTest, FaultyMemberIsRefusedNamingWhereAndLeavesTheCharacter) {
  struct Case {
    const char* rules;
    const char* message;
  };
  // The two path cases differ: the first puts a directory before the expected prefix, the second
  // starts with the prefix and hides a separator behind it. Both must be refused as file names.
  for (const Case& c : {
           Case{R"("x")", "rules must be an object"},
           Case{R"({"campaign": 3})", "rules: campaign must be a string"},
           Case{R"({"house_rules": [{"file": "../rolk2nd_house_x.toml", "text": ""}]})",
                "rules.house_rules[0]: file must be named"},
           Case{R"({"house_rules": [{"file": "rolk2nd_house_/x.toml", "text": ""}]})",
                "rules.house_rules[0]: file must be named"},
           Case{R"({"house_rules": [{"file": "rolk2nd_house_x.toml", "text": 1}]})",
                "rules.house_rules[0]: text must be a string"},
           Case{R"({"house_rules": ["x"]})", "rules.house_rules[0]: must be an object"},
       }) {
    auto cs = test::rich_character();
    // Taken before the load, so the comparison after the catch shows that a refused document
    // changes nothing, not even members that were valid.
    const std::string before = document_text(to_dict(*cs));
    Json doc = to_dict(*cs);
    doc["rules"] = Json::parse(c.rules);
    try {
      from_dict(*cs, doc);
      ADD_FAILURE() << c.rules;
    } catch (const DocumentError& e) {
      // rfind with position 0 tests for a prefix: the message must begin with the place and the
      // reason, and may go on with details.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(document_text(to_dict(*cs)), before);
  }
}

TEST_F(RulesRecordTest, UnknownSkillSurvivesLoadSaveAndALanguageSwitch) {
  auto cs = test::rich_character();
  Json doc = to_dict(*cs);
  doc["skill_levels"]["Aether Lore"] = 2;
  doc["skill_descs"]["Aether Lore"] = "Sky charts";
  // Thirty digits do not fit 64 bits, so the adjustment survives only if it is kept as text or as
  // a big number.
  doc["skill_mods"]["Aether Lore"] = "123456789012345678901234567890";
  doc["combat_levels"]["Sky Duel"] = 3;
  const std::string text = document_text(doc);

  auto copy = CharacterState::create(config(), {});
  from_dict(*copy, parse_document(text));
  EXPECT_EQ(document_text(to_dict(*copy)), text);

  // Shown marked and costed as these rules allow: no price, its adjustment counts.
  const CharacterReport report = character_report(*copy);
  ASSERT_FALSE(report.skills.empty());
  const SkillLine& kept = report.skills.back();
  EXPECT_EQ(kept.name, std::string("Aether Lore") + OLDER_RULES_MARK);
  EXPECT_TRUE(kept.kept);
  EXPECT_EQ(kept.level.text(), "2");
  EXPECT_EQ(kept.price, 0);
  EXPECT_EQ(kept.desc, "Sky charts");
  EXPECT_EQ(report.combat_skills.back().key, "Sky Duel");
  EXPECT_NE(build_text_summary(report).find("Aether Lore"), std::string::npos);
  // cs was never given the unknown skills, so the difference is their cost alone: 2 x 0 for
  // "Aether Lore", plus its adjustment, and nothing for "Sky Duel" at level 3.
  EXPECT_EQ(sub(sp_spent(*copy), sp_spent(*cs)).text(), "123456789012345678901234567890");

  // A language switch writes the character out and reads it back into the same state.
  auto other_language = test::fixture_config();
  other_language->lang = "fra";
  copy->set_config(other_language);
  // to_dict has finished before from_dict starts to change the same object, so the character can
  // be its own source.
  from_dict(*copy, to_dict(*copy));
  copy->set_config(test::fixture_config());
  EXPECT_EQ(document_text(to_dict(*copy)), text);
}

}  // namespace
}  // namespace rolk

namespace rolk {
namespace {

TEST_F(RulesRecordTest, ASkillAHouseRuleRemovedKeepsItsPrice) {
  auto cfg = test::fixture_config();
  // The removed skill borrows the prices of "Riding", which lets the report and the SP total price
  // a key that is absent from SKILLS.
  cfg->REMOVED_SKILLS.set("Aether Lore", *cfg->SKILLS.find("Riding"));  // 1 in Modern, 2 in Fantasy
  auto cs = CharacterState::create(cfg, {});
  Json doc = to_dict(*cs);
  doc["skill_levels"]["Aether Lore"] = 3;
  doc["skill_setting"] = "Fantasy";
  from_dict(*cs, doc);
  const CharacterReport report = character_report(*cs);
  ASSERT_EQ(report.skills.size(), 1u);
  EXPECT_TRUE(report.skills[0].kept);
  // The price follows the character's setting: 2 SP a level in "Fantasy", so level 3 costs 3 x 2 =
  // 6.
  EXPECT_EQ(report.skills[0].price, 2);
  EXPECT_EQ(sp_spent(*cs).text(), "6");
}

}  // namespace
}  // namespace rolk
