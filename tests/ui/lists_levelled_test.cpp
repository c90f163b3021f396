/*
 * Exercises the list editor for entries bought by level (attributes and defects) through its
 * widgets and through the character's own vectors. Tests either use the add form or push entries
 * straight into the state and call rebuild(), which lays the row slots over the vector. From then
 * on an edit to an entry's variable re-costs its row, calls the state's notify and marks the
 * character unsaved. The expected figures come from cost per level times level plus modifier,
 * unless a formula changes that.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lists_test_support.h"
#include "ui/kit/entry.h"
#include "ui/levelled_list.h"

namespace rolk {
namespace {

// Each test gets a fresh character and a notification counter. The list is made by the test
// itself, so entries can be placed in the state before or after the editor exists.
class LevelledListTest : public test::ListsTest {
 protected:
  // The state is built by a member initializer, which runs before SetUp installs the test
  // language. The second set_config is therefore needed: without it the character would keep
  // whatever configuration was current at construction.
  void SetUp() override {
    test::ListsTest::SetUp();
    state->set_config(config());  // costed under the lists' configuration, installed just now
  }
  CharacterStatePtr state = CharacterState::create(config(), [this] { ++notified; });
  int notified = 0;

  // Fills in the attribute names only when the caller gave none, so a test can pass its own name
  // list and still edit state->attributes. The list has no parent and belongs to the returned
  // pointer.
  std::unique_ptr<LevelledList> attributes(LevelledListOptions opt = {}) {
    if (opt.name_list.empty()) {
      opt.name_list = config()->ATTRIBUTES;
    }
    return std::make_unique<LevelledList>(nullptr, state, state->attributes, std::move(opt));
  }
  // `base` is the cost per level and `level` is text, as the form holds it. Entries made here are
  // pushed by hand, which neither marks the character nor updates a list, hence the rebuild()
  // calls.
  static LevelledEntryPtr entry(const std::string& key, std::int64_t base, const std::string& level = "1") {
    return std::make_shared<LevelledEntry>(key, base, level);
  }
};

TEST_F(LevelledListTest, ChoosingTheSeparatorChoosesTheFirstCostedEntry) {
  LevelledListOptions opt;
  opt.name_list = config()->MECHA_ALL_ATTRIBUTES;
  auto list = attributes(std::move(opt));
  const auto& names = config()->MECHA_ALL_ATTRIBUTES;
  // The position in the name list doubles as the combo box index below, so the two must keep the
  // same order, separators included.
  const auto sep =
      std::find_if(names.begin(), names.end(), [](const CostedRow& r) { return r.is_separator(); });
  ASSERT_NE(sep, names.end());
  list->name_combo()->setCurrentIndex(static_cast<int>(sep - names.begin()) + 1);  // a mecha-only entry
  EXPECT_EQ(list->new_name(), "Thrusters");
  // The selection was moved past the separator first. Had it still been at 0, landing on 0 here
  // would not show that the separator redirects.
  list->name_combo()->setCurrentIndex(static_cast<int>(sep - names.begin()));
  EXPECT_EQ(list->name_combo()->currentIndex(), 0);
  EXPECT_EQ(list->new_name(), "Agility");
  list->add();
  ASSERT_EQ(state->attributes.size(), 1u);
  EXPECT_EQ(state->attributes[0]->name, "Agility");
}

TEST_F(LevelledListTest, AListStartingWithASeparatorAddsNothingUntilAnEntryIsChosen) {
  LevelledListOptions opt;
  // A row without costs is a separator. It stands at index 0, so it is what the combo box starts
  // on, and no selection change has happened that could redirect it.
  opt.name_list = {{"── Mecha Only ──", std::nullopt}, {"Thrusters", std::vector<std::int64_t>{1}}};
  auto list = attributes(std::move(opt));
  list->findChild<QPushButton*>("addButton")->click();
  EXPECT_TRUE(state->attributes.empty());
  // An add that does nothing must not mark the character as changed either.
  EXPECT_FALSE(state->unsaved());
  list->name_combo()->setCurrentIndex(1);
  list->add();
  EXPECT_EQ(state->attributes.size(), 1u);
}

TEST_F(LevelledListTest, SeveralCostsOfferTheirChoiceInTheAddPanelAndInTheRow) {
  auto list = attributes();
  // isVisible() is true only if the ancestors are shown too, so the visibility checks need the
  // list on screen.
  list->show();
  EXPECT_FALSE(list->new_cost_combo()->isVisible());  // Agility has one cost
  list->name_combo()->setCurrentIndex(1);             // Armour: 2 or 4 per level
  ASSERT_TRUE(list->new_cost_combo()->isVisible());
  ASSERT_EQ(list->new_cost_combo()->count(), 2);
  EXPECT_EQ(list->new_cost_combo()->currentText(), "2");
  // Index 1 is the cost 4, so the row below must read 4 x 3 = 12.
  list->new_cost_combo()->setCurrentIndex(1);
  list->new_level()->set("3");
  list->new_desc()->set("plates");
  list->add();

  ASSERT_EQ(state->attributes.size(), 1u);
  const LevelledEntry& armour = *state->attributes[0];
  EXPECT_EQ(armour.base_cost.text(), "4");
  EXPECT_EQ(armour.level->get(), "3");
  EXPECT_EQ(armour.desc->get(), "plates");
  EXPECT_EQ(list->new_level()->get(), "1");  // the form is reset, the choice stays
  EXPECT_EQ(list->new_desc()->get(), "");
  EXPECT_EQ(list->new_name(), "Armour");
  const auto& row = list->row_pool()[0];
  EXPECT_EQ(row.name->text(), "Armour Plating");
  EXPECT_EQ(row.cost->text(), "12 CP");
  ASSERT_TRUE(row.line3->isVisible());
  EXPECT_EQ(row.cost_choice_label->text(), "Cost/Lv CP:");
  EXPECT_EQ(list->findChild<QLabel*>("newCostLabel")->text(), "Cost/Lv:");  // beside "Name:" and "Level:"
  EXPECT_EQ(row.cost_choice->currentText(), "4");

  // Another cost in the row re-costs it at once, refreshes the totals and marks the character.
  state->mark_clean();
  notified = 0;
  // setCurrentIndex() alone does not emit activated(), which Qt keeps for choices made by the
  // user. The test emits it by hand to stand for the click. The cost falls to 2 x 3 = 6, with one
  // notification for the cost and one for the change report.
  row.cost_choice->setCurrentIndex(0);
  emit row.cost_choice->activated(0);
  EXPECT_EQ(armour.base_cost.text(), "2");
  EXPECT_EQ(row.cost->text(), "6 CP");
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(state->unsaved());
}

// A stored cost of 7 is not among the offered 2 and 4, so it is appended as a third, marked choice
// at index 2. The character keeps what it paid until another cost is picked.
TEST_F(LevelledListTest, ACostNoLongerOfferedShowsAsItselfMarked) {
  state->attributes.push_back(entry("Armour", 7, "1"));  // offers 2 or 4 per level now
  auto list = attributes();
  list->rebuild();
  list->show();
  const auto& row = list->row_pool()[0];
  ASSERT_TRUE(row.line3->isVisible());
  ASSERT_EQ(row.cost_choice->count(), 3);
  EXPECT_EQ(row.cost_choice->currentText(), QString("7") + OLDER_RULES_MARK);
  // Choosing it again keeps the cost; a cost offered now replaces it.
  emit row.cost_choice->activated(2);
  EXPECT_EQ(state->attributes[0]->base_cost.text(), "7");
  row.cost_choice->setCurrentIndex(1);
  emit row.cost_choice->activated(1);
  EXPECT_EQ(state->attributes[0]->base_cost.text(), "4");
}

// Two keys share one display text, so the text alone cannot tell them apart. The test pins which
// key wins: the later one, even though the index chosen is that of the earlier.
TEST_F(LevelledListTest, ALaterEntryWithTheSameDisplayNameIsTheOneChosen) {
  auto list = attributes();
  list->name_combo()->setCurrentIndex(2);  // "Toughness", shared with Grit further down
  EXPECT_EQ(list->new_name(), "Grit");
}

TEST_F(LevelledListTest, LevelEditRecostsTheRowThenReportsTheChange) {
  state->attributes.push_back(entry("Agility", 2, "2"));
  auto list = attributes();
  list->rebuild();
  const auto& row = list->row_pool()[0];
  EXPECT_EQ(row.cost->text(), "4 CP");

  // The cost update notifies first, the change report (which marks the character) second.
  std::vector<bool> unsaved_at_notify;
  // Replaces the fixture's counter for the rest of the test. Recording unsaved() at each call,
  // rather than counting, is what reveals the order of the two notifications.
  state->notify = [&] { unsaved_at_notify.push_back(state->unsaved()); };
  state->attributes[0]->level->set("5");
  EXPECT_EQ(row.cost->text(), "10 CP");
  // The pushed entry left the character unmarked, so false is the state before the report and true
  // the state after it. Swapping the two steps would give true twice.
  EXPECT_EQ(unsaved_at_notify, (std::vector<bool>{false, true}));

  struct Case {
    const char* level;
    const char* modifier;
    const char* cost;
  };
  // 3 levels at 2 less 2 make 4. A level that is no whole number (\"abc\", empty, \"2.5\") counts
  // as 0, which leaves just the modifier: 1, 0 and 0.
  const Case cases[] = {{"3", "-2", "4 CP"}, {"abc", "1", "1 CP"}, {"", "0", "0 CP"}, {"2.5", "0", "0 CP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " / " + c.modifier);
    state->attributes[0]->level->set(c.level);
    state->attributes[0]->modifier->set(c.modifier);
    EXPECT_EQ(row.cost->text(), c.cost);
  }
  // A description edit only reports the change.
  unsaved_at_notify.clear();
  state->attributes[0]->desc->set("quick");
  EXPECT_EQ(unsaved_at_notify.size(), 1u);
}

// An entry whose key the configuration lacks is still listed and costed from its stored figure, 5
// x 2 = 10, but there are no alternative costs to offer.
TEST_F(LevelledListTest, UnknownKeysShowTheirKeyAndNoCostChoice) {
  state->attributes.push_back(entry("Mystery", 5, "2"));
  state->attributes.push_back(entry("Armour", 4, "1"));
  auto list = attributes();
  list->show();
  list->rebuild();
  const auto& pool = list->row_pool();
  EXPECT_EQ(pool[0].name->text(), "Mystery");
  EXPECT_EQ(pool[0].cost->text(), "10 CP");
  EXPECT_EQ(pool[0].line3, nullptr);  // made only for a row that needs it
  EXPECT_TRUE(pool[1].line3->isVisible());

  // Moving re-points the slots: the cost choice follows its entry.
  pool[0].down->click();
  EXPECT_EQ(state->attributes[0]->name, "Armour");
  EXPECT_TRUE(pool[0].line3->isVisible());
  // The slot that held Armour already has a third line. It is hidden for Mystery, not removed, so
  // here the pointer is set, unlike in the slot checked for null above.
  EXPECT_FALSE(pool[1].line3->isVisible());
}

TEST_F(LevelledListTest, DefectsAreCostedByDefaultWhateverTheFormula) {
  state->attributes.push_back(entry("Agility", 2, "2"));
  state->defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2"));
  auto attrs = attributes();
  LevelledListOptions opt;
  opt.name_list = config()->DEFECTS;
  opt.cost_label = "CP refund";
  // Makes the cost plain multiplication, so the attribute formula does not reach this list: 1 x 2
  // stays 2 while the attribute's 2 x 2 doubles to 8.
  opt.linear = true;
  LevelledList defs(nullptr, state, state->defects, std::move(opt));
  state->attr_formula->set("Double");
  attrs->rebuild();
  defs.rebuild();
  EXPECT_EQ(attrs->row_pool()[0].cost->text(), "8 CP");
  EXPECT_EQ(defs.row_pool()[0].cost->text(), "2 CP refund");

  // A formula that fails shows in place of the figure; the row stays editable.
  state->attr_formula->set("Broken");
  attrs->rebuild();
  EXPECT_EQ(attrs->row_pool()[0].cost->text(), "error CP");
  state->attributes[0]->level->set("3");
  EXPECT_EQ(attrs->row_pool()[0].cost->text(), "error CP");
  state->attr_formula->set("Default");
  // The level already is \"3\" and no rebuild() follows, so these two writes alone must replace
  // the error by 2 x 3 = 6.
  state->attributes[0]->level->set("3");
  EXPECT_EQ(attrs->row_pool()[0].cost->text(), "6 CP");
}

TEST_F(LevelledListTest, RowSlotsArePooledAndReusedInPlace) {
  for (int i = 0; i < 5; ++i) {
    state->attributes.push_back(entry("Agility", 2, std::to_string(i + 1)));
  }
  auto list = attributes();
  list->show();
  list->rebuild();
  std::vector<QFrame*> rows;
  std::vector<IntSpinBox*> levels;
  for (const auto& slot : list->row_pool()) {
    rows.push_back(slot.row);
    levels.push_back(slot.level);
  }
  // Holds entries 2 to 4 while the vector is cut down, so the same objects can be put back
  // afterwards.
  auto kept = std::vector<LevelledEntryPtr>(state->attributes.begin() + 2, state->attributes.end());
  state->attributes.resize(2);
  list->rebuild();
  // Shrinking hides slots instead of destroying them: five remain and the last three are
  // invisible.
  ASSERT_EQ(list->row_pool().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list->row_pool()[i].row->isVisible(), i < 2) << i;
  }

  state->attributes.insert(state->attributes.end(), kept.begin(), kept.end());
  list->rebuild();
  ASSERT_EQ(list->row_pool().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list->row_pool()[i].row, rows[i]);
    EXPECT_EQ(list->row_pool()[i].level, levels[i]);
    EXPECT_TRUE(rows[i]->isVisible());
    // The widgets are the same as before, so each must have been bound again to the entry now at
    // its position.
    EXPECT_EQ(levels[i]->variable(), state->attributes[i]->level);
  }
  // Each entry is watched by one row only: an edit notifies once for the cost, once for the mark.
  notified = 0;
  // If the rebuilds had stacked watches on the entry, this one edit would notify more than twice.
  state->attributes[4]->level->set("7");
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(list->row_pool()[4].cost->text(), "14 CP");
}

TEST_F(LevelledListTest, DeleteGoesToTheHistoryAndMovesStopAtTheEnds) {
  for (const char* key : {"Agility", "Toughness", "Grit"}) {
    state->attributes.push_back(entry(key, 1));
  }
  auto list = attributes();
  list->rebuild();
  // Kept to compare identity: undo must bring back this very object, not an equal copy.
  const auto first = state->attributes[0];

  list->row_pool()[0].up->click();  // the first row cannot go up
  list->row_pool()[2].down->click();
  EXPECT_FALSE(state->unsaved());
  EXPECT_EQ(state->attributes[0], first);

  list->row_pool()[0].del->click();
  ASSERT_EQ(state->attributes.size(), 2u);
  EXPECT_TRUE(state->unsaved());
  EXPECT_EQ(state->history->size(), 1u);
  ASSERT_TRUE(state->undo());
  // The test refreshes the rows itself, since undo() acts on the state.
  list->rebuild();
  EXPECT_EQ(state->attributes[0], first);
  EXPECT_EQ(list->row_pool()[0].name->text(), "Agility");

  list->row_pool()[0].down->click();
  EXPECT_EQ(state->attributes[1], first);
  // The entry moved to row 1, so it is that row's button that brings it back.
  list->row_pool()[1].up->click();
  EXPECT_EQ(state->attributes[0], first);
}

TEST_F(LevelledListTest, DestroyingTheEditorRemovesItsWatches) {
  state->attributes.push_back(entry("Agility", 2));
  state->attributes.push_back(entry("Toughness", 1));
  // Keeps the entry reachable for the checks after the list is gone.
  const auto deleted = state->attributes[1];
  {
    // The inner scope destroys the list before the counts are read. A watch left on a surviving
    // entry would call into a destroyed editor at the next edit or undo.
    auto list = attributes();
    list->rebuild();
    list->row_pool()[1].del->click();  // waits in the undo stack with its old watch
    EXPECT_GT(deleted->level->watch_count(), 0u);
  }
  for (const auto& e : {state->attributes[0], deleted}) {
    EXPECT_EQ(e->level->watch_count(), 0u);
    EXPECT_EQ(e->modifier->watch_count(), 0u);
    EXPECT_EQ(e->desc->watch_count(), 0u);
  }
}

}  // namespace
}  // namespace rolk
