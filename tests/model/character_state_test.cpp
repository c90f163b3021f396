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
    cs = CharacterState::create([this] { ++notified; });
  }
  int notified = 0;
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
    EXPECT_EQ(int_or(var, -1), 0);
  }
  EXPECT_FALSE(cs->unsaved());
  EXPECT_EQ(notified, 0);

  // The skill maps keep the keys they were created with across a language switch.
  auto other = test::fixture_config();
  other->SKILLS = {};
  set_config(other);
  EXPECT_EQ(cs->skill_levels.size(), 3u);
}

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
    cs->mark_clean();
    var->set("7");
    EXPECT_TRUE(cs->unsaved());
  }

  int own = 0;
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
  cs.reset();
  name->set("after");
  level->set("3");
  mecha->name->set("after");
  EXPECT_EQ(mecha->char_state(), nullptr);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(name->watch_count(), 0u);
}

TEST_F(CharacterStateTest, UndoKeepsTheLastTwentyNewestFirst) {
  for (int i = 0; i < 21; ++i) {
    cs->push_undo(ListRef::of_character(ListKind::Attributes), 0,
                  std::make_shared<LevelledEntry>("A" + std::to_string(i), 1));
  }
  EXPECT_EQ(cs->undo_size(), 20u);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(cs->pop_undo());
    EXPECT_EQ(cs->attributes.front()->name, "A" + std::to_string(20 - i));
  }
  EXPECT_EQ(cs->attributes.size(), 20u);  // A0, the oldest, was dropped
  EXPECT_EQ(cs->attributes.back()->name, "A20");
  EXPECT_FALSE(cs->pop_undo());
  EXPECT_FALSE(cs->unsaved());  // undo itself marks nothing and notifies nobody
  EXPECT_EQ(notified, 0);
}

TEST_F(CharacterStateTest, UndoPutsRowsBackWhereTheyWere) {
  auto a = std::make_shared<LevelledEntry>("A", 1);
  auto b = std::make_shared<LevelledEntry>("B", 1);
  auto c = std::make_shared<LevelledEntry>("C", 1);
  cs->defects = {a, c};
  cs->push_undo(ListRef::of_character(ListKind::Defects), 1, b);
  cs->push_undo(ListRef::of_character(ListKind::Weapons), 7, std::make_shared<WeaponRecord>("W"));
  ASSERT_TRUE(cs->pop_undo());
  ASSERT_EQ(cs->weapons.size(), 1u);  // index past the end: appended
  ASSERT_TRUE(cs->pop_undo());
  EXPECT_EQ(cs->defects, (LevelledEntries{a, b, c}));

  EXPECT_THROW(cs->push_undo(ListRef::of_character(ListKind::Weapons), 0, a), std::invalid_argument);
  EXPECT_THROW(cs->push_undo(ListRef::of_character(ListKind::Attributes), 0, LevelledEntryPtr{}),
               std::invalid_argument);
}

TEST_F(CharacterStateTest, UndoDropsRowsOfMechaThatAreGone) {
  auto kept = cs->new_mecha();
  auto deleted = cs->new_mecha();
  cs->mechas = {kept, deleted};
  auto w = std::make_shared<WeaponRecord>("Kept gun");
  cs->push_undo(ListRef::of_character(ListKind::Attributes), 0, std::make_shared<LevelledEntry>("Mine", 1));
  cs->push_undo(ListRef::of_mecha(kept, ListKind::Weapons), 0, w);
  cs->push_undo(ListRef::of_mecha(deleted, ListKind::Attributes), 0,
                std::make_shared<LevelledEntry>("Lost", 1));

  cs->mechas.erase(cs->mechas.begin() + 1);  // deleted, though still alive here
  ASSERT_TRUE(cs->pop_undo());               // skips the lost row
  EXPECT_EQ(kept->weapons, (WeaponRecords{w}));
  EXPECT_TRUE(deleted->attributes.empty());
  ASSERT_TRUE(cs->pop_undo());
  EXPECT_EQ(cs->attributes.front()->name, "Mine");

  // Nothing but rows of vanished mecha: nothing to restore.
  cs->push_undo(ListRef::of_mecha(deleted, ListKind::Defects), 0, std::make_shared<LevelledEntry>("x", 1));
  deleted.reset();
  EXPECT_FALSE(cs->pop_undo());
  EXPECT_EQ(cs->undo_size(), 0u);

  // Loading a document replaces everything the stack could refer to.
  cs->push_undo(ListRef::of_character(ListKind::Attributes), 0, std::make_shared<LevelledEntry>("x", 1));
  from_dict(*cs, Json::object());
  EXPECT_EQ(cs->undo_size(), 0u);
}

}  // namespace
}  // namespace rolk
