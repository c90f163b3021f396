// Play at the table through the window: the play panel beside a page, the table window with a
// card per open character, and both showing each other's changes at once.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/app_actions.h"
#include "app_test_support.h"
#include "model/play.h"
#include "ui/character_tab.h"
#include "ui/mecha_editor.h"
#include "ui/open_characters.h"
#include "ui/page5_mecha.h"
#include "ui/play_panel.h"
#include "ui/pool_control.h"
#include "ui/table_card.h"
#include "ui/table_window.h"

namespace rolk {
namespace {

using PlayTableTest = test::AppTest;

// A character of HP 40 and EP 30, named.
void make_fighter(CharacterTab& tab, const std::string& name) {
  // These three scores fix the figures the tests count from: HP 40 and EP 30. Changing one shifts
  // the expected numbers below; Soul alone raised from 4 to 6 lifts the maximum HP from 40 to 50.
  tab.state->char_name->set(name);
  tab.state->body->set("4");
  tab.state->soul->set("4");
  tab.state->mind->set("2");
}

// Enters text as a user would, with key events ending in Return, so that the field's own handling
// runs. The field is cleared first because a refused entry stays in it, and the new keys would
// otherwise be added to the old ones.
void type_into(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->clear();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

TEST_F(PlayTableTest, TheFieldOfThePlayPanelTakesDamageAsOneNamedStepBesideThePageShown) {
  ROLKApp app;
  activate(&app);
  CharacterTab* tab = app.active_tab();
  make_fighter(*tab, "Ada");
  // A page other than the mecha page is chosen before the panel opens, so the later checks can
  // tell that neither damage nor undo moves the user to another page.
  tab->show_page(CharacterTab::page_index("page_skills"));
  app.actions().play_panel->trigger();
  ASSERT_TRUE(tab->play_shown());
  EXPECT_TRUE(app.actions().play_panel->isChecked());
  PlayPanel* panel = tab->play_panel();
  EXPECT_EQ(panel->hp()->figures()->text(), "40 / 40");

  // A signed entry is a change, not a new value: 40 - 7 = 33. Once accepted, the entry is emptied
  // from the field.
  type_into(panel->hp()->field(), "-7");
  EXPECT_EQ(panel->hp()->figures()->text(), "33 / 40");
  EXPECT_TRUE(panel->hp()->field()->text().isEmpty());
  EXPECT_TRUE(tab->state->unsaved());
  EXPECT_EQ(tab->undo_button()->accessibleName(), "Undo Damage 7 HP");
  EXPECT_EQ(tab->current_page(), CharacterTab::page_index("page_skills"));

  // What the field cannot read changes nothing and stays to be corrected.
  type_into(panel->hp()->field(), "-x");
  EXPECT_EQ(panel->hp()->figures()->text(), "33 / 40");
  EXPECT_EQ(panel->hp()->field()->text(), "-x");

  QTest::mouseClick(panel->hp()->quick_button(3), Qt::LeftButton);  // +5
  EXPECT_EQ(panel->hp()->figures()->text(), "38 / 40");
  // Return in the rounds field adds the condition, taking its name from the combo box, so the name
  // has to be filled in first.
  panel->condition_name()->setEditText("Stunned");
  type_into(panel->condition_rounds(), "1");
  ASSERT_EQ(tab->state->conditions.size(), 1u);
  QTest::mouseClick(panel->next_round_button(), Qt::LeftButton);
  // Counting down from 1 leaves the condition in the list at "0"; it is the rest that follows
  // which empties the list.
  EXPECT_EQ(tab->state->conditions[0]->rounds->get(), "0");
  QTest::mouseClick(panel->rest_button(), Qt::LeftButton);
  EXPECT_EQ(panel->hp()->figures()->text(), "40 / 40");
  EXPECT_TRUE(tab->state->conditions.empty());

  // Undone, every step comes back in the panel, and the page shown stays.
  for (const char* step : {"Rest", "Next round", "add 'Stunned'", "Heal 5 HP"}) {
    // Steps come back newest first. Undoing the heal takes 38 back to 33, not 40, because the
    // first damage of 7 is a fifth step that this loop leaves in place.
    EXPECT_EQ(tab->undo_button()->accessibleName().toStdString(), std::string("Undo ") + step);
    QTest::mouseClick(tab->undo_button(), Qt::LeftButton);
  }
  EXPECT_EQ(panel->hp()->figures()->text(), "33 / 40");
  EXPECT_EQ(tab->current_page(), CharacterTab::page_index("page_skills"));

  // Closed by the same command; another tab has its own panel.
  app.actions().play_panel->trigger();
  EXPECT_FALSE(tab->play_shown());
  app.new_tab();
  // A new tab starts without the panel, so the command loses its check mark as soon as that tab is
  // the active one.
  EXPECT_FALSE(app.actions().play_panel->isChecked());
}

TEST_F(PlayTableTest, AMechaIsPlayedOnItsPageAndThePanelOutlivesALanguageSwitch) {
  ROLKApp app;
  activate(&app);
  CharacterTab* tab = app.active_tab();
  make_fighter(*tab, "Ada");
  tab->show_page(CharacterTab::page_index("page_mecha"));
  QTest::mouseClick(tab->page5()->findChild<QPushButton*>("addMecha"), Qt::LeftButton);
  ASSERT_EQ(tab->page5()->editors().size(), 1u);
  // This pointer is used again after the damage and after the undo, so it relies on neither of
  // them rebuilding the mecha's editor.
  PoolControl* tracker = tab->page5()->editors()[0]->hp_tracker();
  EXPECT_EQ(tracker->figures()->text(), "40 / 40");
  type_into(tracker->field(), "-15");
  EXPECT_EQ(tracker->figures()->text(), "25 / 40");
  EXPECT_EQ(tab->state->mechas[0]->current_hp->get(), "25");
  EXPECT_EQ(tab->undo_button()->accessibleName(), "Undo Damage 15 HP of New Mecha");
  // Empty text stands for a pool never touched, and is shown as full: this same character reads 40
  // / 40 in the panel.
  EXPECT_TRUE(tab->state->current_hp->get().empty()) << "the character's own HP are untouched";
  QTest::mouseClick(tab->undo_button(), Qt::LeftButton);
  EXPECT_EQ(tracker->figures()->text(), "40 / 40");
  EXPECT_EQ(tab->current_page(), CharacterTab::page_index("page_mecha"));

  tab->set_play_shown(true);
  // Damage before the switch makes the later check meaningful: 37 has to come from the character's
  // state, where a panel that lost it would show 40 again. The panel is fetched anew after the
  // switch instead of being held in a pointer.
  type_into(tab->play_panel()->hp()->field(), "-3");
  app.switch_language("fra");
  ASSERT_TRUE(tab->play_shown());
  EXPECT_TRUE(app.actions().play_panel->isChecked());
  EXPECT_EQ(tab->play_panel()->hp()->figures()->text(), "37 / 40");
  EXPECT_EQ(tab->play_panel()->rest_button()->text(), "Repos");
}

TEST_F(PlayTableTest, TheTableWindowAndTheTabsShowEachOthersChangesAtOnce) {
  ROLKApp app;
  activate(&app);
  make_fighter(*app.active_tab(), "Ada");
  app.new_tab();
  make_fighter(*app.active_tab(), "Brom");
  app.active_tab()->set_play_shown(true);
  app.actions().table->trigger();
  auto* table = app.findChild<TableWindow*>("tableWindow");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->cards().size(), 2u);
  // Cards stand in tab order, so Brom, the second character, is at index 1. His tab is also the
  // active one.
  TableCard* brom = table->cards()[1];
  EXPECT_EQ(brom->hp()->figures()->text(), "40 / 40");

  // The tab's damage is on the card before any event is handled...
  CharacterTab* tab = app.active_tab();
  type_into(tab->play_panel()->hp()->field(), "-12");
  EXPECT_EQ(brom->hp()->figures()->text(), "28 / 40");
  // ...and the card's on the tab, as a step of that character's history.
  type_into(brom->ep()->field(), "-4");
  EXPECT_EQ(tab->play_panel()->ep()->figures()->text(), "26 / 30");
  EXPECT_EQ(tab->undo_button()->accessibleName(), "Undo Damage 4 EP");
  EXPECT_EQ(table->cards()[0]->ep()->figures()->text(), "30 / 30");
  // An edit of the build shows too.
  tab->state->soul->set("6");
  // Only the maximum moves with the build, here from 40 to 50; the 28 HP left after the damage
  // stay as they are.
  EXPECT_EQ(brom->hp()->figures()->text(), "28 / 50");

  // Undoing through the history directly, without the button, is followed by an explicit notify()
  // so that the views are told of the change.
  tab->state->history->undo();
  tab->state->notify();
  // Conditions and the round for everyone.
  add_condition(*tab->state, "Prone", "", "2");
  EXPECT_EQ(brom->conditions()->text(), "Conditions: Prone (2 rd left)");
  QTest::mouseClick(table->findChild<QPushButton*>("tableNextRound"), Qt::LeftButton);
  EXPECT_EQ(brom->conditions()->text(), "Conditions: Prone (1 rd left)");

  // The cards follow the tabs.
  app.new_tab();
  EXPECT_EQ(table->cards().size(), 3u);
  // The answer has to be queued before close_tab(), which asks about Ada's unsaved changes during
  // the call.
  fake->choice_answers = {1};  // close Ada without saving
  app.close_tab(0);
  ASSERT_EQ(table->cards().size(), 2u);
  // Compared by address: Brom's card is kept and moves from index 1 to 0 when Ada's goes, so
  // pointers to the remaining cards stay valid.
  EXPECT_EQ(table->cards()[0], brom);
  // The name button shows the character's tab.
  QTest::mouseClick(brom->findChild<QPushButton*>("cardName"), Qt::LeftButton);
  EXPECT_EQ(app.active_tab(), tab);
}

TEST_F(PlayTableTest, SixCardsFitTheTableWindowAtTheSmallestSize) {
  ROLKApp app;
  activate(&app);
  for (int i = 0; i < 6; ++i) {
    // The program starts with one tab, so a new one is added only from the second fighter on,
    // giving six in all.
    if (i > 0) app.new_tab();
    make_fighter(*app.active_tab(), "Fighter " + std::to_string(i + 1));
    add_condition(*app.active_tab()->state, "Bleeding", "deep cut on the left arm", "3");
  }
  auto* table = TableWindow::open(&app, app.characters());
  table->resize(1100, 640);
  activate(table);
  // Pending layout work has to run before positions are read, or the cards would be measured at
  // stale places.
  QApplication::processEvents();
  auto* scroll = table->findChild<QScrollArea*>("tableScroll");
  ASSERT_EQ(table->cards().size(), 6u);
  for (TableCard* card : table->cards()) {
    // The card's rectangle in the viewport's coordinates. It must lie wholly inside, so a card cut
    // off at the bottom fails as surely as one cut off at the side.
    const QRect shown(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << card->findChild<QPushButton*>("cardName")->text().toStdString() << " at " << shown.x() << ","
        << shown.y() << " " << shown.width() << "x" << shown.height();
  }
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

// Not a test: with ROLK_SHOTS_DIR set, writes the play panel and the table window in every theme
// there, for a person to look at (run it under a real X server, and with QT_SCALE_FACTOR=2).
TEST_F(PlayTableTest, Screenshots) {
  const QString dir = qEnvironmentVariable("ROLK_SHOTS_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "set ROLK_SHOTS_DIR";
  ROLKApp app;
  activate(&app);
  const char* names[] = {"Ysoria Vantrebor", "Brom", "Kestrel of the Salt Marsh", "Ada",
                         "Tomas Quill",      "Nine"};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) app.new_tab();
    CharacterTab* tab = app.active_tab();
    make_fighter(*tab, names[i]);
    const PlayReport r = play_report(*tab->state);
    // Damage grows by 7 a character, from 0 to 35 of 40 HP, so the pictures show pools from full
    // to nearly empty.
    apply_to_pool(*tab->state, tab->state->current_hp, r.hp, {PoolEntry::Kind::Damage, 7 * i}, "HP");
    if (i % 2 == 0) add_condition(*tab->state, "Stunned", "", "2");
    if (i == 2) add_condition(*tab->state, "Poisoned", "marsh adder, -1 a round", "");
    // One character is set to an EP value below zero, to have that case in the pictures too.
    if (i == 4) apply_to_pool(*tab->state, tab->state->current_ep, r.ep, {PoolEntry::Kind::Set, -3}, "EP");
  }
  app.switch_to(2);
  app.active_tab()->set_play_shown(true);
  auto mecha = app.active_tab()->state->new_mecha();
  mecha->name->set("Marsh Skiff");
  mecha->current_hp->set("22");
  app.active_tab()->state->mechas.push_back(mecha);
  app.active_tab()->show_page(CharacterTab::page_index("page_mecha"));
  // The mecha was pushed straight into the list, past the history, so the page is told to rebuild
  // its editors before the picture is taken.
  app.active_tab()->page5()->rebuild_all_mechas();
  app.resize(1100, 640);
  QApplication::processEvents();
  app.grab().save(
      QDir(dir).filePath(QString("mecha_x%1.png").arg(qEnvironmentVariable("QT_SCALE_FACTOR", "1"))));
  app.active_tab()->show_page(CharacterTab::page_index("page_core"));
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
  for (const Theme& th : themes()) {
    app.choose_theme(th.id);
    for (const QSize size : {QSize(1260, 760), QSize(1100, 640)}) {
      app.resize(size);
      QApplication::processEvents();
      // Theme, width and scale are all in the name, so the two sizes, and runs at different
      // scales, do not overwrite each other's pictures.
      app.grab().save(
          QDir(dir).filePath(QString("panel_%1_%2_x%3.png").arg(th.key).arg(size.width()).arg(scale)));
    }
    auto* table = TableWindow::open(&app, app.characters());
    table->resize(1100, 640);
    QApplication::processEvents();
    table->grab().save(QDir(dir).filePath(QString("table_%1_x%2.png").arg(th.key).arg(scale)));
  }
}

}  // namespace
}  // namespace rolk
