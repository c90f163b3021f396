/*
 * Exercises undo and redo as a user meets them: the step names, the keys in a focused field, the
 * tab's two buttons, long lists and the arsenal window's separate history. Edits to the state are
 * recorded as steps, and undoing one changes the state back, after which rows, focus, page and
 * button texts have to follow. Setup that should not count as a step is put in before the history
 * is reset or straight into the lists. The tests that send shortcuts or check the focus open the
 * whole application and wait until its window is active.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/rolk_app.h"
#include "arsenal/ui/arsenal_host.h"
#include "arsenal/ui/arsenal_window.h"
#include "fake_dialogs.h"
#include "lists_test_support.h"
#include "ui/character_tab.h"
#include "ui/kit/entry.h"
#include "ui/levelled_list.h"
#include "ui/page2_attrs.h"

namespace rolk {
namespace {

class HistoryUiTest : public test::ListsTest {
 protected:
  LevelledList* attrs(CharacterTab* tab) const { return tab->page2()->attr_list(); }
  test::ScopedFakeDialogs fake;
};

TEST_F(HistoryUiTest, StepsNameTheirFieldsInTheLanguageInForce) {
  CharacterTab tab(nullptr);
  CharacterState& cs = *tab.state;
  cs.attributes.push_back(std::make_shared<LevelledEntry>("Combat Mastery", 2));
  cs.weapons.push_back(std::make_shared<WeaponRecord>());
  cs.mechas.push_back(cs.new_mecha());
  // Drops whatever the setup recorded, so each label below belongs to the edit just before it.
  cs.reset_history();
  const History& h = *cs.history;
  cs.attributes[0]->level->set("2");
  EXPECT_EQ(h.undo_label(), "change 'Level of Combat Mastery'");
  cs.char_name->set("Kim");
  EXPECT_EQ(h.undo_label(), "change 'Character Name'");
  cs.sp_total->set("3");
  EXPECT_EQ(h.undo_label(), "change 'Base SP'");
  // A row's field is named together with its owner, and a weapon given no name goes by "Weapon 1".
  cs.weapons[0]->level->set("3");
  EXPECT_EQ(h.undo_label(), "change 'Level of Weapon 1'");
  cs.mechas[0]->mp_total->set("9");
  EXPECT_EQ(h.undo_label(), "change 'MP total'");
}

// The history holds add, add, delete and typing, in that order. The first Ctrl+Z takes back "abc",
// the second the delete; Ctrl+Shift+Z and Ctrl+Y then redo the two in turn.
TEST_F(HistoryUiTest, CtrlZInAFocusedDescriptionUndoesTheTypingThere) {
  ROLKApp app;
  app.show();
  app.activateWindow();  // keys reach the active window
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  CharacterTab* tab = app.active_tab();
  tab->show_page(1);
  // Two rows are needed: the second is deleted, and the first stays to be typed in.
  for (int i = 0; i < 2; ++i) {
    attrs(tab)->name_combo()->setCurrentIndex(i);
    attrs(tab)->add();
  }
  // Copied as a string, because the list drops the entry on the click below.
  const std::string deleted = tab->state->attributes[1]->name;
  attrs(tab)->row_pool()[1].del->click();
  Entry* desc = attrs(tab)->row_pool()[0].desc;
  desc->setFocus();
  // Three key presses have to merge into one step, as a single Ctrl+Z is expected to empty the
  // field.
  QTest::keyClicks(desc, "abc");
  ASSERT_EQ(tab->state->attributes[0]->desc->get(), "abc");

  QTest::keyClick(desc, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(desc->text(), "");  // the typing, not the deleted row
  EXPECT_EQ(tab->state->attributes.size(), 1u);
  // The focus is still in the description, but its typing is already undone, so the same key now
  // reaches the step before it.
  QTest::keyClick(desc, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(tab->state->attributes.size(), 2u);
  EXPECT_EQ(tab->state->attributes[1]->name, deleted);
  QTest::keyClick(desc, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tab->state->attributes.size(), 1u);
  QTest::keyClick(desc, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(tab->state->attributes[0]->desc->get(), "abc");
}

// Rows far down a long list get their widgets only when they come into view: undoing the delete
// of one must still show it and put the focus in it.
TEST_F(HistoryUiTest, UndoShowsARowOfALongListThatWasNeverInView) {
  ROLKApp app;
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  CharacterTab* tab = app.active_tab();
  tab->show_page(1);
  // Pushing into the list directly records no step and tells no widget, hence the explicit rebuild
  // afterwards.
  for (int i = 0; i < 200; ++i) {
    tab->state->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 1, "1"));
  }
  tab->rebuild_all_lists();
  QApplication::processEvents();
  // The pool has a slot for row 150, but its widgets are still null because the row was never
  // scrolled into view.
  ASSERT_EQ(attrs(tab)->row_pool()[150].level, nullptr);

  // Erasing through the history is what records the step; erasing from the list itself would leave
  // nothing to undo.
  tab->state->history->erase(list_ptr(tab->state->attributes), 150);
  attrs(tab)->rebuild();
  tab->undo();
  // The row's widgets and the focus are checked only after pending events have run.
  QApplication::processEvents();
  ASSERT_EQ(tab->state->attributes.size(), 200u);
  ASSERT_NE(attrs(tab)->row_pool()[150].level, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), attrs(tab)->row_pool()[150].level);
}

TEST_F(HistoryUiTest, TheButtonsAreEnabledAndNamedAfterTheStep) {
  CharacterTab tab(nullptr);
  QPushButton* undo = tab.undo_button();
  QPushButton* redo = tab.redo_button();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_EQ(undo->accessibleName(), "Undo");
  EXPECT_EQ(redo->toolTip(), "Redo");

  attrs(&tab)->name_combo()->setCurrentIndex(0);
  attrs(&tab)->add();
  // The history now holds two steps, add and delete, and the undo button names the latest.
  attrs(&tab)->row_pool()[0].del->click();
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->accessibleName(), "Undo delete 'Agility'");
  EXPECT_EQ(undo->toolTip(), "Undo delete 'Agility'");

  undo->click();
  ASSERT_EQ(tab.state->attributes.size(), 1u);
  EXPECT_EQ(tab.current_page(), 1);  // the page where the row came back
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(redo->accessibleName(), "Redo delete 'Agility'");
  EXPECT_EQ(undo->accessibleName(), "Undo add 'Agility'");
  undo->click();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(tab.state->unsaved());  // back where the new character started
  // Two redos replay the add and then the delete, which is why the list ends empty.
  redo->click();
  redo->click();
  EXPECT_TRUE(tab.state->attributes.empty());
  EXPECT_FALSE(redo->isEnabled());
}

// Typing is recorded while the field's change notification runs: the buttons must still show the
// step once the typing is complete, as Ctrl+Z does.
TEST_F(HistoryUiTest, TheButtonsFollowTypingInAFieldAndInARow) {
  CharacterTab tab(nullptr);
  tab.show();
  attrs(&tab)->name_combo()->setCurrentIndex(0);
  attrs(&tab)->add();
  // Forgets the add, so the button can only be enabled by the typing below.
  tab.state->reset_history();
  QPushButton* undo = tab.undo_button();
  struct Case {
    QWidget* field;
    const char* step;
  };
  // The row's field is looked up after the add, since the row does not exist before it. The second
  // case also shows that the text moves on from the step of the first.
  const std::vector<Case> cases = {
      {attrs(&tab)->row_pool()[0].modifier, "Undo change 'Modifier of Agility'"},
      {tab.findChild<Entry*>("charName"), "Undo change 'Character Name'"},
  };
  for (const Case& c : cases) {
    // A field has to be on the visible page to take the focus: the attribute rows are on index 1,
    // the character name on index 0.
    tab.show_page(c.field == cases[0].field ? 1 : 0);
    c.field->setFocus();
    QTest::keyClicks(c.field, "7");
    tab.undo_button()->setFocus();  // leave the field
    QCoreApplication::processEvents();
    EXPECT_TRUE(undo->isEnabled()) << c.step;
    EXPECT_EQ(undo->toolTip().toStdString(), c.step);
    EXPECT_EQ(undo->accessibleName().toStdString(), c.step);
  }
}

// The least a host has to provide: it takes no weapon and returns no value.
struct NoTabHost : ArsenalHost {
  std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr) override { return std::nullopt; }
};

TEST_F(HistoryUiTest, TheArsenalUndoesItsOwnEdits) {
  NoTabHost host;
  ArsenalWindow win(&host);
  fake->yes_no_answers.push_back(true);
  win.quick_add();
  // setText emits textChanged but not textEdited, and the rename still has to count as a step: the
  // second undo brings back "Weapon 1".
  win.pool()[0].name_entry->setText("Spear");
  win.delete_weapon(0);
  ASSERT_TRUE(win.weapons().empty());

  // Three undos go back through the delete, the rename and the add; the two redos at the end
  // replay the add and the rename and stop before the delete.
  win.undo();
  ASSERT_EQ(win.weapons().size(), 1u);
  EXPECT_EQ(win.status_text(), "Undo delete 'Spear'");
  EXPECT_EQ(win.pool()[0].name_entry->text(), "Spear");
  win.undo();
  EXPECT_EQ(win.weapons()[0]->cur_name(), "Weapon 1");
  win.undo();
  EXPECT_TRUE(win.weapons().empty());
  win.redo();
  win.redo();
  EXPECT_EQ(win.pool()[0].name_entry->text(), "Spear");
}

}  // namespace
}  // namespace rolk
