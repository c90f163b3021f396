/*
 * Drives a Page1 widget and a CharacterState against each other and checks that either side
 * follows the other. State changes reach the page through state->notify, which the fixture points
 * at page->refresh(), and the labels are read straight afterwards with no turn of the event loop
 * between. In the other direction the tests click radio buttons or type into a notes box and then
 * read the state. The last test compares watch counts with and without a page, since the state
 * outlives its pages.
 */
#include "ui/page1_core.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <memory>
#include <string>

#include "lists_test_support.h"

namespace rolk {
namespace {

class Page1Test : public test::ListsTest {
 protected:
  CharacterStatePtr state;
  std::unique_ptr<Page1> page;

  void SetUp() override {
    test::ListsTest::SetUp();
    // State and page need each other: the page is built from the state, and the callback calls the
    // page. The state therefore starts with an empty callback and gets the real one once page is
    // set.
    state = CharacterState::create(config(), [] {});
    page = std::make_unique<Page1>(nullptr, state);
    state->notify = [this] { page->refresh(); };
    page->resize(900, 900);
    page->show();
    page->refresh();
  }
  QString text(const std::string& stat) const { return page->stat_cost_label(stat)->text(); }
  QString derived(const std::string& key) const { return page->derived_label(key)->text(); }
};

TEST_F(Page1Test, StatCostsTotalAndDerivedValuesFollowTheState) {
  EXPECT_EQ(text("Body"), "2");  // Default: v * 2
  // Three stats at 1 cost 2 each, which makes 6. Raising Body to 4 below gives 8 + 2 + 2 = 12.
  EXPECT_EQ(page->total_label()->text(), "6");
  EXPECT_EQ(derived("ACV"), "1");

  state->body->set("4");
  EXPECT_EQ(text("Body"), "8");
  EXPECT_EQ(page->total_label()->text(), "12");
  EXPECT_EQ(derived("ACV"), "2");  // (4 + 1 + 1) div 3

  // Letters count as 0 everywhere.
  state->body->set("ab");
  EXPECT_EQ(text("Body"), "0");
  // With Body counted as 0 the sum is 0 + 1 + 1 = 2, and 2 div 3 is 0.
  EXPECT_EQ(derived("ACV"), "0");
  // Back to 1, so that the totals below are three times the cost of one stat, such as 3 x 0.5 =
  // 1.5 for Halves.
  state->body->set("1");

  struct Case {
    const char* formula;
    const char* cost;
    const char* total;
  };
  const Case cases[] = {{"Flat", "1", "3"},
                        {"Halves", "0.5", "1.5"},
                        {"Broken", "error", "error"},
                        {"Unknown", "2", "6"}};  // an unknown key falls back to Default
  // Unknown comes after Broken, so it also shows that the labels recover from an error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    state->stat_formula->set(c.formula);
    EXPECT_EQ(text("Mind"), c.cost);
    EXPECT_EQ(page->total_label()->text(), c.total);
  }
  EXPECT_EQ(derived("HP"), "10");  // (Body + Soul) x 5, whatever the stat formula
}

TEST_F(Page1Test, RadioButtonsShowDisplayNamesAndStoreKeys) {
  auto* flat = page->findChild<QRadioButton*>("statFormula_Flat");
  auto* double_attr = page->findChild<QRadioButton*>("attrFormula_Double");
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(double_attr, nullptr);
  EXPECT_TRUE(page->findChild<QRadioButton*>("statFormula_Default")->isChecked());
  flat->click();
  EXPECT_EQ(state->stat_formula->get(), "Flat");
  EXPECT_EQ(text("Soul"), "1");
  double_attr->click();
  EXPECT_EQ(state->attr_formula->get(), "Double");

  // A key the configuration lacks (a character from elsewhere) selects no button.
  state->attr_formula->set("Elsewhere");
  // Goes through the whole group, so the button left checked by the click on Double above would be
  // caught.
  for (auto* radio : page->findChildren<QRadioButton*>()) {
    if (radio->objectName().startsWith("attrFormula_")) {
      EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    }
  }
}

TEST_F(Page1Test, NotesBoxesFitTheirLogicalLines) {
  QPlainTextEdit* box = page->details_box();
  EXPECT_EQ(Page1::box_lines(box), 3);
  const int empty_height = box->height();
  struct Case {
    const char* name;
    std::string text;
    int lines;
  };
  // 19 newlines make 20 lines, which the box caps at 15. The long line wraps on screen but counts
  // as one, and anything under 3 lines gets 3. The empty case has to stay last, because the final
  // check expects the details box back at its empty height.
  const Case cases[] = {
      {"twenty lines", std::string(19, '\n'), 15},
      {"five lines", "a\nb\nc\nd\ne", 5},
      {"one long wrapping line", std::string(2000, 'w') + " end", 3},
      {"empty", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state->char_details->set(c.text);
    EXPECT_EQ(box->toPlainText().toStdString(), c.text);
    EXPECT_EQ(Page1::box_lines(box), c.lines);
  }
  state->equip_notes->set("1\n2\n3\n4\n5\n6");
  EXPECT_EQ(Page1::box_lines(page->notes_box()), 6);
  EXPECT_GT(page->notes_box()->height(), empty_height);
  EXPECT_EQ(box->height(), empty_height);
}

TEST_F(Page1Test, NotesSynchroniseBothWaysWithoutEcho) {
  QPlainTextEdit* box = page->details_box();
  state->char_details->set("hello world");
  QTextCursor cursor = box->textCursor();
  cursor.setPosition(5);
  box->setTextCursor(cursor);
  QTest::keyClicks(box, "X");
  EXPECT_EQ(state->char_details->get(), "helloX world");
  // Replacing the whole text of a QPlainTextEdit puts its cursor at 0, so a cursor at 6 tells a
  // plain keystroke from a write back.
  EXPECT_EQ(box->textCursor().position(), 6);  // the write did not come back into the box
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(state->char_details->get(), "helloX\n world");
  EXPECT_EQ(Page1::box_lines(box), 3);
  EXPECT_TRUE(state->unsaved());

  // A load writes other text: the box shows it.
  state->char_details->set("loaded\ntext\nwith\nfour");
  EXPECT_EQ(box->toPlainText(), "loaded\ntext\nwith\nfour");
  EXPECT_EQ(Page1::box_lines(box), 4);
}

TEST_F(Page1Test, ThePageTakesItsWatchesAwayWithIt) {
  page.reset();
  // The fixture's callback would call refresh() through the pointer just reset, so it has to be
  // replaced before the state changes again.
  state->notify = [] {};
  const auto details = state->char_details->watch_count();
  const auto notes = state->equip_notes->watch_count();
  {
    // The inner scope ends the second page's life before the counts are compared with those taken
    // while no page existed.
    Page1 second(nullptr, state);
    EXPECT_GT(state->char_details->watch_count(), details);
  }
  EXPECT_EQ(state->char_details->watch_count(), details);
  EXPECT_EQ(state->equip_notes->watch_count(), notes);
  EXPECT_EQ(state->body->watch_count(), 1u);  // only the state's own
  state->char_details->set("after");          // reaches no destroyed box
}

}  // namespace
}  // namespace rolk
