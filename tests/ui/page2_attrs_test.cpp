/*
 * Tests the attribute, weapon and defect lists inside a whole CharacterTab, with the status line
 * as the common result: an edit in a list must reach the state, and from there the CP total and
 * the row labels. Records pushed straight into the state need rebuild_all_lists() and then
 * update_all() before the widgets show them. The last test repeats such edits after a language
 * switch, when the pages have been built anew.
 */
#include "ui/page2_attrs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "app/rolk_app.h"
#include "fake_dialogs.h"
#include "lists_test_support.h"
#include "ui/character_tab.h"
#include "ui/kit/entry.h"
#include "ui/levelled_list.h"
#include "ui/page1_core.h"
#include "ui/page3_defects.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

class PagesTest : public test::ListsTest {
 protected:
  // The base class sets up the language file first, since the tab reads it while it is built.
  void SetUp() override {
    test::ListsTest::SetUp();
    tab = std::make_unique<CharacterTab>(nullptr);
  }
  LevelledList* attrs() const { return tab->page2()->attr_list(); }
  WeaponList* weaps() const { return tab->page2()->weap_list(); }
  LevelledList* defs() const { return tab->page3()->def_list(); }
  std::string status() const { return tab->status_text().toStdString(); }

  test::ScopedFakeDialogs fake;
  std::unique_ptr<CharacterTab> tab;
};

TEST_F(PagesTest, EditsOnThePagesUpdateTheStatusLineAtOnce) {
  // The 6 CP are the three stats at their starting value, so each later figure is 6 plus what the
  // lists add.
  EXPECT_EQ(status(), "CP: 6/20 (OK)");
  attrs()->name_combo()->setCurrentIndex(0);  // Agility, 2 per level
  attrs()->new_level()->set("3");
  attrs()->add();
  EXPECT_EQ(status(), "CP: 12/20 (OK)");
  EXPECT_EQ(tab->tab_label_var->get(), "New Character •");

  tab->state->attributes[0]->level->set("8");
  // Agility at level 8 costs 16, and 6 + 16 = 22 goes over the budget of 20.
  EXPECT_EQ(status(), "CP: 22/20 (OVER)");
  EXPECT_EQ(attrs()->row_pool()[0].cost->text(), "16 CP");

  weaps()->add();  // Weapon 1 at level 1: 4 CP
  EXPECT_EQ(status(), "CP: 26/20 (OVER)");
  defs()->add();  // Fragile at level 1: 1 CP back
  EXPECT_EQ(status(), "CP: 25/20 (OVER)");
  EXPECT_EQ(defs()->row_pool()[0].cost->text(), "1 CP refund");
  tab->state->defects[0]->level->set("2");
  EXPECT_EQ(status(), "CP: 24/20 (OVER)");
  weaps()->pool()[0].gear_chk->click();
  // Gear removes the 4 CP for the weapon's level and its modifier is 0, so 24 falls to 20.
  // Spending exactly the budget still counts as OK.
  EXPECT_EQ(status(), "CP: 20/20 (OK)");
}

// Defects refund the same under each formula. The stats have a formula of their own, so their 6 CP
// stay in the sum as well.
TEST_F(PagesTest, AttributeFormulaRecostsAttributesAndWeaponsButNotDefects) {
  auto& st = *tab->state;
  st.attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "2"));
  st.weapons.push_back(std::make_shared<WeaponRecord>("Sword", "1"));
  st.defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2"));
  tab->rebuild_all_lists();
  tab->update_all();
  EXPECT_EQ(attrs()->row_pool()[0].cost->text(), "4 CP");
  EXPECT_EQ(weaps()->pool()[0].cost_label->text(), "4 CP");
  EXPECT_EQ(defs()->row_pool()[0].cost->text(), "2 CP refund");

  st.attr_formula->set("Double");
  EXPECT_EQ(attrs()->row_pool()[0].cost->text(), "8 CP");
  EXPECT_EQ(weaps()->pool()[0].cost_label->text(), "8 CP");
  EXPECT_EQ(defs()->row_pool()[0].cost->text(), "2 CP refund");
  EXPECT_EQ(status(), "CP: 20/20 (OK)");  // 6 + 8 + 8 - 2

  st.attr_formula->set("Broken");
  EXPECT_EQ(attrs()->row_pool()[0].cost->text(), "error CP");
  EXPECT_EQ(weaps()->pool()[0].cost_label->text(), "error CP");
  EXPECT_EQ(defs()->row_pool()[0].cost->text(), "2 CP refund");
  // The broken formula spoils only the shown costs; the level can still be changed and is stored.
  st.attributes[0]->level->set("3");  // still editable
  EXPECT_EQ(st.attributes[0]->level->get(), "3");
}

// The three lists share one undo history, so the steps come back in reverse order of deletion
// whichever list they belong to. The final comparison shows that the costs return along with the
// rows.
TEST_F(PagesTest, DeletedRowsComeBackInPlaceOnUndo) {
  auto& st = *tab->state;
  for (const char* key : {"Agility", "Toughness", "Armour"}) {
    st.attributes.push_back(std::make_shared<LevelledEntry>(key, 2));
  }
  for (const char* key : {"Fragile", "Phobia"}) {
    st.defects.push_back(std::make_shared<LevelledEntry>(key, 1));
  }
  for (const char* name : {"Sword", "Bow"}) {
    st.weapons.push_back(std::make_shared<WeaponRecord>(name));
  }
  st.weapons[0]->advantages = {{"Accurate", 1}};
  tab->rebuild_all_lists();
  tab->update_all();
  const std::string before = status();

  attrs()->row_pool()[0].del->click();
  defs()->row_pool()[1].del->click();
  weaps()->pool()[0].del_btn->click();
  EXPECT_NE(status(), before);
  // Toughness has moved up into the first slot, so finding Agility there again later proves that
  // undo restores the position and not just the entry.
  EXPECT_EQ(attrs()->row_pool()[0].name->text(), "Toughness");

  tab->undo();  // the weapon, deleted last
  EXPECT_EQ(weaps()->pool()[0].name_entry->text(), "Sword");
  EXPECT_EQ(st.weapons[0]->advantages, (KeyLevels{{"Accurate", 1}}));
  tab->undo();
  EXPECT_EQ(defs()->row_pool()[1].name->text(), "Phobia");
  tab->undo();
  EXPECT_EQ(attrs()->row_pool()[0].name->text(), "Agility");
  EXPECT_EQ(st.attributes[0]->name, "Agility");
  EXPECT_EQ(status(), before);
}

// Replaces the base SetUp instead of calling it, because two languages have to be installed before
// the start. They differ only in their label and in the default flag, which just "eng" keeps, so
// costs are the same before and after a switch.
class LanguageSwitchTest : public test::ListsTest {
 protected:
  void SetUp() override {
    install.install("eng", test::fixture("ui_lists_config.toml"));
    std::string other = test::with_replaced(test::fixture("ui_lists_config.toml"), "label = \"Listish\"",
                                            "label = \"Autre\"");
    install.install("fra", test::with_replaced(other, "default = true", "default = false"));
    install.start("eng");
  }
  test::ScopedFakeDialogs fake;
};

TEST_F(LanguageSwitchTest, PagesBuiltDuringASwitchStillReachTheTab) {
  ROLKApp app;
  CharacterTab* tab = app.active_tab();
  tab->state->weapons.push_back(std::make_shared<WeaponRecord>("Sword", "1"));
  tab->state->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "1"));
  tab->rebuild_all_lists();
  tab->update_all();
  // 6 for the stats, 4 for the sword and 2 for Agility.
  EXPECT_EQ(tab->status_text().toStdString(), "CP: 12/20 (OK)");

  app.switch_language("fra");
  ASSERT_TRUE(fake->asked.empty());
  // Fetched only after the switch, because a list pointer taken earlier would belong to the old
  // page. The tab itself remains, so `tab` can still be used.
  WeaponList* weaps = tab->page2()->weap_list();
  ASSERT_EQ(weaps->pool().size(), 1u);
  weaps->pool()[0].gear_chk->click();  // a gear weapon at modifier 0 costs nothing
  EXPECT_EQ(tab->status_text().toStdString(), "CP: 8/20 (OK)");
  // Set on the record rather than in a widget: the new page must have its own watch on it to move
  // the total from 8 to 11.
  tab->state->weapons[0]->modifier->set("3");
  EXPECT_EQ(tab->status_text().toStdString(), "CP: 11/20 (OK)");
  tab->state->attributes[0]->level->set("2");
  EXPECT_EQ(tab->status_text().toStdString(), "CP: 13/20 (OK)");
  tab->state->char_details->set("new\ntext");
  EXPECT_EQ(tab->page1()->details_box()->toPlainText(), "new\ntext");
}

}  // namespace
}  // namespace rolk
