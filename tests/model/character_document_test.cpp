#include "model/character_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/int_or.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "model/mecha_document.h"
#include "model_fixture.h"

namespace rolk {
namespace {

std::string read_fixture(const std::string& name) {
  // Binary mode stops line endings from being translated on Windows, which would break the
  // byte-for-byte comparison.
  std::ifstream in(std::string(ROLK_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string text_of(const CharacterState& cs) { return document_text(to_dict(cs)); }

class CharacterDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_fixture_config(); }
};

TEST_F(CharacterDocumentTest, RichCharacterMatchesTheGoldenDocument) {
  const auto cs = test::rich_character();
  // The whole text is compared, so a change in member order, spacing or number format fails here
  // as well as a wrong value.
  EXPECT_EQ(text_of(*cs), read_fixture("model_character_golden.json"));
}

TEST_F(CharacterDocumentTest, RoundTripGivesBackEveryValue) {
  const auto original = test::rich_character();
  const std::string text = text_of(*original);
  int notified = 0;
  auto copy = CharacterState::create(config(), [&notified] { ++notified; });
  from_dict(*copy, parse_document(text));
  EXPECT_EQ(text_of(*copy), text);
  EXPECT_GT(notified, 0);

  // The mecha read back belong to the character that read them.
  ASSERT_EQ(copy->mechas.size(), 2u);
  EXPECT_EQ(copy->mechas[0]->char_state(), copy);
  EXPECT_EQ(copy->mechas[0]->details->get(), "Fast");

  // A new character survives the trip too.
  auto blank = CharacterState::create(config(), {});
  auto target = CharacterState::create(config(), {});
  target->body->set("9");
  from_dict(*target, to_dict(*blank));
  EXPECT_EQ(text_of(*target), text_of(*blank));
}

TEST_F(CharacterDocumentTest, OldDocumentWithBareKeysNumbersAndMissingMembers) {
  auto cs = CharacterState::create(config(), {});
  (*cs->skill_levels.find("Riding"))->set("4");
  cs->weapons.push_back(std::make_shared<WeaponRecord>("Old"));
  from_dict(*cs, parse_document(R"({
    "name": "Veteran", "body": 5, "sp_total": 12.5, "unknown member": [1, 2],
    "skill_levels": {"Driving": 2, "Flying": 9},
    "attributes": [{"name": "Tough", "base_cost": 2, "level": 3, "modifier": -1}],
    "weapons": [{"name": "Axe", "advantages": ["Devastating", ["Accurate", 2], ["Heavy"]]}]
  })"));
  EXPECT_EQ(cs->char_name->get(), "Veteran");
  EXPECT_EQ(cs->cp_total->get(), "30");
  EXPECT_EQ(cs->body->get(), "5");
  EXPECT_EQ(cs->mind->get(), "4");
  EXPECT_EQ(cs->soul->get(), "4");
  EXPECT_EQ(cs->sp_total->get(), "12.5");
  EXPECT_EQ(cs->hp_mod->get(), "0");
  EXPECT_EQ(cs->stat_formula->get(), "Default");
  EXPECT_EQ(cs->skill_setting->get(), "Modern");
  EXPECT_EQ((*cs->skill_levels.find("Driving"))->get(), "2");
  EXPECT_EQ((*cs->skill_levels.find("Riding"))->get(), "4");  // merged, not reset

  ASSERT_EQ(cs->attributes.size(), 1u);
  EXPECT_EQ(cs->attributes[0]->level->get(), "3");
  EXPECT_EQ(cs->attributes[0]->modifier->get(), "-1");
  EXPECT_EQ(cs->attributes[0]->desc->get(), "");
  ASSERT_EQ(cs->weapons.size(), 1u);
  const auto& axe = *cs->weapons[0];
  EXPECT_EQ(axe.level->get(), "1");
  EXPECT_EQ(axe.modifier->get(), "0");
  EXPECT_FALSE(axe.gear->get());
  EXPECT_EQ(axe.advantages, (KeyLevels{{"Devastating", 1}, {"Accurate", 2}, {"Heavy", std::nullopt}}));
  EXPECT_TRUE(cs->defects.empty());
  EXPECT_TRUE(cs->mechas.empty());

  // Saved again: pairs everywhere, the unknown skill kept with its level.
  const Json saved = to_dict(*cs);
  EXPECT_EQ(saved["weapons"][0]["advantages"].dump(), R"([["Devastating",1],["Accurate",2],["Heavy",1]])");
  EXPECT_EQ(saved["skill_levels"]["Flying"], 9);
}

TEST_F(CharacterDocumentTest, RefusedDocumentsLeaveTheCharacterAsItWas) {
  struct Row {
    const char* document;
    const char* message;
  };
  // Several rows put the fault after entries that are fine, such as the third attribute or the
  // second mecha, so a loader that applied entries as it read them would leave traces. The path in
  // each message counts from 0, and nested members add their own part, as in
  // "mechas[1].attributes[0]".
  const Row rows[] = {
      {R"([1, 2])", "The document is not a JSON object"},
      {R"({"body": true})", "body must be a string or a number"},
      {R"({"name": null})", "name must be a string or a number"},
      {R"({"attributes": [{"name": "A", "base_cost": 1}, {"name": "B", "base_cost": 1},
                          {"name": "C", "base_cost": "2"}]})",
       "attributes[2]: base_cost must be a whole number"},
      {R"({"defects": [{"base_cost": 1}]})", "defects[0]: name is missing"},
      {R"({"defects": [{"name": "X", "base_cost": 1.5}]})", "defects[0]: base_cost must be a whole number"},
      {R"({"attributes": [{"name": "X"}]})", "attributes[0]: base_cost is missing"},
      {R"({"attributes": {"name": "X"}})", "attributes must be an array"},
      {R"({"weapons": [7]})", "weapons[0] must be an object"},
      {R"({"weapons": [{"gear": "yes"}]})", "weapons[0]: gear must be true or false"},
      {R"({"weapons": [{"advantages": [["Heavy", 1], 5]}]})",
       "weapons[0].advantages[1] must be a key or a [key, level] pair"},
      {R"({"weapons": [{"defects": [["Slow", "2"]]}]})",
       "weapons[0].defects[0] must have a whole-number level"},
      {R"({"skill_levels": {"Driving": true}})", "skill_levels: \"Driving\" must be a number or a string"},
      {R"({"combat_descs": {"Melee": false}})", "combat_descs: \"Melee\" must be a string or a number"},
      {R"({"skill_mods": []})", "skill_mods must be an object"},
      {R"({"mechas": [{"name": "Fine"}, {"attributes": [{"name": "X", "level": 2}]}]})",
       "mechas[1].attributes[0]: base_cost is missing"},
      {R"({"mechas": [{"weapons": [{"advantages": "Heavy"}]}]})",
       "mechas[0].weapons[0]: advantages must be an array"},
      {R"({"mechas": {}})", "mechas must be an array"},
  };
  auto cs = test::rich_character();
  int notified = 0;
  // Replaces the callback after the character has been filled, so that only later notifications
  // reach the counter.
  cs->notify = [&notified] { ++notified; };
  cs->mark_clean();
  // Starts the count again in case marking the character clean has notified.
  notified = 0;
  cs->reset_history();
  // Leaves exactly one step in the history, so a refused load that cleared it or added to it would
  // be noticed.
  cs->history->insert(list_ptr(cs->attributes), 0, std::make_shared<LevelledEntry>("x", 1));
  const std::string before = text_of(*cs);
  // Holding the pointer lets the loop detect a mecha that was swapped for an equal copy, which the
  // text comparison could not show.
  const auto first_mecha = cs->mechas[0];
  for (const Row& row : rows) {
    SCOPED_TRACE(row.document);
    try {
      from_dict(*cs, parse_document(row.document));
      ADD_FAILURE() << "accepted";
    } catch (const DocumentError& e) {
      // The full message is compared here, not just its start, since it must lead the user to the
      // faulty member.
      EXPECT_STREQ(e.what(), row.message);
    }
    EXPECT_EQ(text_of(*cs), before);
    EXPECT_EQ(cs->mechas[0], first_mecha);
    EXPECT_EQ(cs->history->size(), 1u);
    EXPECT_FALSE(cs->unsaved());
    EXPECT_EQ(notified, 0);
  }
}

TEST_F(CharacterDocumentTest, SkillValuesGoIntoTheirVariablesAsTheFileWritesThem) {
  const struct {
    const char* json;
    const char* text;
    const char* value;  // what the variable reads, 0 without a whole number
  } rows[] = {
      {"3", "3", "3"},
      {R"("3")", "3", "3"},
      {R"("2.7")", "2.7", "2"},
      {"2.0", "2.0", "2"},
      {"-1.5", "-1.5", "-1"},
      {R"("abc")", "abc", "0"},
      {"18446744073709551616", "18446744073709551616", "18446744073709551616"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    auto cs = CharacterState::create(config(), {});
    from_dict(*cs, parse_document(std::string(R"({"skill_levels": {"Driving": )") + row.json +
                                  R"(}, "combat_mods": {"Dodge": )" + row.json + "}}"));
    for (const IntVarPtr& var : {*cs->skill_levels.find("Driving"), *cs->combat_mods.find("Dodge")}) {
      EXPECT_EQ(var->get(), row.text);
      EXPECT_EQ(int_value_or(var).text(), row.value);
    }
  }
  // Saved again, a value beyond 64 bits is written as its digits and reads back the same.
  auto cs = CharacterState::create(config(), {});
  (*cs->skill_levels.find("Driving"))->set("-99999999999999999999");
  const Json saved = to_dict(*cs);
  EXPECT_EQ(saved["skill_levels"]["Driving"], "-99999999999999999999");
  auto copy = CharacterState::create(config(), {});
  from_dict(*copy, saved);
  EXPECT_EQ((*copy->skill_levels.find("Driving"))->get(), "-99999999999999999999");
}

TEST_F(CharacterDocumentTest, NumbersBeyond64BitsKeepTheirExactDigits) {
  const Json doc = parse_document(R"({"body": 18446744073709551616, "mind": -9223372036854775809,
    "soul": 18446744073709551615, "cp_total": 1.5e3, "sp_total": 123456789012345678901234567890})");
  auto cs = CharacterState::create(config(), {});
  from_dict(*cs, doc);
  EXPECT_EQ(cs->body->get(), "18446744073709551616");
  EXPECT_EQ(cs->mind->get(), "-9223372036854775809");
  EXPECT_EQ(cs->soul->get(), "18446744073709551615");
  EXPECT_EQ(cs->cp_total->get(), "1500.0");  // a fraction stays a floating-point number
  EXPECT_EQ(cs->sp_total->get(), "123456789012345678901234567890");
  EXPECT_NE(document_text(to_dict(*cs)).find(R"("body": "18446744073709551616")"), std::string::npos);
}

// A cost per level and a weapon advantage's level are whole numbers of any size, costed exactly
// and written back as the text a number past 64 bits is kept as.
TEST_F(CharacterDocumentTest, CostsAndPairLevelsPast64BitsLoadAndCostExactly) {
  const std::string big = "123456789012345678901234567890";
  auto cs = CharacterState::create(config(), {});
  from_dict(*cs, parse_document(R"({"attributes": [{"name": "Tough", "base_cost": )" + big +
                                R"(, "level": 2}], "weapons": [{"name": "W", "advantages": [["Accurate", )" +
                                big + R"(]], "defects": [["Slow", -)" + big + "]]}]}"));
  ASSERT_EQ(cs->attributes.size(), 1u);
  EXPECT_EQ(cs->attributes[0]->base_cost.text(), big);
  EXPECT_EQ(entry_cost(*config(), *cs->attributes[0], "Default").text(), "246913578024691357802469135780");
  const auto [adv, def] = weapon_weights(*config(), cs->weapons[0]->advantages, cs->weapons[0]->defects);
  EXPECT_EQ(adv.text(), big);
  EXPECT_EQ(def.text(), "-" + big);

  const std::string text = text_of(*cs);
  EXPECT_NE(text.find(R"("base_cost": ")" + big + "\""), std::string::npos);
  auto copy = CharacterState::create(config(), {});
  from_dict(*copy, parse_document(text));
  EXPECT_EQ(text_of(*copy), text);

  // Texts that hold numbers within 64 bits, and numbers past the size formulas allow (kept as text
  // by a save), are not costs.
  for (const std::string& cost : {std::string(R"("2")"), "\"1" + std::string(40000, '0') + "\""}) {
    try {
      from_dict(*cs, parse_document(R"({"attributes": [{"name": "X", "base_cost": )" + cost + "}]}"));
      ADD_FAILURE() << cost.substr(0, 10);
    } catch (const DocumentError& e) {
      EXPECT_NE(std::string(e.what()).find("attributes[0]: base_cost must be a whole number"),
                std::string::npos)
          << std::string(e.what()).substr(0, 200);
    }
  }
  EXPECT_EQ(cs->attributes[0]->base_cost.text(), big);  // a failed load leaves the character
}

TEST_F(CharacterDocumentTest, ParsingAndWritingFailuresAreDocumentErrors) {
  EXPECT_THROW(parse_document("\xEF\xBB\xBF{}"), DocumentError);
  EXPECT_THROW(parse_document("{\"name\": "), DocumentError);
  EXPECT_EQ(parse_document("{}"), Json::object());

  auto cs = CharacterState::create(config(), {});
  (*cs->combat_mods.find("Dodge"))->set("");
  try {
    to_dict(*cs);
    ADD_FAILURE() << "a skill adjustment without a whole number was saved";
  } catch (const DocumentError& e) {
    EXPECT_STREQ(e.what(), "combat_mods: the value of \"Dodge\" is not a whole number (\"\")");
  }
  (*cs->combat_mods.find("Dodge"))->set("2.9");  // the integer variable reads it truncated
  EXPECT_EQ(to_dict(*cs)["combat_mods"]["Dodge"], 2);

  cs->char_name->set("bad \xFF byte");
  EXPECT_THROW(document_text(to_dict(*cs)), DocumentError);
}

TEST_F(CharacterDocumentTest, StandaloneMechaDocumentKeepsEverythingOfTheMecha) {
  const auto owner = test::rich_character();
  const auto& wolf = *owner->mechas[0];
  const Json doc = standalone_mecha_document(wolf, *owner);

  std::vector<std::string> members;
  for (const auto& [key, value] : doc.items()) {
    members.push_back(key);
  }
  const Json blank = to_dict(*CharacterState::create(config(), {}));
  std::vector<std::string> expected;
  for (const auto& [key, value] : blank.items()) {
    expected.push_back(key);
  }
  expected.push_back("mp_total");
  expected.push_back("details");
  EXPECT_EQ(members, expected);
  EXPECT_EQ(doc["name"], "Iron Wolf");
  EXPECT_EQ(doc["cp_total"], "50");
  EXPECT_EQ(doc["skill_setting"], "Fantasy");
  EXPECT_EQ(doc["body"], "1");
  EXPECT_EQ(doc["skill_levels"]["Driving"], 0);
  EXPECT_EQ(doc["mechas"], Json::array());
  EXPECT_EQ(doc["weapons"], to_dict(wolf)["weapons"]);

  // Imported as a mecha: everything comes back.
  auto importer = CharacterState::create(config(), {});
  auto imported = importer->new_mecha();
  from_dict(*imported, parse_document(document_text(doc)));
  EXPECT_EQ(to_dict(*imported), to_dict(wolf));

  // Read as a character: named like the mecha, its entries and its MP total as CP.
  auto as_character = CharacterState::create(config(), {});
  from_dict(*as_character, doc);
  EXPECT_EQ(as_character->char_name->get(), "Iron Wolf");
  EXPECT_EQ(as_character->cp_total->get(), "50");
  EXPECT_EQ(to_dict(*as_character)["attributes"], doc["attributes"]);

  // Documents written before mp_total was added: the MP total is taken from cp_total.
  Json old = doc;
  old.erase("mp_total");
  old.erase("details");
  from_dict(*imported, old);
  EXPECT_EQ(imported->mp_total->get(), "50");
  EXPECT_EQ(imported->details->get(), "");
  from_dict(*imported, Json::object());
  EXPECT_EQ(imported->mp_total->get(), "40");
  EXPECT_EQ(imported->name->get(), "New Mecha");
  EXPECT_THROW(from_dict(*imported, Json::array()), DocumentError);
}

}  // namespace
}  // namespace rolk
