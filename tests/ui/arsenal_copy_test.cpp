/*
 * Drives the arsenal window through a whole ROLKApp, with real language files on disk and scripted
 * answers in place of dialogs. The fixture installs the languages first, then each test builds the
 * app, opens the arsenal and fills it from the starter file or by quick add. The tests then copy a
 * weapon to the active tab's character or switch language, and compare the widgets, the status
 * line and the underlying records. Widgets are found by object names that end in the weapon's
 * zero-based index.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/rolk_app.h"
#include "arsenal/ui/arsenal_add_form.h"
#include "arsenal/ui/arsenal_window.h"
#include "common/int_or.h"
#include "fake_dialogs.h"
#include "model/rules.h"
#include "ui/character_tab.h"
#include "ui/kit/entry.h"
#include "ui/kit/int_spinbox.h"
#include "ui/page2_attrs.h"
#include "ui/weapon_list.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

std::string shipped(const std::string& name) { return read_file(fs::path(ROLK_SOURCE_DATA_DIR) / name); }

// The real program's setting: the shipped language files and the starter arsenal.
class ArsenalCopyTest : public ::testing::Test {
 protected:
  // Runs before the test body, so both languages are in place by the time a test constructs its
  // ROLKApp; French has to be there for the later switch.
  void SetUp() override {
    install.install("eng", shipped("rolk2nd_config_eng.toml"));
    install.install("fra", shipped("rolk2nd_config_fra.toml"));
    install.start("eng");
  }
  ArsenalWindow* open(ROLKApp& app) {
    app.open_arsenal();
    return app.arsenal();
  }
  void load_starter(ArsenalWindow* win) {
    // The answer must be set before the click: mouseClick delivers press and release before it
    // returns, so the load handler asks for its path during that call.
    fake->file_answers = {
        QString::fromStdString((fs::path(ROLK_SOURCE_DATA_DIR) / "ROLK2nd_Native_Arsenal.json").string())};
    QTest::mouseClick(win->findChild<QPushButton*>("arsLoad"), Qt::LeftButton);
  }
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(ArsenalCopyTest, CopiedStarterWeaponIsTheCharactersLastRowAtItsFormula) {
  ROLKApp app;
  CharacterTab* tab = app.active_tab();
  CharacterState& cs = *tab->state;
  cs.attr_formula->set("Rising");
  cs.char_name->set("Ann");
  // A weapon already in the list makes the copy's position testable: it must land at index 1,
  // after the Dagger.
  cs.weapons.push_back(std::make_shared<WeaponRecord>("Dagger"));
  tab->page2()->rebuild_weap_rows();
  // Clears the marks left by the setup edits, so the unsaved state and the dot on the tab label
  // checked below can only come from the copy.
  cs.mark_clean();

  ArsenalWindow* win = open(app);
  load_starter(win);
  ASSERT_EQ(win->weapons().size(), 17u);
  EXPECT_EQ(win->status_text(), "Loaded 17 weapon(s).");
  EXPECT_EQ(win->findChild<Entry*>("arsName3")->text(), "Rail Rifle");

  QTest::mouseClick(win->findChild<QPushButton*>("arsCopy3"), Qt::LeftButton);
  ASSERT_EQ(cs.weapons.size(), 2u);
  const WeaponRecord& copy = *cs.weapons.back();
  ArsenalWeapon& entry = *win->weapons()[3];
  EXPECT_EQ(copy.name->get(), "Rail Rifle");
  EXPECT_EQ(copy.level->get(), entry.cur_level());
  EXPECT_EQ(copy.desc->get(), entry.cur_desc());
  EXPECT_EQ(copy.advantages, entry.advantages);
  EXPECT_EQ(copy.defects, entry.defects);
  EXPECT_TRUE(cs.unsaved());
  EXPECT_EQ(tab->tab_label_var->get(), "Ann •");
  EXPECT_EQ(win->status_text(), "\"Rail Rifle\" copied to Ann.");

  // The character's list shows it last, priced by the character's formula, not the arsenal's.
  const WeaponList* list = tab->page2()->weap_list();
  ASSERT_EQ(list->pool().size(), 2u);
  EXPECT_EQ(list->pool()[1].name_entry->text(), "Rail Rifle");
  const std::int64_t level = int_or(copy.level);
  // Both costs use the same record, level and modifier; only the formula name differs.
  const std::string own = weapon_cost(*config(), copy, level, int_or(copy.modifier), "Rising").text();
  const std::string arsenal = weapon_cost(*config(), copy, level, int_or(copy.modifier), "Default").text();
  ASSERT_NE(own, arsenal);  // the check below tells the formulas apart
  EXPECT_EQ(list->pool()[1].cost_label->text().toStdString(), own + " CP");
  EXPECT_EQ(win->findChild<QLabel*>("arsCost3")->text().toStdString(), arsenal + " CP");

  // Nothing is shared between the two.
  entry.level_var->set("9");
  entry.advantages.clear();
  EXPECT_EQ(copy.level->get(), "3");
  EXPECT_FALSE(copy.advantages.empty());
  // The other direction: renaming the copy must leave the arsenal's entry alone.
  copy.name->set("Mine");
  EXPECT_EQ(entry.cur_name(), "Rail Rifle");
}

TEST_F(ArsenalCopyTest, UnnamedCharacterIsCalledTheCharacter) {
  ROLKApp app;
  app.active_tab()->state->char_name->set("");
  ArsenalWindow* win = open(app);
  win->quick_add();
  win->copy_to_char(0);
  EXPECT_EQ(win->status_text(), "\"Weapon 1\" copied to the character.");
  EXPECT_EQ(app.active_tab()->state->weapons.size(), 1u);
  // Copying to a nameless character raises no question.
  EXPECT_TRUE(fake->asked.empty());
}

TEST_F(ArsenalCopyTest, LanguageSwitchRelabelsAndKeepsWeaponsAndEdits) {
  ROLKApp app;
  ArsenalWindow* win = open(app);
  load_starter(win);
  // Added after the 17 starter weapons, this one gets index 17 and the name "Weapon 18".
  win->quick_add();
  win->findChild<Entry*>("arsName0")->end(false);  // shown from its start while not focused
  QTest::keyClicks(win->findChild<Entry*>("arsName0"), " II");
  win->findChild<Entry*>("arsDesc1")->clear();
  win->weapons()[2]->level_var->set("5");
  win->add_form()->name->set("typed, not added");
  win->toggle_row(0);
  // Kept only to compare addresses after the switch, never dereferenced.
  const QWidget* old_row = win->pool()[0].row;

  app.switch_language("fra");
  EXPECT_EQ(win->windowTitle(), "⚔  L'Arsenal •");  // the edits above are unsaved
  EXPECT_EQ(win->findChild<QPushButton*>("arsSave")->text(), "💾 Enregistrer l'arsenal");
  EXPECT_EQ(win->findChild<QLabel*>("arsFormHeading")->text(), "Nouvelle arme");
  EXPECT_EQ(win->findChild<QPushButton*>("arsCopy0")->text(), "➤ Copier");
  EXPECT_EQ(win->findChild<QPushButton*>("arsQuickAdd")->text(), "+ Ajouter une arme");
  // The switch builds new row widgets, and row 0 comes back with its panel closed.
  EXPECT_NE(win->pool()[0].row, old_row);
  EXPECT_FALSE(win->pool()[0].panel_open);

  ASSERT_EQ(win->weapons().size(), 18u);
  EXPECT_EQ(win->findChild<Entry*>("arsName0")->text(), "Runed Longsword II");
  EXPECT_EQ(win->findChild<Entry*>("arsDesc1")->text(), "");
  EXPECT_EQ(win->findChild<IntSpinBox*>("arsLevel2")->variable()->get(), "5");
  // Text typed in the add form but not added is dropped by the switch, unlike edits to listed
  // weapons.
  EXPECT_EQ(win->add_form()->name->get(), "");
  // The new rows edit the same weapons.
  win->findChild<Entry*>("arsName17")->end(false);  // shown from its start while not focused
  QTest::keyClicks(win->findChild<Entry*>("arsName17"), "!");
  EXPECT_EQ(win->weapons()[17]->name, "Weapon 18!");

  win->quick_add();
  // 18 weapons are listed, so the next is number 19, now named in French; "Weapon 18!" above kept
  // its English name.
  EXPECT_EQ(win->status_text(), "Arme \"Arme 19\" ajoutée.");
}

}  // namespace
}  // namespace rolk
