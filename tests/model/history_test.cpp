/*
 * Checks the undo history of a character: which edits become steps, which merge, how steps are
 * named, and how the unsaved mark follows them. Edits reach the history in two ways: writes to
 * variables are recorded by themselves, while list changes go through the history's own calls.
 * Undo and redo walk the same steps in both directions, and a new edit after an undo drops the
 * steps ahead. The fixture replaces the clock, so merging by time is tested without waiting.
 */
#include "model/history.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/character_document.h"
#include "model/character_fields.h"
#include "model/character_state.h"
#include "model_fixture.h"

namespace rolk {
namespace {

using namespace std::chrono_literals;

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::install_fixture_config();
    cs = test::rich_character();
    cs->reset_history();  // as after a load
    // Time stands still unless a test moves it on, so writes to one field that follow each other
    // directly fall within the merging time.
    cs->history->set_clock([this] { return now; });
  }
  void undo_all() {
    // undo() returns false once no step is left, which ends the loop.
    while (cs->undo()) {
    }
  }
  void redo_all() {
    while (cs->redo()) {
    }
  }
  std::chrono::steady_clock::time_point now{};
  std::shared_ptr<CharacterState> cs;
};

struct Script {
  const char* name;
  std::function<void(CharacterState&)> run;
};

TEST_F(HistoryTest, EveryEditScriptUndoesToTheStartAndRedoesToTheEnd) {
  const Script scripts[] = {
      {"type a name", [](CharacterState& c) { c.char_name->set("Zo"), c.char_name->set("Zoë"); }},
      {"change a level", [](CharacterState& c) { c.attributes[0]->level->set("5"); }},
      {"add an attribute",
       [](CharacterState& c) {
         // Goes in between existing rows, so redo has to restore the position as well as the row.
         c.history->insert(list_ptr(c.attributes), 1, std::make_shared<LevelledEntry>("Flight", 4, "2"));
       }},
      {"move a weapon", [](CharacterState& c) { c.history->move(list_ptr(c.weapons), 0, 1); }},
      {"delete a defect", [](CharacterState& c) { c.history->erase(list_ptr(c.defects), 0); }},
      {"choose a formula", [](CharacterState& c) { c.attr_formula->set("Default"); }},
      {"tick gear", [](CharacterState& c) { c.weapons[0]->gear->set(!c.weapons[0]->gear->get()); }},
      {"choose a cost", [](CharacterState& c) { c.history->set_base_cost(c.attributes[1], 5); }},
      {"tick an advantage",
       [](CharacterState& c) {
         const WeaponRecordPtr& w = c.weapons[0];
         // Copies, because the two lists are changed in place and do not report it themselves. The
         // call below hands over these earlier contents for undo to restore; references would hand
         // over the new ones.
         const KeyLevels adv = w->advantages;
         const KeyLevels def = w->defects;
         w->advantages.push_back({"Accurate", 2});
         w->defects.clear();
         c.history->record_key_levels(w, adv, def);
       }},
      {"skill setting and level",
       [](CharacterState& c) {
         c.skill_setting->set("Fantasy");
         (*c.skill_levels.find("Driving"))->set("3");
       }},
      {"new mecha", [](CharacterState& c) { c.history->insert(list_ptr(c.mechas), 2, c.new_mecha()); }},
      {"delete mecha", [](CharacterState& c) { c.history->erase(list_ptr(c.mechas), 0); }},
      {"edit inside a mecha",
       [](CharacterState& c) {
         const MechaStatePtr m = c.mechas[0];
         m->name->set("Hound");
         // A list inside a mecha is passed together with the mecha that owns it.
         c.history->erase(list_ptr(m->attributes, m), 0);
         c.history->insert(list_ptr(m->weapons, m), 0, std::make_shared<WeaponRecord>("Rail"));
         m->weapons[0]->level->set("3");
       }},
      {"edit a row after bringing it back",
       [](CharacterState& c) {
         // The row that comes back must still be recorded when edited. The edit also drops the
         // redo of the first deletion, which leaves two steps: the description and the second
         // deletion.
         c.history->erase(list_ptr(c.attributes), 0);
         c.undo();
         c.attributes[0]->desc->set("Thicker skin");
         c.history->erase(list_ptr(c.attributes), 0);
       }},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    // Gives each script a fresh character and an empty history, so the steps of one cannot reach
    // into the next.
    SetUp();
    const Json before = to_dict(*cs);
    script.run(*cs);
    const Json after = to_dict(*cs);
    // Without this a script that changes nothing would pass the other checks.
    EXPECT_NE(after, before);
    undo_all();
    EXPECT_EQ(to_dict(*cs), before);
    redo_all();
    EXPECT_EQ(to_dict(*cs), after);
  }
}

TEST_F(HistoryTest, TypingInOneFieldMergesUntilAPauseOrLeavingTheField) {
  const auto& desc = cs->attributes[0]->desc;
  desc->set("a");
  // The pause is measured from the last write, not the first: "abc" comes 1500 ms after "a" and
  // still joins its step.
  now += 600ms;
  desc->set("ab");
  now += 900ms;
  desc->set("abc");  // each keystroke within a second of the last one
  now += 1500ms;
  desc->set("abcd");  // after a pause
  cs->history->break_merge();
  desc->set("abcde");  // after leaving the field
  cs->char_name->set("N");
  desc->set("abcdef");  // after another field
  // The steps are "abc", "abcd", "abcde", the name and "abcdef".
  EXPECT_EQ(cs->history->size(), 5u);
  // "abcde" appears twice because the second undo takes back the name and leaves the description
  // alone.
  const std::vector<std::string> expected = {"abcde", "abcde", "abcd", "abc", "Thick skin"};
  for (const std::string& text : expected) {
    ASSERT_TRUE(cs->undo());
    EXPECT_EQ(desc->get(), text);
  }
  // Text typed and taken back again leaves no step.
  const std::string name = cs->char_name->get();
  cs->char_name->set("X");
  // The two writes merge into a step that ends where it began, so it is removed. The five redo
  // steps are gone all the same, because typing "X" was a new edit.
  cs->char_name->set(name);
  EXPECT_FALSE(cs->redo());
  EXPECT_EQ(cs->history->undo_count(), 0u);
}

TEST_F(HistoryTest, ANewEditAfterAnUndoClearsTheRedoSteps) {
  const std::string mind = cs->mind->get();
  cs->body->set("2");
  cs->mind->set("5");
  ASSERT_TRUE(cs->undo());
  EXPECT_TRUE(cs->history->can_redo());
  cs->soul->set("9");
  EXPECT_FALSE(cs->history->can_redo());
  EXPECT_FALSE(cs->redo());
  EXPECT_EQ(cs->mind->get(), mind);
}

TEST_F(HistoryTest, TheUnsavedMarkFollowsUndoAndRedoAroundTheSavedState) {
  cs->body->set("2");
  cs->mark_clean();
  // If this write merged with the one before, a single undo would jump from 3 past the saved 2,
  // and the saved state could not be reached.
  cs->body->set("3");  // within the pause, yet not merged into the saved state
  EXPECT_TRUE(cs->unsaved());
  ASSERT_TRUE(cs->undo());
  EXPECT_FALSE(cs->unsaved());
  ASSERT_TRUE(cs->redo());
  EXPECT_TRUE(cs->unsaved());
  ASSERT_TRUE(cs->undo());
  ASSERT_TRUE(cs->undo());
  EXPECT_TRUE(cs->unsaved());  // before the saved state
  ASSERT_TRUE(cs->redo());
  EXPECT_FALSE(cs->unsaved());
  // A new edit there makes the saved state unreachable by redo.
  ASSERT_TRUE(cs->undo());
  // This edit replaces the redo step that led to the saved body of 2. The undo that follows
  // returns to the state before it, which was not the saved one, so the mark stays.
  cs->mind->set("2");
  ASSERT_TRUE(cs->undo());
  EXPECT_TRUE(cs->unsaved());
}

TEST_F(HistoryTest, StepsAreNamedAfterWhatTheyDid) {
  // The interface names fields in the language in force; here a field goes by its document key.
  cs->history->name_field = [c = cs.get()](const ObservableBase& var) {
    // Finds the character's own fields by their variable; a field of a row is not among them and
    // gives null. The lambda holds a plain pointer because the character owns the history that
    // stores it, and a shared one would keep both alive.
    const CharacterField* f = character_field_of(*c, var);
    return f != nullptr ? std::string(f->key) : std::string("a row's field");
  };
  cs->history->erase(list_ptr(cs->attributes), 0);
  EXPECT_EQ(cs->history->undo_label(), "delete 'Tough'");
  // This is the row that moved up when 'Tough' was deleted.
  cs->attributes[0]->level->set("2");
  EXPECT_EQ(cs->history->undo_label(), "change 'a row's field'");
  cs->char_name->set("Kim");
  EXPECT_EQ(cs->history->undo_label(), "change 'name'");
  EXPECT_EQ(cs->history->redo_label(), "");
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(cs->history->redo_label(), "change 'name'");
  EXPECT_EQ(cs->history->last_place().var, cs->char_name.get());
  ASSERT_TRUE(cs->undo());
  ASSERT_TRUE(cs->undo());
  // The first of these two undos takes back the level, the second the deletion. The place then
  // names the list and the row that came back, so that an interface can show it.
  EXPECT_EQ(cs->history->last_place().list, &cs->attributes);
  EXPECT_EQ(cs->history->last_place().row, 0u);
}

TEST_F(HistoryTest, WritesMadeByAWatchJoinTheWriteThatCausedThem) {
  const std::string body = cs->body->get();
  const std::string mind = cs->mind->get();
  const WatchId id = cs->body->watch([this] { cs->mind->set(cs->body->get()); });
  cs->body->set("3");
  // The watch is removed before the undo, so the old mind value checked below must come from the
  // history and not from the watch copying body again.
  cs->body->unwatch(id);
  EXPECT_EQ(cs->history->size(), 1u);
  ASSERT_TRUE(cs->undo());
  EXPECT_EQ(cs->mind->get(), mind);
  EXPECT_EQ(cs->body->get(), body);
}

}  // namespace
}  // namespace rolk
