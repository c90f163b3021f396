/*
 * Checks how a template is read, previewed, applied to a character, saved and listed. The tests
 * compare whole characters by their document text, so a field that changes by accident shows up
 * even when no line names it. Most of them work on the small fixture configuration. The last one
 * installs the shipped language files instead, which is why the fixture class puts the small
 * configuration back after each test as well as before it.
 */
#include "model/character_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/config_loader.h"
#include "model/character_document.h"
#include "model_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Two characters count as equal when their documents have the same text, so this covers what a
// document stores and leaves out the undo history.
std::string text_of(const CharacterState& cs) { return document_text(to_dict(cs)); }

class CharacterTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_fixture_config(); }
  // The configuration is shared by the whole process: without this, a shipped language installed
  // by a test would still be in force for whatever test runs next.
  void TearDown() override { test::install_fixture_config(); }
};

// A template with one attribute the character has and one it has not, a weapon, a skill level
// and a mecha.
Json small_template() {
  // The body of 9 is there to be ignored: applying must leave the character's own stat alone.
  return parse_document(R"({
    "name": "Tpl", "body": "9",
    "skill_levels": {"Riding": 2},
    "attributes": [{"name": "Agility", "base_cost": 2, "level": "2"},
                   {"name": "Unknown Gift", "base_cost": 1, "level": "1"}],
    "weapons": [{"name": "Staff", "level": "1"}],
    "mechas": [{"name": "Walker", "mp_total": "30"}],
    "template": {"name": {"eng": "Tpl", "fra": "Modèle"}, "desc": {"eng": "A test"}}})");
}

TEST_F(CharacterTemplateTest, ApplyingAddsLevelsAndEntriesInOneUndoableStep) {
  auto cs = CharacterState::create(config(), {});
  cs->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "3"));
  (*cs->skill_levels.find("Riding"))->set("1");
  // Makes the setup the starting point, so that the undo count of 1 and the unsaved mark further
  // down come from the template alone.
  cs->reset_history();
  const std::string before = text_of(*cs);

  // Taken before the template is applied, because its figures are later held against the real cost
  // of the changed character.
  const CostChange preview = apply_preview(*cs, small_template());
  EXPECT_EQ(text_of(*cs), before) << "a preview changes nothing";

  apply_template(*cs, small_template());
  ASSERT_EQ(cs->attributes.size(), 2u);
  EXPECT_EQ(cs->attributes[0]->level->get(), "5");     // 3 + 2, not replaced
  EXPECT_EQ(cs->attributes[1]->name, "Unknown Gift");  // kept as any document keeps it
  ASSERT_EQ(cs->weapons.size(), 1u);
  ASSERT_EQ(cs->mechas.size(), 1u);
  // An added mecha must point back to the character that received it, not to one used while
  // reading the template.
  EXPECT_EQ(cs->mechas[0]->char_state(), cs);
  EXPECT_EQ((*cs->skill_levels.find("Riding"))->get(), "3");
  EXPECT_EQ(cs->body->get(), "1") << "stats stay the character's";
  EXPECT_TRUE(cs->unsaved());
  EXPECT_EQ(cp_budget(*cs).spent.text(), preview.after.text());
  EXPECT_NE(preview.before.text(), preview.after.text());

  EXPECT_EQ(cs->history->undo_count(), 1u);
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(text_of(*cs), before);
}

TEST_F(CharacterTemplateTest, ATemplateThatDoesNotFitChangesNothing) {
  auto cs = test::rich_character();
  const std::string before = text_of(*cs);
  // The attribute has a name but neither cost nor level, so the document is refused before
  // anything reaches the character.
  EXPECT_THROW(apply_template(*cs, parse_document(R"({"attributes": [{"name": "X"}]})")), DocumentError);
  EXPECT_THROW(read_template(config(), parse_document(R"({"template": {"name": {"eng": 3}}})")),
               DocumentError);
  EXPECT_EQ(text_of(*cs), before);
}

TEST_F(CharacterTemplateTest, SavedTemplateReadsBackWithItsNamesAndCost) {
  auto cs = test::rich_character();
  const Json doc = template_document(*cs, {{"eng", "Hero"}, {"fra", "H\xC3\xA9ros"}}, {{"eng", "Bold"}});
  const CharacterTemplate tpl = read_template(config(), parse_document(document_text(doc)));
  EXPECT_EQ(lang_text(tpl.name, "fra"), "H\xC3\xA9ros");
  EXPECT_EQ(lang_text(tpl.desc, "fra"), "Bold");  // English where the language has none
  EXPECT_EQ(tpl.cost.text(), cp_budget(*cs).spent.text());
  // The character part is an ordinary document: the template member comes last.
  EXPECT_EQ(doc.begin().key(), "name");
  EXPECT_EQ(std::prev(doc.end()).key(), "template");
}

// Every shipped template loads under each shipped language with every entry known to it.
TEST_F(CharacterTemplateTest, ShippedTemplatesLoadCleanlyInEveryShippedLanguage) {
  const fs::path data = ROLK_SOURCE_DATA_DIR;
  for (const char* lang : {"eng", "fra"}) {
    SCOPED_TRACE(lang);
    set_config(build_config_from_file(data / ("rolk2nd_config_" + std::string(lang) + ".toml"), lang));
    const auto cfg = config();
    // One set serves characters, mechas and weapons: it tells whether the language knows a name,
    // not whether the name stands in the right list.
    std::set<std::string> known;
    for (const auto* rows :
         {&cfg->ATTRIBUTES, &cfg->DEFECTS, &cfg->MECHA_ALL_ATTRIBUTES, &cfg->MECHA_ALL_DEFECTS}) {
      for (const CostedRow& row : *rows) known.insert(row.key);
    }
    for (const auto* rows : {&cfg->WEAPON_ADVANTAGES, &cfg->WEAPON_DEFECTS}) {
      for (const WeightedEntry& row : *rows) known.insert(row.key);
    }
    std::vector<std::string> errors;
    const auto templates = list_templates(config(), data / "templates", errors);
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A template added to or taken from the data directory needs this count changed too.
    ASSERT_EQ(templates.size(), 6u);
    for (const CharacterTemplate& tpl : templates) {
      SCOPED_TRACE(tpl.path.filename().string());
      EXPECT_FALSE(lang_text(tpl.name, lang).empty());
      EXPECT_NE(tpl.name.find(lang), tpl.name.end());
      EXPECT_NE(tpl.desc.find(lang), tpl.desc.end());
      ASSERT_TRUE(tpl.cost.ok()) << tpl.cost.error();
      // A new character for each template, so the budgets below measure what that template spends
      // and nothing left from the one before.
      auto cs = CharacterState::create(config(), {});
      from_dict(*cs, tpl.doc);
      EXPECT_FALSE(cp_budget(*cs).over());
      EXPECT_FALSE(sp_budget(*cs).over());
      auto check = [&](const std::string& key) { EXPECT_TRUE(known.count(key)) << key; };
      const auto check_weapons = [&](const WeaponRecords& weapons) {
        for (const WeaponRecordPtr& w : weapons) {
          for (const KeyLevel& k : w->advantages) check(k.key);
          for (const KeyLevel& k : w->defects) check(k.key);
        }
      };
      for (const auto* seq : {&cs->attributes, &cs->defects}) {
        for (const LevelledEntryPtr& e : *seq) check(e->name);
      }
      check_weapons(cs->weapons);
      for (const MechaStatePtr& m : cs->mechas) {
        for (const auto* seq : {&m->attributes, &m->defects}) {
          for (const LevelledEntryPtr& e : *seq) check(e->name);
        }
        check_weapons(m->weapons);
      }
      EXPECT_TRUE(std::find(cfg->SETTINGS.begin(), cfg->SETTINGS.end(), cs->skill_setting->get()) !=
                  cfg->SETTINGS.end());
      // Its skills are those of the language: none dropped on the way in.
      const Json& levels = tpl.doc["skill_levels"];
      for (const auto& [key, value] : levels.items()) EXPECT_NE(cs->skill_levels.find(key), nullptr) << key;
    }
  }
}

}  // namespace
}  // namespace rolk
