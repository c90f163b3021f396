// The main window at its minimum size and with many tabs: rows fit their lists, tab strips
// scroll instead of squeezing their tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include "app/rolk_app.h"
#include "arsenal/ui/arsenal_window.h"
#include "fake_dialogs.h"
#include "model/levelled_entry.h"
#include "model/weapon_record.h"
#include "ui/character_tab.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/theme.h"
#include "ui/kit/wrap_row.h"
#include "ui/mecha_editor.h"
#include "ui/page5_mecha.h"
#include "ui/themed_app.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

// Uses the full shipped English configuration instead of the small fixture, because the widths
// under test depend on its real names and texts.
class SmallWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install("eng",
                    read_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml"));
    install.start("eng");
  }
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

// Handling one layout request can post further ones, so the event loop is run several times before
// anything is measured.
void settle() {
  for (int i = 0; i < 5; ++i) QTest::qWait(10);
}

// The longest key of a table, by its shown name: the row most likely not to fit.
std::string longest(const std::vector<CostedRow>& rows) {
  std::string best;
  for (const CostedRow& row : rows) {
    // Separators are not rows with a name. On a tie the earlier row stays, and a table of nothing
    // but separators gives an empty key.
    if (!row.is_separator() && display_name(row.key).size() > display_name(best).size()) best = row.key;
  }
  return best;
}

// Every shown widget named like `pattern` lies wholly inside the viewport of the scrollable
// region around it; returns how many were checked.
int expect_inside_regions(const QWidget* root, const QRegularExpression& pattern) {
  int checked = 0;
  for (QWidget* w : root->findChildren<QWidget*>(pattern)) {
    // Widgets on pages not shown have no meaningful place on screen, so they are skipped and not
    // counted.
    if (!w->isVisibleTo(root->window())) continue;
    const QWidget* region = w->parentWidget();
    while (region != nullptr && !SCROLL_CANVASES.contains(region)) region = region->parentWidget();
    // A widget outside a scrollable region is skipped as well. The callers therefore check the
    // returned count, or a pattern that matched nothing would pass.
    if (region == nullptr) continue;
    // The cast is unchecked and relies on SCROLL_CANVASES holding nothing but ScrollRegion
    // widgets.
    const QWidget* viewport = static_cast<const ScrollRegion*>(region)->viewport();
    const QRect rect(w->mapTo(viewport, QPoint(0, 0)), w->size());
    EXPECT_GE(rect.left(), 0) << w->objectName().toStdString();
    // QRect::right() is left + width - 1, so a widget 100 wide at 0 ends at 99 and just fits a
    // view of 100. Top and bottom are not checked, as a list may scroll that way.
    EXPECT_LE(rect.right(), viewport->width() - 1) << w->objectName().toStdString() << " ends at "
                                                   << rect.right() << " in a view of " << viewport->width();
    ++checked;
  }
  return checked;
}

TEST_F(SmallWindowTest, EveryRowFitsItsListAtTheMinimumSize) {
  // Declared before the app, so the theme is in place when the widgets are built and is taken back
  // after the window is gone.
  const ThemedApp look;  // it sets the sizes of the kit's buttons and fields
  ROLKApp app;
  CharacterTab* tab = app.active_tab();
  CharacterState& cs = *tab->state;
  const ConfigPtr cfg = config();
  cs.char_name->set(std::string(80, 'N'));
  // The entries go straight into the lists, past the history, so the pages are brought up to date
  // by rebuild_all_lists() below.
  cs.attributes.push_back(std::make_shared<LevelledEntry>(longest(cfg->ATTRIBUTES), 1, "20", "", "-99"));
  cs.defects.push_back(std::make_shared<LevelledEntry>(longest(cfg->DEFECTS), 1, "20", "", "-99"));
  cs.weapons.push_back(std::make_shared<WeaponRecord>(std::string(40, 'W'), "20"));
  MechaStatePtr mecha = cs.new_mecha();
  mecha->attributes.push_back(std::make_shared<LevelledEntry>(longest(cfg->MECHA_ALL_ATTRIBUTES), 1, "20"));
  mecha->defects.push_back(std::make_shared<LevelledEntry>(longest(cfg->MECHA_ALL_DEFECTS), 1, "20"));
  mecha->weapons.push_back(std::make_shared<WeaponRecord>(std::string(40, 'M'), "20"));
  cs.mechas.push_back(mecha);
  tab->rebuild_all_lists();
  app.resize(app.minimumSize());
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));

  // The pattern is anchored at the start alone, so names with something after these prefixes match
  // too.
  const QRegularExpression row_parts(
      "^(rowDelete|rowDesc|weapDelete|weapDesc|skillDesc|combatDesc|summaryName|summaryMecha|summaryCost)");
  int checked = 0;
  // The check covers visible widgets, so each page is shown and settled before its rows are
  // measured.
  for (const int page : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(page);
    tab->show_page(page);
    settle();
    checked += expect_inside_regions(tab, row_parts);
  }
  // A lower bound on the rows seen, so that renamed widgets make the test fail instead of pass
  // unchecked.
  EXPECT_GE(checked, 12);

  app.open_arsenal();
  ArsenalWindow* arsenal = app.arsenal();
  arsenal->quick_add();
  arsenal->resize(arsenal->minimumSize());
  settle();
  EXPECT_GE(expect_inside_regions(arsenal, QRegularExpression("^ars(Delete|Desc)")), 1);
}

// sendEvent delivers the turn straight to the target and returns once it is handled, so the caller
// can read the scroll position at once.
void turn_wheel(QWidget* target, int delta) {
  const QPointF at(4, 4);
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

// `tab` lies wholly within the visible part of `strip`.
bool in_view(const TabStrip* strip, const QWidget* tab) {
  // The tab must be a descendant of the strip for mapTo to work. contains() wants the whole
  // rectangle, so a tab cut off at an edge is not in view.
  const QRect rect(tab->mapTo(strip, QPoint(0, 0)), tab->size());
  return strip->rect().contains(rect);
}

TEST_F(SmallWindowTest, CharacterTabsKeepAReadableWidthAndTheStripScrolls) {
  ROLKApp app;
  // Five tabs on top of the one the window opens with give tabButton0 to tabButton5, the last one
  // shown.
  for (int i = 1; i < 6; ++i) app.new_tab();
  // Setting the name also makes the character unsaved, which puts the mark at the end of the label
  // checked below.
  app.characters().tabs()[0]->state->char_name->set(std::string(60, 'L') + " the Long");
  app.resize(app.minimumSize());
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
  settle();

  TabStrip* strip = app.tab_strip();
  EXPECT_TRUE(strip->scrolls());
  const auto* first = app.findChild<QPushButton*>("tabButton0");
  const auto* last = app.findChild<QPushButton*>("tabButton5");
  EXPECT_TRUE(first->text().contains("…")) << first->text().toStdString();
  EXPECT_TRUE(first->text().endsWith(" •")) << "the unsaved mark survives the elision";
  // The label is shortened, so the tooltip has to carry the full name.
  EXPECT_EQ(first->toolTip().toStdString(), std::string(60, 'L') + " the Long");
  EXPECT_GE(last->width(), last->sizeHint().width()) << "no tab is squeezed";
  EXPECT_TRUE(in_view(strip, last)) << "the new tab is shown";

  app.switch_to(0);
  settle();
  EXPECT_TRUE(in_view(strip, app.findChild<QPushButton*>("tabButton0")));
  // The position is taken after the strip has brought the first tab into view, so the turn and the
  // arrow clicks below are measured from there.
  const int start = strip->scroll_pos();
  // A turn over a tab reaches the strip's view (Qt passes on only turns from the system).
  turn_wheel(strip->content()->parentWidget(), -240);
  EXPECT_GT(strip->scroll_pos(), start) << "the wheel scrolls the strip";
  QTest::mouseClick(strip->back_arrow(), Qt::LeftButton);
  QTest::mouseClick(strip->back_arrow(), Qt::LeftButton);
  EXPECT_EQ(strip->scroll_pos(), start);
}

// The arrows reach every tab without changing the one shown: with the last of twelve shown, ◀
// goes all the way back to the first, which the strip does not pull out of view again.
TEST_F(SmallWindowTest, TheBackArrowScrollsTwelveTabsFromTheLastToTheFirst) {
  ROLKApp app;
  // Eleven more tabs make twelve, so the last one has index 11.
  for (int i = 1; i < 12; ++i) app.new_tab();
  app.resize(app.minimumSize());
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
  settle();
  TabStrip* strip = app.tab_strip();
  ASSERT_EQ(app.active_idx(), 11);
  EXPECT_TRUE(in_view(strip, app.findChild<QPushButton*>("tabButton11")));
  EXPECT_FALSE(in_view(strip, app.findChild<QPushButton*>("tabButton0")));
  // The arrow is disabled once there is nothing left to scroll back to, which ends the loop; the
  // limit of 100 keeps a failure from looping for ever.
  for (int click = 0; click < 100 && strip->back_arrow()->isEnabled(); ++click) {
    QTest::mouseClick(strip->back_arrow(), Qt::LeftButton);
    settle();
  }
  EXPECT_EQ(strip->scroll_pos(), 0);
  EXPECT_TRUE(in_view(strip, app.findChild<QPushButton*>("tabButton0")));
  // Scrolling moves the view and not the choice: the last character is still the one shown.
  EXPECT_EQ(app.active_idx(), 11);
}

TEST_F(SmallWindowTest, TwelveMechaScrollTheirStripAndKeepTheirNames) {
  ROLKApp app;
  app.resize(app.minimumSize());
  app.show();
  CharacterTab* tab = app.active_tab();
  tab->show_page(4);
  Page5Mecha* page = tab->page5();
  for (int i = 0; i < 12; ++i) page->new_mecha();
  settle();
  TabStrip* strip = page->strip();
  EXPECT_TRUE(strip->scrolls());
  const auto* shown = page->findChild<QPushButton*>("mechaTab11");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(in_view(strip, shown));
  // The whole name is expected here, without the shortening a long character name gets.
  EXPECT_EQ(shown->text(), QString::fromStdString(page->editors()[11]->mecha()->name->get()));
  page->switch_to(0);
  settle();
  EXPECT_TRUE(in_view(strip, page->findChild<QPushButton*>("mechaTab0")));
}

// A long translation wraps the navigation bar instead of cutting its buttons' texts; a short one
// keeps it on one row.
TEST_F(SmallWindowTest, TheNavigationBarWrapsRatherThanSqueezeItsButtons) {
  install.install("fra", read_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_fra.toml"));
  // Started again after adding French, since start() is what lists the installed languages.
  install.start("eng");
  const ThemedApp look;
  ROLKApp app;
  app.show();
  struct Case {
    const char* lang;
    int width;
    bool wrapped;
  };
  // English and French at the same 1260 pixels differ in wrapping, so it is the longer texts that
  // cause it; the third case narrows the window further.
  for (const Case& c : {Case{"eng", 1260, false}, Case{"fra", 1260, true}, Case{"fra", 1100, true}}) {
    SCOPED_TRACE(std::string(c.lang) + " at " + std::to_string(c.width));
    app.switch_language(c.lang);
    app.resize(c.width, 700);
    settle();
    // Looked up again in each pass, because a language switch rebuilds the tab and an earlier
    // pointer may no longer be valid.
    const auto* bar = app.active_tab()->findChild<WrapRow*>("navBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->wrapped(), c.wrapped);
    int checked = 0;
    for (const QPushButton* button : bar->findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
      // The mapped point lies just past the button's right edge, so a value equal to the window's
      // width still fits.
      EXPECT_LE(button->mapTo(&app, QPoint(button->width(), 0)).x(), app.width())
          << button->text().toStdString();
      ++checked;
    }
    EXPECT_GE(checked, 14);
  }
}

}  // namespace
}  // namespace rolk
