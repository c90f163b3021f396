/*
 * Exercises the weapon editor: its add form with a staging panel for advantages and defects, the
 * pooled rows with a panel each, and the labels that sum up cost, damage and ticked items. Records
 * live in the character's weapon vector; tests change them through widgets or directly, and call
 * rebuild() after touching the vector itself. A value edit updates one row, notifies, then reports
 * the change, which marks the character and notifies again. In these tests a weapon costs 4 per
 * level plus its modifier, before advantages and defects.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config_loader.h"
#include "lists_test_support.h"
#include "ui/adv_def_panel.h"
#include "ui/kit/entry.h"
#include "ui/kit/qt_text.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

// Holds the character and a notification counter; the list is made by each test, so weapons can be
// added before or after it.
class WeaponListTest : public test::ListsTest {
 protected:
  // The state is created by a member initializer, before the test language is installed, so it has
  // to be given the installed configuration here.
  void SetUp() override {
    test::ListsTest::SetUp();
    state->set_config(config());  // costed under the lists' configuration, installed just now
  }
  CharacterStatePtr state = CharacterState::create(config(), [this] { ++notified; });
  int notified = 0;

  // Wires the list to the character through callbacks. Both read the state at the moment of the
  // call: a formula set later counts at the next costing, and a test may replace state->notify
  // after the list is made. The list is shown because isVisible() needs visible ancestors.
  std::unique_ptr<WeaponList> make_list() {
    WeaponListOptions opt;
    CharacterState* st = state.get();
    opt.attr_formula_cb = [st] { return st->attr_formula->get(); };
    opt.notify_cb = [st] {
      if (st->notify) {
        st->notify();
      }
    };
    opt.state = state;
    auto list = std::make_unique<WeaponList>(nullptr, state->weapons, std::move(opt));
    list->show();
    return list;
  }
  // Appends to the vector without marking the character or touching a list, so a list that already
  // exists must be rebuilt before it shows the weapon.
  WeaponRecordPtr weapon(const std::string& name, const std::string& level = "1",
                         const std::string& mod = "0") {
    auto w = std::make_shared<WeaponRecord>(name, level, mod);
    state->weapons.push_back(w);
    return w;
  }
};

TEST_F(WeaponListTest, AddTakesTheFormAsTypedAndNamesUnnamedWeapons) {
  auto list = make_list();
  weapon("Sword");
  weapon("Bow");
  list->rebuild();
  list->new_level()->set("x2");  // kept as typed
  list->new_modifier()->set("1");
  list->new_desc()->set("heavy");
  list->toggle_staging();
  list->findChild<QCheckBox*>("adv_Accurate")->click();
  list->findChild<QPushButton*>("addWeaponButton")->click();

  ASSERT_EQ(state->weapons.size(), 3u);
  const WeaponRecord& added = *state->weapons[2];
  // The name was left empty, so the default is the new count: two weapons exist, this is the
  // third.
  EXPECT_EQ(added.name->get(), "Weapon 3");
  EXPECT_EQ(added.level->get(), "x2");
  EXPECT_EQ(added.modifier->get(), "1");
  EXPECT_EQ(added.desc->get(), "heavy");
  EXPECT_EQ(added.advantages, (KeyLevels{{"Accurate", 1}}));
  EXPECT_TRUE(state->unsaved());
  // The form is empty again, its panel closed.
  EXPECT_EQ(list->new_level()->get(), "1");
  EXPECT_EQ(list->new_desc()->get(), "");
  EXPECT_TRUE(list->staging_advantages().empty());
  EXPECT_FALSE(list->staging_panel()->isVisible());
  EXPECT_EQ(list->staging_toggle()->text(), "▶ Adv/Def");
  // Accurate is ticked, yet at level 0 the figure is just the modifier 1.
  EXPECT_EQ(list->pool()[2].cost_label->text(), "1 CP");  // level "x2" counts as 0
  EXPECT_EQ(list->pool()[2].dmg_label->text(), "Dmg: 0");

  // After a deletion the next default name may repeat an existing one.
  list->delete_row(0);
  // Two weapons remain after the deletion, so the count gives 3 again although \"Weapon 3\" is
  // still there.
  list->add();
  EXPECT_EQ(state->weapons.back()->name->get(), "Weapon 3");
}

// The label sums weights by sign: Spreading gives +2 and Slow -1, kept apart rather than netted.
// Names are added only while the panel is closed, as the open panel shows them itself.
TEST_F(WeaponListTest, StagingLabelFollowsEachTick) {
  auto list = make_list();
  list->toggle_staging();
  EXPECT_EQ(list->staging_toggle()->text(), "▼ Adv/Def");
  list->findChild<QCheckBox*>("adv_Spreading")->click();
  EXPECT_EQ(list->staging_toggle()->text(), "▼ Adv/Def  [+2]");
  list->findChild<QCheckBox*>("def_Slow")->click();
  EXPECT_EQ(list->staging_toggle()->text(), "▼ Adv/Def  [+2, -1]");
  list->toggle_staging();
  EXPECT_EQ(list->staging_toggle()->text(), "▶ Adv/Def  Spreading, Slow  [+2, -1]");
  EXPECT_FALSE(state->unsaved());  // nothing is bought until the weapon is added
}

// The panels offer and weigh what the character is costed under, whatever configuration is in
// force for the window (the shipped one here, with other weapon advantages).
TEST_F(WeaponListTest, PanelsGoByTheCharactersConfiguration) {
  set_config(
      build_config_from_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml", "eng"));
  // Guards the premise: were both configurations the same object, the checks below could not tell
  // which one the panels use.
  ASSERT_NE(config(), state->config());
  auto list = make_list();
  weapon("Sword");
  list->rebuild();
  list->toggle_staging();
  list->toggle_row(0);
  // The add form and the row build their panels separately, so the same checks run on both.
  for (QWidget* panel : {list->staging_panel(), list->pool()[0].panel}) {
    EXPECT_EQ(panel->findChild<QCheckBox*>("adv_Piercing Strike"), nullptr);
    auto* spreading = panel->findChild<QCheckBox*>("adv_Spreading");
    ASSERT_NE(spreading, nullptr);
    spreading->click();
  }
  EXPECT_EQ(list->staging_toggle()->text(), "▼ Adv/Def  [+2]");
  EXPECT_EQ(list->pool()[0].toggle->text(), "▼ Adv/Def  [+2]");
}

// Checks the label function directly, without a list. Each item counts its weight times its level:
// Devastating at 2 gives +2, a bare key counts as level 1, and an unknown key at level 3 gives -3.
// Spreading and Accurate together make 2 + 1 = 3.
TEST_F(WeaponListTest, ToggleLabels) {
  struct Case {
    const char* name;
    KeyLevels adv;
    KeyLevels def;
    const char* closed;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}, "▶ Adv/Def"},
      {"one advantage at level 2", {{"Devastating", 2}}, {}, "▶ Adv/Def  Devastating  [+2]"},
      {"bare key", {{"Accurate", std::nullopt}}, {}, "▶ Adv/Def  Accurate  [+1]"},
      {"unknown key weighs 1", {}, {{"Mystery", 3}}, "▶ Adv/Def  Mystery  [-3]"},
      {"both, stored order",
       {{"Spreading", 1}, {"Accurate", 1}},
       {{"Slow", 1}},
       "▶ Adv/Def  Spreading, Accurate, Slow  [+3, -1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(adv_def_toggle_label(*config(), c.adv, c.def, false), QString::fromUtf8(c.closed));
  }
  // The same input with the panel open keeps the sum and drops the names.
  EXPECT_EQ(adv_def_toggle_label(*config(), {{"Devastating", 2}}, {}, true), "▼ Adv/Def  [+2]");
}

TEST_F(WeaponListTest, PanelLevelsAreClampedToTheItemsRange) {
  auto w = weapon("Axe");
  auto list = make_list();
  list->rebuild();
  list->toggle_row(0);
  // These pointers are used to the end of the test, so nothing in between may rebuild the list,
  // which would empty the panel.
  auto* devastating = list->findChild<QCheckBox*>("adv_Devastating");
  auto* level = list->findChild<IntSpinBox*>("advLv_Devastating");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->lower(), 1);
  EXPECT_EQ(level->upper(), 3);
  EXPECT_EQ(list->findChild<IntSpinBox*>("advLv_Spreading")->upper(), 20);
  EXPECT_EQ(list->findChild<IntSpinBox*>("advLv_Accurate"), nullptr);  // not levelled

  // Unticked, a level change stores nothing and notifies nobody.
  notified = 0;
  test::type_into(level, "2");
  EXPECT_TRUE(w->advantages.empty());
  EXPECT_EQ(notified, 0);

  // Ticking stores the level already waiting in the box, the 2 typed while the item was unticked.
  devastating->click();
  EXPECT_EQ(w->advantages, (KeyLevels{{"Devastating", 2}}));
  EXPECT_TRUE(state->unsaved());
  struct Case {
    const char* typed;
    std::int64_t stored;
  };
  // Out of range goes to the nearer bound, 7 to 3 and 0 to 1, and text that is no number goes to
  // 1. The last case leaves level 3, on which the cost below rests: 4 + 3 = 7.
  for (const Case& c : {Case{"7", 3}, Case{"0", 1}, Case{"x", 1}, Case{"3", 3}}) {
    SCOPED_TRACE(c.typed);
    test::type_into(level, c.typed);
    EXPECT_EQ(w->advantages, (KeyLevels{{"Devastating", c.stored}}));
  }
  // The row follows: Devastating 3 adds 3 to the cost and 12 to the damage.
  EXPECT_EQ(list->pool()[0].cost_label->text(), "7 CP");
  EXPECT_EQ(list->pool()[0].toggle->text(), "▼ Adv/Def  [+3]");
  devastating->click();
  EXPECT_TRUE(w->advantages.empty());
}

// A key stored without a level is left as it is by opening the panel; only touching an item
// rewrites that item.
TEST_F(WeaponListTest, ABareKeyShowsTickedAtLevelOneAndBecomesAPairWhenTouched) {
  auto w = weapon("Rifle");
  w->advantages = {{"Spreading", std::nullopt}, {"Accurate", std::nullopt}};
  auto list = make_list();
  list->rebuild();
  list->toggle_row(0);
  EXPECT_TRUE(list->findChild<QCheckBox*>("adv_Spreading")->isChecked());
  EXPECT_TRUE(list->findChild<QCheckBox*>("adv_Accurate")->isChecked());
  EXPECT_EQ(list->findChild<IntSpinBox*>("advLv_Spreading")->variable()->get(), "1");

  list->findChild<IntSpinBox*>("advLv_Spreading")->stepBy(1);
  // The changed item is stored anew at the end of the list, so Spreading now follows Accurate,
  // which is still bare.
  EXPECT_EQ(w->advantages, (KeyLevels{{"Accurate", std::nullopt}, {"Spreading", 2}}));
  auto* accurate = list->findChild<QCheckBox*>("adv_Accurate");
  accurate->click();
  accurate->click();
  // Unticking removed Accurate and ticking appended it with an explicit level 1, so the order is
  // reversed once more.
  EXPECT_EQ(w->advantages, (KeyLevels{{"Spreading", 2}, {"Accurate", 1}}));
}

TEST_F(WeaponListTest, GearCostsItsModifierAndMayGoDownToLevelZero) {
  auto w = weapon("Knife", "2", "3");
  auto list = make_list();
  list->rebuild();
  const auto& slot = list->pool()[0];
  // 4 x 2 + 3 = 11. As gear the level no longer counts and just the modifier 3 is left.
  EXPECT_EQ(slot.cost_label->text(), "11 CP");
  EXPECT_EQ(slot.lv_sb->lower(), 1);

  notified = 0;
  slot.gear_chk->click();
  EXPECT_TRUE(w->gear->get());
  EXPECT_EQ(slot.cost_label->text(), "3 CP");
  EXPECT_EQ(slot.lv_sb->lower(), 0);
  EXPECT_TRUE(state->unsaved());  // ticking Gear is a change like any other
  EXPECT_EQ(notified, 2);
  slot.gear_chk->click();
  EXPECT_EQ(slot.lv_sb->lower(), 1);
  EXPECT_EQ(slot.cost_label->text(), "11 CP");

  // The add form: the bound follows the tick box, also when the form is reset.
  list->new_gear()->set(true);
  EXPECT_EQ(list->new_level_box()->lower(), 0);
  list->add();
  // The reset unticks Gear, so the form's bound returns to 1 while the row just added keeps its
  // own bound of 0.
  EXPECT_EQ(list->new_level_box()->lower(), 1);
  EXPECT_EQ(list->pool()[1].lv_sb->lower(), 0);
}

TEST_F(WeaponListTest, ValueEditsUpdateOneRowAndReportInOrder) {
  auto w = weapon("Spear", "1");
  auto list = make_list();
  list->rebuild();
  std::vector<bool> unsaved_at_notify;
  // Stores whether the character was already marked at each call, which shows the order: the row's
  // update first, the change report second.
  state->notify = [&] { unsaved_at_notify.push_back(state->unsaved()); };
  w->level->set("2");
  EXPECT_EQ(list->pool()[0].cost_label->text(), "8 CP");
  EXPECT_EQ(list->pool()[0].dmg_label->text(), "Dmg: 30");
  EXPECT_EQ(unsaved_at_notify, (std::vector<bool>{false, true}));

  unsaved_at_notify.clear();
  w->name->set("Pike");
  w->desc->set("long");
  // Name and description do not affect the cost, so each edit notifies once, for the report alone.
  EXPECT_EQ(unsaved_at_notify.size(), 2u);

  // The formula is read when costing; only the cost label follows a formula change.
  state->attr_formula->set("Double");
  list->notify_formula_change();
  // The level is 2, so the plain 8 doubles to 16. The list does not have to be rebuilt for this.
  EXPECT_EQ(list->pool()[0].cost_label->text(), "16 CP");
  state->attr_formula->set("Broken");
  list->notify_formula_change();
  EXPECT_EQ(list->pool()[0].cost_label->text(), "error CP");
  EXPECT_EQ(list->pool()[0].dmg_label->text(), "Dmg: 30");
}

TEST_F(WeaponListTest, EveryRebuildClosesThePanels) {
  for (const char* name : {"A", "B", "C"}) {
    weapon(name);
  }
  auto list = make_list();
  list->rebuild();
  list->toggle_row(1);
  ASSERT_TRUE(list->pool()[1].panel->isVisible());
  EXPECT_NE(list->pool()[1].panel->findChild<QCheckBox*>("adv_Accurate"), nullptr);
  list->toggle_row(1);  // closing keeps the contents until the next opening
  EXPECT_FALSE(list->pool()[1].panel->isVisible());
  list->toggle_row(1);

  // A move goes through a rebuild, which closes and empties the panel of slot 1. Otherwise the
  // open panel would stay with the slot while another weapon moves into it.
  list->move_row(0, +1);
  EXPECT_FALSE(list->pool()[1].panel_open);
  EXPECT_FALSE(list->pool()[1].panel->isVisible());
  EXPECT_EQ(list->pool()[1].panel->findChild<QCheckBox*>("adv_Accurate"), nullptr);
  EXPECT_EQ(state->weapons[1]->name->get(), "A");

  list->toggle_row(2);
  // Two weapons are left, so slot 2 stays in the pool unused. Closing it keeps a later weapon from
  // appearing there with an open panel.
  list->delete_row(2);  // the slot that hides is closed too
  EXPECT_FALSE(list->pool()[2].panel_open);
}

TEST_F(WeaponListTest, MovesStopAtTheEndsAndDeletedWeaponsCanBeRestored) {
  for (const char* name : {"A", "B", "C"}) {
    weapon(name);
  }
  // Gives B something that shows in its toggle label, so the last check proves that undo restored
  // the advantages as well.
  state->weapons[1]->advantages = {{"Accurate", 1}};
  auto list = make_list();
  list->rebuild();
  list->pool()[0].up_btn->click();
  list->pool()[2].dn_btn->click();
  EXPECT_FALSE(state->unsaved());
  // A move past either end is no change at all: no mark and no notification.
  EXPECT_EQ(notified, 0);

  const auto b = state->weapons[1];
  list->pool()[1].del_btn->click();
  ASSERT_EQ(state->weapons.size(), 2u);
  ASSERT_TRUE(state->undo());
  list->rebuild();
  EXPECT_EQ(state->weapons[1], b);
  EXPECT_EQ(list->pool()[1].name_entry->text(), "B");
  EXPECT_EQ(list->pool()[1].toggle->text(), "▶ Adv/Def  Accurate  [+1]");
}

TEST_F(WeaponListTest, SlotsArePooledAndTheRecordsKeepOneSetOfWatches) {
  for (int i = 0; i < 5; ++i) {
    weapon("W" + std::to_string(i));
  }
  auto list = make_list();
  list->rebuild();
  std::vector<QFrame*> rows;
  for (const auto& slot : list->pool()) {
    rows.push_back(slot.row);
  }
  // The baseline is taken after the first rebuild. Comparing with it later shows that rebuilding
  // replaces watches instead of adding to them, without fixing how many a row needs.
  const auto level_watches = state->weapons[4]->level->watch_count();

  auto kept = std::vector<WeaponRecordPtr>(state->weapons.begin() + 2, state->weapons.end());
  state->weapons.resize(2);
  list->rebuild();
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list->pool()[i].row->isVisible(), i < 2) << i;
  }
  state->weapons.insert(state->weapons.end(), kept.begin(), kept.end());
  list->rebuild();
  // The second rebuild finds the same records in the same slots, a case where watches could pile
  // up unnoticed.
  list->rebuild();
  ASSERT_EQ(list->pool().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list->pool()[i].row, rows[i]) << i;
    EXPECT_TRUE(rows[i]->isVisible()) << i;
  }
  EXPECT_EQ(state->weapons[4]->level->watch_count(), level_watches);

  // The records in `kept` outlive the list, so any watch remaining on them would point at a
  // destroyed editor.
  list.reset();
  for (const auto& w : kept) {
    EXPECT_EQ(w->level->watch_count(), 0u);
    EXPECT_EQ(w->name->watch_count(), 0u);
    EXPECT_EQ(w->gear->watch_count(), 0u);
  }
}

// The list also works on a bare vector. With no character to mark, the change report goes straight
// to notify_cb, so an edit still notifies twice: one call from the add and two from the edit make
// 3.
TEST_F(WeaponListTest, WithoutAStateTheChangeReportIsTheNotification) {
  // Declared before the list so that it is destroyed after it.
  WeaponRecords weapons;
  int calls = 0;
  WeaponListOptions opt;
  opt.notify_cb = [&calls] { ++calls; };
  // Replaces the \"CP\" after the figure; a new weapon at level 1 costs 4.
  opt.cost_unit = [] { return QString("MP"); };
  WeaponList list(nullptr, weapons, std::move(opt));
  list.add();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(list.pool()[0].cost_label->text(), "4 MP");
  weapons[0]->level->set("2");
  EXPECT_EQ(calls, 3);  // the row's update, then the change report
  list.delete_row(0);   // no character: simply gone, nothing recorded
  EXPECT_TRUE(weapons.empty());
}

}  // namespace
}  // namespace rolk
