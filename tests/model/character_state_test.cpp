/*
 * Tests the editable character state: its starting values, when a write marks it unsaved and
 * notifies, how mechas report to their owner, and undo. The fixture creates a state whose callback
 * counts notifications, so tests can tell a silent change from an announced one. Writes go through
 * the variables, while list changes go through cs->history, which both applies and records them.
 * mark_clean sets the point that later detail texts are compared with.
 */
#include "model/character_state.h"

#include <gtest/gtest.h>

#include "common/int_or.h"
#include "model/character_document.h"
#include "model_fixture.h"

namespace rolk {
namespace {

class CharacterStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::install_fixture_config();
    // The callback refers to the fixture through this, so the state must not call it after the
    // fixture is gone.
    cs = CharacterState::create(config(), [this] { ++notified; });
  }
  int notified = 0;
  // Declared after the counter, so it is destroyed first and its callback cannot reach a counter
  // that no longer exists.
  std::shared_ptr<CharacterState> cs;
};

TEST_F(CharacterStateTest, NewCharacterHasTheStartingValues) {
  EXPECT_EQ(cs->char_name->get(), "New Character");
  EXPECT_EQ(cs->cp_total->get(), "20");
  EXPECT_EQ(cs->sp_total->get(), "20");
  for (const auto& var : {cs->body, cs->mind, cs->soul}) {
    EXPECT_EQ(var->get(), "1");
  }
  for (const auto& var : {cs->hp_mod, cs->ep_mod, cs->acv_mod, cs->dcv_mod, cs->sv_mod}) {
    EXPECT_EQ(var->get(), "0");
  }
  EXPECT_EQ(cs->stat_formula->get(), "Default");
  EXPECT_EQ(cs->attr_formula->get(), "Default");
  EXPECT_EQ(cs->skill_setting->get(), "Modern");
  EXPECT_EQ(cs->skill_levels.keys(), (std::vector<std::string>{"Driving", "Riding", "\xC3\x89lan"}));
  EXPECT_EQ(cs->combat_mods.keys(), (std::vector<std::string>{"Melee", "Dodge"}));
  for (const auto& [key, var] : cs->skill_levels) {
    // The second argument is unlike the expected 0, so a fallback result could not pass as a real
    // zero.
    EXPECT_EQ(int_or(var, -1), 0);
  }
  EXPECT_FALSE(cs->unsaved());
  EXPECT_EQ(notified, 0);

  // The skill maps keep the keys they were created with across a language switch.
  auto other = test::fixture_config();
  other->SKILLS = {};
  // Replaces the config for everyone, but only until the next test, whose SetUp installs the
  // fixture again.
  set_config(other);
  EXPECT_EQ(cs->skill_levels.size(), 3u);
}

// Ordinary variables mark the state unsaved on each write, even with the same text. The two detail
// texts are compared with the text saved at the last mark_clean, and an equal text neither sets
// the flag nor notifies.
TEST_F(CharacterStateTest, WritesMarkUnsavedExceptDetailsBackToTheSavedText) {
  cs->cp_total->set("20");  // the same text again still counts
  EXPECT_TRUE(cs->unsaved());
  EXPECT_EQ(notified, 1);
  (*cs->combat_descs.find("Melee"))->set("x");
  EXPECT_EQ(notified, 2);

  cs->mark_clean();
  EXPECT_FALSE(cs->unsaved());
  EXPECT_EQ(notified, 3);     // mark_clean refreshes too
  cs->char_details->set("");  // the saved text: no change
  cs->equip_notes->set("");
  EXPECT_FALSE(cs->unsaved());
  EXPECT_EQ(notified, 3);
  cs->char_details->set("Tall");
  EXPECT_TRUE(cs->unsaved());

  cs->mark_clean();
  cs->char_details->set("Tall and");
  // The comparison decides only whether to set the flag. It does not clear a flag that an earlier
  // write has set.
  cs->char_details->set("Tall");  // back to the saved text: the flag stays
  EXPECT_TRUE(cs->unsaved());
  cs->mark_clean();
  cs->equip_notes->set("Rope");
  EXPECT_TRUE(cs->unsaved());
}

TEST_F(CharacterStateTest, MechaChangesReachTheirCharacterOnly) {
  auto mecha = cs->new_mecha();
  EXPECT_EQ(mecha->char_state(), cs);
  EXPECT_EQ(mecha->name->get(), "New Mecha");
  EXPECT_EQ(mecha->mp_total->get(), "40");
  for (const auto& var : {mecha->name, mecha->mp_total, mecha->details}) {
    // Cleaning in each round makes every variable prove on its own that its change reaches the
    // character.
    cs->mark_clean();
    var->set("7");
    EXPECT_TRUE(cs->unsaved());
  }

  int own = 0;
  // A mecha built directly has its own callback and no owner, so has_owner() is false.
  MechaState loose([&own] { ++own; });
  loose.name->set("Solo");
  EXPECT_EQ(own, 1);
  EXPECT_FALSE(loose.has_owner());
}

TEST_F(CharacterStateTest, VariablesAndMechaOutlivingTheCharacterAreHarmless) {
  // Widgets may hold variables and mecha a little longer than the state lives.
  auto mecha = cs->new_mecha();
  cs->mechas.push_back(mecha);
  const auto name = cs->char_name;
  const auto level = (*cs->skill_levels.find("Driving"));
  // Drops the last strong reference to the state. The mecha held above does not keep it alive,
  // which is why char_state() gives null afterwards, and the watch on the name is gone, so later
  // writes notify nobody.
  cs.reset();
  name->set("after");
  level->set("3");
  mecha->name->set("after");
  EXPECT_EQ(mecha->char_state(), nullptr);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(name->watch_count(), 0u);
}

TEST_F(CharacterStateTest, UndoKeepsFiveHundredStepsNewestFirst) {
  for (int i = 0; i < 501; ++i) {
    // 501 inserts at the front, one more than the limit, leave A500 first. Undoing 500 of them
    // removes A500 down to A1.
    cs->history->insert(list_ptr(cs->attributes), 0,
                        std::make_shared<LevelledEntry>("A" + std::to_string(i), 1));
  }
  EXPECT_EQ(cs->history->size(), History::LIMIT);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(cs->attributes.front()->name, "A" + std::to_string(500 - i));
    ASSERT_TRUE(cs->undo());
  }
  ASSERT_EQ(cs->attributes.size(), 1u);  // A0's step was dropped, the oldest
  EXPECT_EQ(cs->attributes.front()->name, "A0");
  EXPECT_FALSE(cs->undo());
  EXPECT_EQ(notified, 0);  // undo notifies nobody: the caller shows the lists, then notifies
}

TEST_F(CharacterStateTest, UndoPutsDeletedRowsBackWhereTheyWere) {
  auto a = std::make_shared<LevelledEntry>("A", 1);
  auto b = std::make_shared<LevelledEntry>("B", 1);
  auto c = std::make_shared<LevelledEntry>("C", 1);
  // Assigned directly and so not recorded, which leaves the two deletions as the only steps to
  // undo.
  cs->defects = {a, b, c};
  // B goes from index 1, then A from index 0. Undo runs backwards: A returns at 0, then B at 1. In
  // the other order the indices would not fit.
  cs->history->erase(list_ptr(cs->defects), 1);
  cs->history->erase(list_ptr(cs->defects), 0);
  EXPECT_EQ(cs->defects, (LevelledEntries{c}));
  ASSERT_TRUE(cs->undo());
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(cs->defects, (LevelledEntries{a, b, c}));
}

TEST_F(CharacterStateTest, UndoBringsBackADeletedMechaWithItsRows) {
  auto mecha = cs->new_mecha();
  cs->history->insert(list_ptr(cs->mechas), 0, mecha);
  auto gun = std::make_shared<WeaponRecord>("Gun");
  // The mecha is passed along with its list because the list is a member of it and must not
  // outlive it while a step refers to it.
  cs->history->insert(list_ptr(mecha->weapons, mecha), 0, gun);
  gun->level->set("4");
  cs->history->erase(list_ptr(cs->mechas), 0);
  mecha.reset();  // the history keeps it
  ASSERT_TRUE(cs->undo());
  ASSERT_EQ(cs->mechas.size(), 1u);
  EXPECT_EQ(cs->mechas[0]->weapons, (WeaponRecords{gun}));
  // The step before the deletion was the level change from "1" to "4", so this undo restores the
  // level and leaves the weapon in the list.
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(gun->level->get(), "1");

  // Loading a document replaces everything the history could refer to.
  from_dict(*cs, Json::object());
  EXPECT_EQ(cs->history->size(), 0u);
  EXPECT_FALSE(cs->undo());
}

}  // namespace
}  // namespace rolk
