/*
 * Checks the mecha page, where a MechaEditor stands for each mecha of the character and one of
 * them is shown at a time. Mechas are added and closed through the page, which keeps its editors
 * in step with state->mechas by index and asks before it deletes. Inside an editor the MP and HP
 * lines have to follow row changes, typed totals, formula changes and undo at once. The layout
 * tests show the tab for real and let events run, because heights and scroll ranges settle only
 * then. Where a test fills the model's lists directly, something must refresh the page before its
 * labels are read.
 */
#include "ui/page5_mecha.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "model/rules.h"
#include "page4_6_fixture.h"
#include "ui/character_tab.h"
#include "ui/kit/theme.h"
#include "ui/levelled_list.h"
#include "ui/mecha_editor.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

using test::child;
using test::colour_of;

class Page5Test : public test::PagesTest {
 protected:
  // The editors not hidden, by the name of their mecha.
  static QStringList shown(const Page5Mecha& page) {
    QStringList out;
    // isHidden() rather than isVisible(): in a tab that was never shown isVisible() is false for
    // every editor, while isHidden() still tells which ones the page hid.
    for (const MechaEditor* e : page.editors()) {
      if (!e->isHidden()) {
        out << QString::fromStdString(e->mecha()->name->get());
      }
    }
    return out;
  }
  static QStringList mecha_names(const CharacterState& cs) {
    QStringList out;
    for (const auto& m : cs.mechas) {
      out << QString::fromStdString(m->name->get());
    }
    return out;
  }
};

TEST_F(Page5Test, ANewMechaHasTheDefaultsAndMarksTheCharacter) {
  CharacterTab tab(nullptr);
  Page5Mecha* page = tab.page5();
  EXPECT_FALSE(child(page, "mechaEmpty")->isHidden());
  EXPECT_EQ(page->active_idx(), -1);
  // Cleared here so that unsaved() further down can come only from the click.
  tab.state->mark_clean();

  QTest::mouseClick(child<QPushButton>(page, "addMecha"), Qt::LeftButton);
  ASSERT_EQ(page->editors().size(), 1u);
  ASSERT_EQ(tab.state->mechas.size(), 1u);
  EXPECT_EQ(page->active_idx(), 0);
  EXPECT_TRUE(child(page, "mechaEmpty")->isHidden());
  const MechaEditor* editor = page->editors()[0];
  // The same object, not an equal one: edits in the editor go straight into the character's mecha.
  EXPECT_EQ(editor->mecha(), tab.state->mechas[0]);
  EXPECT_EQ(editor->mecha()->name->get(), "New Mecha");
  EXPECT_EQ(editor->mecha()->mp_total->get(), "40");
  EXPECT_EQ(editor->mp_label()->text(), "MP used: 0");
  // A mecha with no attributes has 40 HP, the base that the later tests add to.
  EXPECT_EQ(editor->hp_label()->text(), "HP: 40");
  EXPECT_TRUE(tab.state->unsaved());
  EXPECT_EQ(tab.tab_label_var->get(), "New Character •");

  // The sub-tab follows the name while it is typed.
  auto* name_tab = child<QPushButton>(page, "mechaTab0");
  ASSERT_NE(name_tab, nullptr);
  EXPECT_EQ(name_tab->text(), "New Mecha");
  child<QLineEdit>(editor, "mechaName")->setText("R&D Walker");
  // Qt takes a single & in button text as the mark of a shortcut key, so the tab has to double it
  // to show one.
  EXPECT_EQ(name_tab->text(), "R&&D Walker");  // shown as written
}

TEST_F(Page5Test, ClosingAMechaShowsExactlyTheEditorThatTakesItsPlace) {
  struct Case {
    const char* name;
    int active;
    int close;
    QStringList left;
    int active_after;
  };
  // In these cases the index after closing is that of the closed mecha, or the last one left if
  // that is gone: closing 2 of A, B, C leaves 1. Closing A while C is shown therefore brings up B,
  // not C.
  const Case cases[] = {
      {"second of three while active", 1, 1, {"A", "C"}, 1},
      {"last of three while active", 2, 2, {"A", "B"}, 1},
      {"first while the third is active", 2, 0, {"B", "C"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterTab tab(nullptr);
    Page5Mecha* page = tab.page5();
    for (const char* name : {"A", "B", "C"}) {
      page->new_mecha();
      // A new mecha is added at the end, so back() is the one just made.
      tab.state->mechas.back()->name->set(name);
    }
    page->switch_to(c.active);
    // The fake dialogs serve the whole test, so questions from the case before must go for the
    // count of one to hold.
    fake->asked.clear();
    fake->yes_no_answers = {true};
    QTest::mouseClick(child<QPushButton>(page, QString("mechaClose%1").arg(c.close)), Qt::LeftButton);
    ASSERT_EQ(fake->asked.size(), 1u);
    EXPECT_EQ(fake->asked[0].kind, "ask_yes_no_warning");
    EXPECT_EQ(fake->asked[0].title, "Delete Mecha");
    // The mechas are named A, B and C in order, so 'A' + close is the name of the one being
    // closed.
    EXPECT_EQ(fake->asked[0].text,
              QString("Delete \"%1\"?\nThis cannot be undone.").arg(QChar('A' + c.close)));
    EXPECT_EQ(mecha_names(*tab.state), c.left);
    EXPECT_EQ(page->active_idx(), c.active_after);
    // Just one name may be listed, so an old editor left showing beside the new one fails here
    // too.
    EXPECT_EQ(shown(*page), QStringList({c.left[c.active_after]}));
    EXPECT_EQ(page->editors()[static_cast<std::size_t>(c.active_after)]->mecha(),
              tab.state->mechas[static_cast<std::size_t>(c.active_after)]);
  }
}

TEST_F(Page5Test, ClosingAsksFirstAndTheLastCloseLeavesTheEmptyLabel) {
  CharacterTab tab(nullptr);
  Page5Mecha* page = tab.page5();
  page->new_mecha();
  tab.state->mechas[0]->name->set("");
  // new_mecha() on the state only makes a mecha and does not add it to the list, as the size check
  // below confirms. With no editor on it, its count is the baseline.
  const std::size_t own_watches = tab.state->new_mecha()->mp_total->watch_count();  // the mecha's alone

  fake->yes_no_answers = {false};
  page->close_mecha(0);
  // An empty name would leave a pair of quotes with nothing between, so the question says "this
  // mecha" instead.
  EXPECT_EQ(fake->last().text, "Delete \"this mecha\"?\nThis cannot be undone.");
  EXPECT_EQ(tab.state->mechas.size(), 1u);

  // The shared pointer keeps the mecha alive after closing; without it there would be nothing left
  // to count watches on.
  const MechaStatePtr kept = tab.state->mechas[0];  // outlives its editor
  fake->yes_no_answers = {true};
  page->close_mecha(0);
  EXPECT_TRUE(tab.state->mechas.empty());
  EXPECT_TRUE(page->editors().empty());
  EXPECT_EQ(page->active_idx(), -1);
  EXPECT_FALSE(child(page, "mechaEmpty")->isHidden());
  EXPECT_EQ(kept->mp_total->watch_count(), own_watches);  // the editor's watches went with it
  kept->mp_total->set("7");                               // and reach nothing
}

TEST_F(Page5Test, MpAndHpFollowEveryChangeAtOnce) {
  CharacterTab tab(nullptr);
  Page5Mecha* page = tab.page5();
  page->new_mecha();
  MechaEditor* editor = page->editors()[0];
  const MechaStatePtr m = editor->mecha();

  // Adding a row refreshes the line at once, without any further edit.
  LevelledList* attrs = editor->attr_list();
  // The entry is found by its key in the item data, as the shown text may differ with the language
  // file.
  attrs->name_combo()->setCurrentIndex(attrs->name_combo()->findData("Plating"));
  attrs->new_level()->set("2");
  attrs->add();
  ASSERT_EQ(m->attributes.size(), 1u);
  EXPECT_EQ(editor->mp_label()->text(), "MP used: 4");
  // Two levels of Plating add 20 HP to the base of 40.
  EXPECT_EQ(editor->hp_label()->text(), "HP: 60");
  editor->weap_list()->new_level()->set("3");
  editor->weap_list()->add();
  EXPECT_EQ(
      editor->mp_label()->text(),
      "MP used: " + QString::fromStdString(mp_spent(*config(), *m, tab.state->attr_formula->get()).text()));

  struct Case {
    const char* mp_total;
    const char* colour;
  };
  const std::string used = mp_spent(*config(), *m).text();
  // One point below the MP used is the nearest budget that must turn red. stoi() needs the figure
  // to be a whole number; the text "error" would make it throw.
  const std::string below = std::to_string(std::stoi(used) - 1);
  // The cases point into used and below, so both strings have to live as long as the loop.
  const Case cases[] = {{used.c_str(), GREEN}, {below.c_str(), RED_C}, {"lots", RED_C}, {"40", GREEN}};
  auto* total = child<QLineEdit>(editor, "mechaMpTotal");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mp_total);
    total->setText(c.mp_total);
    EXPECT_EQ(colour_of(editor->mp_label()), QString(c.colour));
  }

  // Deleting the plating takes its MP and HP away at once too.
  QTest::mouseClick(attrs->row_pool()[0].del, Qt::LeftButton);
  EXPECT_TRUE(m->attributes.empty());
  EXPECT_EQ(editor->hp_label()->text(), "HP: 40");
  EXPECT_EQ(
      editor->mp_label()->text(),
      "MP used: " + QString::fromStdString(mp_spent(*config(), *m, tab.state->attr_formula->get()).text()));
  EXPECT_EQ(tab.state->history->undo_label(), "delete 'Plating'");
  tab.undo();  // back into the mecha, and the page's editor shows it
  // m was taken before the deletion, so the undo must restore the row in that same mecha and not
  // in a copy.
  EXPECT_EQ(m->attributes.size(), 1u);
  EXPECT_EQ(editor->hp_label()->text(), "HP: 60");
}

TEST_F(Page5Test, AFailingFormulaShowsErrorInRedAndKeepsTheHp) {
  CharacterTab tab(nullptr);
  Page5Mecha* page = tab.page5();
  page->new_mecha();
  MechaEditor* editor = page->editors()[0];
  // Put in behind the page's back; the formula set next is what makes the editor read it.
  editor->mecha()->attributes.push_back(std::make_shared<LevelledEntry>("Plating", 2, "2"));
  tab.state->attr_formula->set("Broken");  // divides by zero; the tab rebuilds the active editor
  EXPECT_EQ(editor->mp_label()->text(), "MP used: error");
  EXPECT_EQ(colour_of(editor->mp_label()), QString(RED_C));
  // The HP do not depend on the cost formula, so 40 + 20 still shows beside the failed MP.
  EXPECT_EQ(editor->hp_label()->text(), "HP: 60");
}

TEST_F(Page5Test, ALoadShowsTheFirstMechaWithItsDetailsBoxSized) {
  CharacterTab tab(nullptr);
  test::make_rich(*tab.state);
  // make_rich() fills the lists directly, so the pages have to be rebuilt from the state, much as
  // after a load.
  tab.rebuild_all_lists();
  Page5Mecha* page = tab.page5();
  ASSERT_EQ(page->editors().size(), 2u);
  EXPECT_EQ(page->active_idx(), 0);
  EXPECT_EQ(shown(*page), QStringList({"Mk I"}));
  const MechaEditor* first = page->editors()[0];
  const MechaEditor* second = page->editors()[1];
  EXPECT_EQ(first->details_lines(), 8);
  EXPECT_EQ(second->details_lines(), 2);  // an empty box is two lines high
  EXPECT_GT(first->details_box()->height(), second->details_box()->height());
  // Pages are counted from 0, so 4 is the mecha page.
  tab.show_page(4);
  tab.resize(1200, 800);
  tab.show();
  for (int i = 0; i < 5; ++i) {  // let the layouts settle
    // qWait() runs the event loop. Layout requests are posted events, and one layout pass can post
    // the next, hence several rounds.
    QTest::qWait(10);
  }
  EXPECT_EQ(first->details_box()->verticalScrollBar()->maximum(), 0);  // all eight lines in view
  EXPECT_EQ(first->mp_label()->text(),
            "MP used: " + QString::fromStdString(mp_spent(*config(), *tab.state->mechas[0]).text()));

  // The box grows with the text up to ten lines.
  tab.state->mechas[1]->details->set(std::string(14, '\n'));
  // 14 newlines make 15 lines, of which the box shows 10. The second editor is hidden at this
  // point and still follows its text.
  EXPECT_EQ(second->details_lines(), 10);

  page->switch_to(1);
  // A list with one empty string, since the second mecha has no name; an empty list would mean
  // that no editor is shown.
  EXPECT_EQ(shown(*page), QStringList({""}));
  EXPECT_EQ(child<QPushButton>(page, "mechaTab1")->text(), "");
}

TEST_F(Page5Test, ATallDetailsBoxScrollsTheEditorInsteadOfSqueezingItsLists) {
  CharacterTab tab(nullptr);
  tab.page5()->new_mecha();
  tab.show_page(4);
  tab.resize(1260, 728);  // the character area of the window's first size
  tab.show();
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) QTest::qWait(10);
  };
  // The heights below are the measure for the comparison, so they must not be taken before the
  // first layout is done.
  settle();
  MechaEditor* editor = tab.page5()->editors()[0];
  const int weapons = editor->weap_list()->height();
  const int defects = editor->def_list()->height();
  const int details = editor->details_box()->height();
  editor->mecha()->details->set(std::string(14, '\n'));
  settle();
  const int growth = editor->details_box()->height() - details;
  // Makes sure that the box really grew. It also keeps the limit below useful: over 80 pixels of
  // growth allow the lists to lose less than an eighth, which is at least 10 pixels.
  ASSERT_GT(growth, 80);
  // The lists keep nearly all their room: the editor grows instead of squeezing them.
  EXPECT_LT(weapons - editor->weap_list()->height(), growth / 8);
  EXPECT_LT(defects - editor->def_list()->height(), growth / 8);
  // Direct children only, so that a scroll area deeper inside the editor is not taken for the one
  // around it.
  const auto* region = editor->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(region, nullptr);
  EXPECT_GT(region->verticalScrollBar()->maximum(), 0) << "the editor scrolls as a whole";
}

}  // namespace
}  // namespace rolk
