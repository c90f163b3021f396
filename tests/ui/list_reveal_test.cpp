/*
 * Checks that adding, copying in, undoing and redoing in very long lists scrolls the affected row
 * into view and puts the focus in it. A table of cases drives one parametrised test: each case
 * scrolls its list to the top, acts, and returns the row widget, whose place is then measured
 * against the viewport around it. Two further tests use the same fixture for the arsenal's unsaved
 * mark, which has to follow the saved point of its history, and for the question asked on
 * quitting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>

#include "app/rolk_app.h"
#include "arsenal/ui/arsenal_add_form.h"
#include "arsenal/ui/arsenal_window.h"
#include "fake_dialogs.h"
#include "lists_test_support.h"
#include "ui/character_tab.h"
#include "ui/kit/scrollable.h"
#include "ui/levelled_list.h"
#include "ui/page2_attrs.h"
#include "ui/weapon_list.h"

namespace rolk {
namespace {

constexpr std::size_t CHARACTER_ROWS = 600;
constexpr std::size_t ARSENAL_WEAPONS = 1000;

// Walks up from the parent, so the nearest enclosing region wins and the widget itself is not
// considered. The result is null when no ancestor is a scroll region.
ScrollRegion* region_around(const QWidget* widget) {
  for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* region = qobject_cast<ScrollRegion*>(up)) return region;
  }
  return nullptr;
}

// A character of 600 attributes and 600 weapons on its attributes page, and an arsenal of 1,000
// weapons, every list scrolled to its top.
class ListRevealTest : public test::ListsTest {
 public:
  // The base set-up comes first because it installs and loads the language file before the
  // application is built. The window has a fixed size and is exposed before the lists are filled,
  // so the rows are laid out in a real viewport much shorter than 600 rows.
  void SetUp() override {
    ListsTest::SetUp();
    app = std::make_unique<ROLKApp>();
    app->resize(1200, 800);
    app->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    tab = app->active_tab();
    CharacterState& cs = *tab->state;
    for (std::size_t i = 0; i < CHARACTER_ROWS; ++i) {
      cs.attributes.push_back(std::make_shared<LevelledEntry>("Agility", 1, "1"));
      cs.weapons.push_back(std::make_shared<WeaponRecord>("Blade " + std::to_string(i)));
    }
    // The entries were pushed straight into the lists, so the history starts afresh here and the
    // undo steps of a case are its own.
    cs.reset_history();
    tab->show_page(1);
    tab->rebuild_all_lists();
    app->open_arsenal();
    arsenal = app->arsenal();
    ArsenalWeapons weapons;
    for (std::size_t i = 0; i < ARSENAL_WEAPONS; ++i) {
      weapons.push_back(std::make_shared<ArsenalWeapon>());
      weapons.back()->name = "Spear " + std::to_string(i);
    }
    arsenal->replace_weapons(std::move(weapons));
    // Lets queued layout and row filling run before a test scrolls or acts.
    QApplication::processEvents();
  }

  LevelledList* attrs() const { return tab->page2()->attr_list(); }
  WeaponList* weaps() const { return tab->page2()->weap_list(); }
  // Scrolls the region that holds `row` back to its top, as a player who looks elsewhere.
  static void to_top(const QWidget* row) {
    // Takes any row inside a scroll region; a row outside one would give a null pointer here.
    region_around(row)->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
  }

  // Declared before the application, so it is destroyed after it and the scripted dialogs are
  // still in place while the windows close.
  test::ScopedFakeDialogs fake;
  std::unique_ptr<ROLKApp> app;
  // Borrowed from the application, as is the arsenal window below; both are set in SetUp and must
  // not be deleted here.
  CharacterTab* tab = nullptr;
  ArsenalWindow* arsenal = nullptr;
};

struct RevealCase {
  const char* name;
  // Does what the player does and returns the row it touched.
  std::function<const QWidget*(ListRevealTest&)> act;
};

class ListRevealCases : public ListRevealTest, public ::testing::WithParamInterface<RevealCase> {};

// Processes pending events before measuring, so a row that is in view at first but pushed out by
// later filling fails the test.
TEST_P(ListRevealCases, LeaveTheTouchedRowWhollyInViewWithTheFocusInIt) {
  const QWidget* row = GetParam().act(*this);
  ASSERT_NE(row, nullptr);
  QApplication::processEvents();  // rows filled after the reveal do not push it away
  const ScrollRegion* region = region_around(row);
  ASSERT_NE(region, nullptr);
  // The row's rectangle in viewport coordinates. QRect's bottom is top + height - 1, so in a view
  // 500 high the last bottom that still fits is 499.
  const QRect at(row->mapTo(region->viewport(), QPoint(0, 0)), row->size());
  EXPECT_TRUE(row->isVisible());
  EXPECT_TRUE(at.top() >= 0 && at.bottom() < region->viewport()->height())
      << "row at " << at.top() << " to " << at.bottom() << ", view 0 to " << region->viewport()->height() - 1;
  // Asks the row's own window for its focus widget, which is known even while another window is
  // the active one.
  const QWidget* focus = row->window()->focusWidget();
  EXPECT_TRUE(focus != nullptr && row->isAncestorOf(focus));
}

// Slots count from 0, so after an add to 600 rows the new one is slot 600, the value of
// CHARACTER_ROWS; the arsenal's is slot 1000. Each case looks its row up after the action, when
// the pool has a slot for it.
const RevealCase REVEAL_CASES[] = {
    {"AddToA600RowList",
     [](ListRevealTest& t) -> const QWidget* {
       ListRevealTest::to_top(t.attrs()->row_pool()[0].row);
       t.attrs()->name_combo()->setCurrentIndex(0);
       t.attrs()->add();
       return t.attrs()->row_pool()[CHARACTER_ROWS].row;
     }},
    {"AddToA600WeaponList",
     [](ListRevealTest& t) -> const QWidget* {
       ListRevealTest::to_top(t.weaps()->pool()[0].row);
       t.weaps()->add();
       return t.weaps()->pool()[CHARACTER_ROWS].row;
     }},
    {"CopyInFromTheArsenalWhileAnotherPageIsShown",
     [](ListRevealTest& t) -> const QWidget* {
       ListRevealTest::to_top(t.weaps()->pool()[0].row);
       // Leaves the attributes page, so the copy has to bring page 1 back as well as reveal the
       // new row.
       t.tab->show_page(0);
       t.arsenal->copy_to_char(ARSENAL_WEAPONS - 1);
       EXPECT_EQ(t.tab->current_page(), 1);
       EXPECT_EQ(t.tab->state->weapons.back()->name->get(), "Spear 999");
       return t.weaps()->pool()[CHARACTER_ROWS].row;
     }},
    {"UndoOfADeleteInA600RowList",
     [](ListRevealTest& t) -> const QWidget* {
       // Erases through the history, so there is a step to undo; the direct change needs a rebuild
       // before the list shows it. The undo then has to reveal slot 300, in the middle of the
       // list.
       t.tab->state->history->erase(list_ptr(t.tab->state->attributes), 300);
       t.attrs()->rebuild();
       ListRevealTest::to_top(t.attrs()->row_pool()[0].row);
       t.tab->undo();
       return t.attrs()->row_pool()[300].row;
     }},
    {"RedoOfAnAddInA600RowList",
     [](ListRevealTest& t) -> const QWidget* {
       // The add and undo only prepare the redo. Scrolling to the top comes after them, or the
       // view could still be where the add left it.
       t.attrs()->add();
       t.tab->undo();
       ListRevealTest::to_top(t.attrs()->row_pool()[0].row);
       t.tab->redo();
       return t.attrs()->row_pool()[CHARACTER_ROWS].row;
     }},
    {"QuickAddToA1000WeaponArsenal",
     [](ListRevealTest& t) -> const QWidget* {
       ListRevealTest::to_top(t.arsenal->pool()[0].row);
       t.arsenal->quick_add();
       return t.arsenal->pool()[ARSENAL_WEAPONS].row;
     }},
    {"AddFromTheFormToA1000WeaponArsenal",
     [](ListRevealTest& t) -> const QWidget* {
       ListRevealTest::to_top(t.arsenal->pool()[0].row);
       t.arsenal->add_form()->add_button()->click();
       return t.arsenal->pool()[ARSENAL_WEAPONS].row;
     }},
    {"UndoOfADeleteInA1000WeaponArsenal",
     [](ListRevealTest& t) -> const QWidget* {
       // The answer has to be queued before the delete that uses it.
       t.fake->yes_no_answers = {true};
       t.arsenal->delete_weapon(500);
       ListRevealTest::to_top(t.arsenal->pool()[0].row);
       t.arsenal->undo();
       EXPECT_EQ(t.arsenal->weapons()[500]->cur_name(), "Spear 500");
       return t.arsenal->pool()[500].row;
     }},
    {"RedoOfAnAddInA1000WeaponArsenal",
     [](ListRevealTest& t) -> const QWidget* {
       t.arsenal->quick_add();
       t.arsenal->undo();
       ListRevealTest::to_top(t.arsenal->pool()[0].row);
       t.arsenal->redo();
       return t.arsenal->pool()[ARSENAL_WEAPONS].row;
     }},
};

// GoogleTest allows only letters, digits and underscores in these names and wants them unique, so
// the names in the table have no blanks.
INSTANTIATE_TEST_SUITE_P(Lists, ListRevealCases, ::testing::ValuesIn(REVEAL_CASES),
                         [](const ::testing::TestParamInfo<RevealCase>& info) { return info.param.name; });

// A host that adds no weapon to a character, enough for an arsenal window that is tested on its
// own.
struct NoTabHost : ArsenalHost {
  std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr) override { return std::nullopt; }
};

// The arsenal's unsaved mark follows its history's saved point, as a character tab's does.
TEST_F(ListRevealTest, TheArsenalMarkFollowsTheSavedPoint) {
  // Declared before the window that keeps a pointer to it, so it outlives the window.
  NoTabHost host;
  ArsenalWindow win(&host);
  win.show();
  win.quick_add();
  fake->file_answers = {QString::fromStdString((install.path() / "a.json").string())};
  win.save();
  ASSERT_FALSE(win.unsaved());

  struct Step {
    const char* name;
    std::function<void()> act;
    bool unsaved;
    bool can_undo;
    bool can_redo;
  };
  // The steps run in order, each from the state the last one left. The quick add before the first
  // save stays undoable throughout, so undo is enabled even back at a saved state. The second save
  // moves the saved point past the edit: the next undo therefore marks the arsenal unsaved, where
  // the first undo had cleared the mark.
  const Step steps[] = {
      {"edit", [&] { win.weapons()[0]->name_var->set("Pike"); }, true, true, false},
      {"undo back to the saved state", [&] { win.undo_button()->click(); }, false, true, true},
      {"redo", [&] { win.redo_button()->click(); }, true, true, false},
      {"save",
       [&] {
         fake->file_answers = {QString::fromStdString((install.path() / "b.json").string())};
         win.save();
       },
       false, true, false},
      {"undo before the saved state", [&] { win.undo(); }, true, true, true},
      {"redo to it", [&] { win.redo(); }, false, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(win.unsaved(), step.unsaved);
    EXPECT_EQ(win.windowTitle().endsWith(" •"), step.unsaved);
    EXPECT_EQ(win.undo_button()->isEnabled(), step.can_undo);
    EXPECT_EQ(win.redo_button()->isEnabled(), step.can_redo);
  }
}

// Undone back to where it started, the arsenal is not named by the quit question.
TEST_F(ListRevealTest, QuittingAfterUndoingTheArsenalBackAsksNothingOfIt) {
  // Clears the character's own mark, so that only the arsenal's state is in question on closing.
  tab->state->mark_clean();
  arsenal->quick_add();
  arsenal->undo();
  app->close();
  for (const auto& asked : fake->asked)
    EXPECT_FALSE(asked.text.contains("arsenal")) << asked.text.toStdString();
}

}  // namespace
}  // namespace rolk
