/*
 * Exercises the arsenal window as a user would, by finding widgets through their object names and
 * clicking or typing into them. The add form and quick-add put weapons in a list, and a pool of
 * row widgets shows that list by position. Each weapon holds observable variables that its row
 * edits, plain fields that follow them, and maps of advantages and defects. Expected costs come
 * from the rules code, so the checks compare the label with the model instead of with fixed
 * prices. Dialog answers are queued before the click that needs them.
 */
#include "arsenal/ui/arsenal_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "arsenal/ui/arsenal_add_form.h"
#include "arsenal/ui/arsenal_host.h"
#include "common/int_or.h"
#include "fake_dialogs.h"
#include "lists_test_support.h"
#include "model/rules.h"
#include "ui/kit/entry.h"

namespace rolk {
namespace {

// Reports that no character took the weapon, which leads the copy command to its warning.
struct NoTabHost : ArsenalHost {
  std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr) override { return std::nullopt; }
};

// Searches all descendants for both the type and the name. A miss is recorded as a failure but
// does not stop the test, so the result can be null and a caller that uses it directly would
// crash.
template <typename T>
T* find(QWidget* root, const QString& name) {
  T* w = root->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

class ArsenalWindowTest : public test::ListsTest {
 protected:
  NoTabHost host;
  test::ScopedFakeDialogs fake;
  ArsenalWindow win{&host};

  QString text_of(const QString& label) { return find<QLabel>(&win, label)->text(); }
  // Goes through the button's own click, so a disabled button does nothing here, as for a user.
  void click(const QString& button) {
    if (auto* b = find<QPushButton>(&win, button)) b->click();
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& w : win.weapons()) out.push_back(w->cur_name());
    return out;
  }
  // What the rules charge for the weapon as it stands, by the "Default" formula.
  std::string expected_cost(const ArsenalWeapon& w) {
    // The record is built from the row's current texts, and the maps are copied in separately
    // because the constructor call does not carry them. Level and modifier go in as numbers too,
    // since the text may be empty or not a number.
    WeaponRecord r(w.cur_name(), w.cur_level(), w.cur_modifier(), w.cur_gear());
    r.advantages = w.advantages;
    r.defects = w.defects;
    return weapon_cost(*config(), r, int_or(r.level), int_or(r.modifier), "Default").text() + " CP";
  }
};

TEST_F(ArsenalWindowTest, NewWindowShowsTheFormAndAnEmptyList) {
  // Shown first because isVisible() is true only when the whole chain of parents is visible.
  win.show();
  EXPECT_EQ(win.windowTitle(), "⚔  The Arsenal");
  EXPECT_EQ(win.size(), QSize(720, 760));
  EXPECT_EQ(win.minimumSize(), QSize(560, 480));
  EXPECT_EQ(text_of("arsFormHeading"), "New Weapon");
  EXPECT_EQ(text_of("arsListHeading"), "Arsenal");
  EXPECT_EQ(text_of("arsHint"), "— click  ➤  to copy to the active character");
  EXPECT_TRUE(find<QLabel>(&win, "arsEmpty")->isVisible());
  EXPECT_EQ(find<QLabel>(&win, "arsEmpty")->text(), "No weapons yet.");
  EXPECT_EQ(find<QPushButton>(&win, "arsQuickAdd")->text(), "+ New Weapon");
  EXPECT_EQ(find<QPushButton>(&win, "arsSave")->text(), "💾 Save Arsenal");
  EXPECT_TRUE(win.pool().empty());

  // Closing only hides: the same window, with its weapons, comes back.
  win.quick_add();
  win.close();
  EXPECT_FALSE(win.isVisible());
  win.show();
  EXPECT_EQ(win.weapons().size(), 1u);
}

TEST_F(ArsenalWindowTest, QuickAddNamesByCountAndDeleteAsksFirst) {
  win.show();
  click("arsQuickAdd");
  click("arsQuickAdd");
  EXPECT_EQ(names(), (std::vector<std::string>{"Weapon 1", "Weapon 2"}));
  EXPECT_EQ(win.status_text(), "Added \"Weapon 2\".");
  EXPECT_FALSE(find<QLabel>(&win, "arsEmpty")->isVisible());
  const ArsenalWeapon& w = *win.weapons()[0];
  EXPECT_EQ(w.cur_level(), "1");
  EXPECT_EQ(w.cur_modifier(), "0");
  EXPECT_FALSE(w.cur_gear());

  // Answers are used in order: the first delete is declined and keeps both weapons, the second is
  // accepted.
  fake->yes_no_answers = {false, true};
  click("arsDelete0");
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "ask_yes_no_warning");
  EXPECT_EQ(fake->asked[0].title, "Delete Weapon");
  EXPECT_EQ(fake->asked[0].text, "Remove \"Weapon 1\" from the Arsenal?");
  EXPECT_EQ(win.weapons().size(), 2u);
  click("arsDelete0");
  EXPECT_EQ(names(), (std::vector<std::string>{"Weapon 2"}));
  EXPECT_EQ(win.status_text(), "Removed \"Weapon 1\".");
  // One weapon is left, so it moves to row 0 and row 1 has nothing to show.
  EXPECT_TRUE(find<QFrame>(&win, "arsRow1")->isHidden());

  // Names count the weapons, so they can repeat.
  click("arsQuickAdd");
  // One weapon remained, so the next number is 1 + 1 = 2, although "Weapon 2" is already taken.
  EXPECT_EQ(names(), (std::vector<std::string>{"Weapon 2", "Weapon 2"}));
  EXPECT_EQ(win.pool().size(), 2u);  // the hidden row was reused
  EXPECT_FALSE(find<QFrame>(&win, "arsRow1")->isHidden());
}

TEST_F(ArsenalWindowTest, AddFromTheFormTrimsTheNameOnlyAndResetsTheForm) {
  win.show();
  ArsenalAddForm* form = win.add_form();
  QTest::keyClicks(find<Entry>(&win, "arsNewName"), "  Axe  ");
  // The odd spaces and the "x" are there to show that these texts reach the weapon unchanged,
  // while the typed name loses its outer spaces.
  form->level->set(" 3");
  form->modifier->set("x");
  form->desc->set(" heavy ");
  find<QCheckBox>(&win, "arsNewGear")->click();
  // Ticking the gear box lowered the limit, as gear may have level 0.
  EXPECT_EQ(form->level_box()->lower(), 0);
  form->toggle_panel();
  auto* accurate = find<QCheckBox>(&win, "adv_Accurate");
  // The item shows its weight and tells what it does.
  EXPECT_EQ(accurate->text(), "Accurate [+1]");
  EXPECT_EQ(accurate->toolTip(), "Easier to hit with.");
  EXPECT_EQ(accurate->accessibleDescription(), "Easier to hit with.");
  accurate->click();
  // The toggle follows the ticks while the panel is open.
  EXPECT_EQ(form->toggle_button()->text(), "▼ Adv/Def  [+1]");
  click("arsAddButton");

  ASSERT_EQ(win.weapons().size(), 1u);
  const ArsenalWeapon& w = *win.weapons()[0];
  EXPECT_EQ(w.cur_name(), "Axe");
  EXPECT_EQ(w.cur_level(), " 3");
  EXPECT_EQ(w.cur_modifier(), "x");
  EXPECT_EQ(w.cur_desc(), " heavy ");
  EXPECT_TRUE(w.cur_gear());
  // One tick stands for level 1. The same click has emptied the form's staging map, so the weapon
  // must hold its own copy.
  EXPECT_EQ(w.advantages, (KeyLevels{{"Accurate", 1}}));
  EXPECT_EQ(win.status_text(), "Added \"Axe\".");
  // A closed panel's toggle lists the chosen names before the sum; the open one above shows the
  // sum alone.
  EXPECT_EQ(find<QPushButton>(&win, "arsToggle0")->text(), "▶ Adv/Def  Accurate  [+1]");

  EXPECT_EQ(form->name->get(), "");
  EXPECT_EQ(form->level->get(), "1");
  EXPECT_EQ(form->modifier->get(), "0");
  EXPECT_FALSE(form->gear->get());
  EXPECT_EQ(form->desc->get(), "");
  EXPECT_TRUE(form->staging_advantages.empty());
  EXPECT_FALSE(form->panel_open());
  // The limit has to return to 1 together with the unticked gear box.
  EXPECT_EQ(form->level_box()->lower(), 1);
  EXPECT_EQ(form->toggle_button()->text(), "▶ Adv/Def");

  // Trimming leaves nothing, so the name falls back to the count: one weapon in the list gives
  // "Weapon 2".
  form->name->set("   ");
  click("arsAddButton");
  EXPECT_EQ(win.weapons().back()->cur_name(), "Weapon 2");
}

TEST_F(ArsenalWindowTest, MovesStayInsideTheList) {
  win.show();
  for (int i = 0; i < 3; ++i) win.quick_add();
  // Moving the first row up or the last row down has to leave the order alone.
  click("arsUp0");
  click("arsDown2");
  EXPECT_EQ(names(), (std::vector<std::string>{"Weapon 1", "Weapon 2", "Weapon 3"}));
  // From 1, 2, 3 the last moves up to give 1, 3, 2; then the first moves down to give 3, 1, 2.
  click("arsUp2");
  EXPECT_EQ(names(), (std::vector<std::string>{"Weapon 1", "Weapon 3", "Weapon 2"}));
  click("arsDown0");
  EXPECT_EQ(names(), (std::vector<std::string>{"Weapon 3", "Weapon 1", "Weapon 2"}));
  // Widget names belong to positions, so row 0 now shows whichever weapon comes first.
  EXPECT_EQ(find<Entry>(&win, "arsName0")->text(), "Weapon 3");
  EXPECT_EQ(win.status_text(), "Added \"Weapon 3\".");  // moving shows no status
}

TEST_F(ArsenalWindowTest, RowFiguresFollowLevelAndGearAtOnce) {
  win.show();
  win.quick_add();
  // The map is assigned directly, so the list is rebuilt before the row's price is read.
  win.weapons()[0]->advantages = {{"Spreading", 1}};
  win.rebuild_list();
  const ArsenalWeapon& w = *win.weapons()[0];
  auto* level = find<IntSpinBox>(&win, "arsLevel0");
  auto* cost = find<QLabel>(&win, "arsCost0");
  auto* damage = find<QLabel>(&win, "arsDamage0");
  EXPECT_EQ(cost->text().toStdString(), expected_cost(w));
  // Kept as text, because the label itself changes with the next edit.
  const QString cost_at_1 = cost->text();
  const QString damage_at_1 = damage->text();

  test::type_into(level, "3");
  EXPECT_EQ(w.level, "3");  // copied back into the plain field on the write
  EXPECT_EQ(cost->text().toStdString(), expected_cost(w));
  EXPECT_NE(cost->text(), cost_at_1);
  EXPECT_NE(damage->text(), damage_at_1);
  EXPECT_TRUE(damage->text().startsWith("Dmg: "));

  // An emptied level prices the weapon at level 0.
  auto* level_edit = level->findChild<QLineEdit*>();
  // Selecting and deleting takes the path of real key presses. The level must stay an empty text
  // and not turn into "0".
  level_edit->selectAll();
  QTest::keyClick(level_edit, Qt::Key_Delete);
  EXPECT_EQ(cost->text().toStdString(), expected_cost(w));
  EXPECT_EQ(w.cur_level(), "");

  // The level steps down to 0 only for gear; a typed value outside the range stays as typed.
  win.weapons()[0]->level_var->set("1");
  // Without gear the lower limit is 1, so a step down from 1 goes nowhere.
  level->stepBy(-1);
  EXPECT_EQ(w.cur_level(), "1");
  find<QCheckBox>(&win, "arsGear0")->click();
  EXPECT_TRUE(w.gear);
  EXPECT_EQ(level->lower(), 0);
  EXPECT_EQ(cost->text().toStdString(), expected_cost(w));
  // With gear the limit is 0, so the same step now takes 1 to 0.
  level->stepBy(-1);
  EXPECT_EQ(w.cur_level(), "0");
  find<QCheckBox>(&win, "arsGear0")->click();
  // Unticking gear raises the limit again but does not push the existing 0 up to 1.
  EXPECT_EQ(level->lower(), 1);
  EXPECT_EQ(w.cur_level(), "0");
  test::type_into(level, "25");
  EXPECT_EQ(w.cur_level(), "25");
  EXPECT_EQ(cost->text().toStdString(), expected_cost(w));

  // Ticks in the row's panel reprice the row and relabel its toggle.
  win.toggle_row(0);
  // Searched inside the row's panel, because the add form names its tick boxes in the same way and
  // a search from the window could find one of those.
  find<QCheckBox>(find<QWidget>(&win, "arsPanel0"), "def_Slow")->click();
  EXPECT_EQ(w.defects, (KeyLevels{{"Slow", 1}}));
  EXPECT_EQ(cost->text().toStdString(), expected_cost(w));
  // Both sums are shown with their sign: Spreading at level 1 gives +2 and Slow at level 1 gives
  // -1.
  EXPECT_EQ(find<QPushButton>(&win, "arsToggle0")->text(), "▼ Adv/Def  [+2, -1]");
  win.rebuild_list();  // a rebuild closes the panel
  EXPECT_FALSE(win.pool()[0].panel_open);
}

TEST_F(ArsenalWindowTest, CopyWithoutACharacterTabWarns) {
  win.quick_add();
  win.copy_to_char(0);
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "warning");
  EXPECT_EQ(fake->asked[0].title, "No Character");
  EXPECT_EQ(fake->asked[0].text, "No character tab is open.\nOpen or create a character first.");
  // The status still tells of the earlier add, so the failed copy wrote none of its own.
  EXPECT_EQ(win.status_text(), "Added \"Weapon 1\".");
}

TEST_F(ArsenalWindowTest, AStatusIsClearedOnlyIfStillShown) {
  // With 600 ms, the first text is due at 600 and the second, set at 300, at 900. The check falls
  // at about 750, between the two, which leaves some 150 ms on either side.
  win.set_status_delay_ms(600);
  win.set_status("first");
  QTest::qWait(300);
  win.set_status("second");
  QTest::qWait(450);  // the first text's timer has run, the second's not yet
  EXPECT_EQ(win.status_text(), "second");
  EXPECT_TRUE(QTest::qWaitFor([this] { return win.status_text().isEmpty(); }, 2000));
}

TEST_F(ArsenalWindowTest, EachVariableKeepsOneWatchOverRebuilds) {
  win.show();
  for (int i = 0; i < 3; ++i) win.quick_add();
  // Yields five numbers per weapon, one for each variable, in list order. A watch added again on a
  // rebuild would show as a higher number.
  auto counts = [this] {
    std::vector<std::size_t> out;
    for (const auto& w : win.weapons()) {
      for (const ObservableBase* v : std::initializer_list<const ObservableBase*>{
               w->name_var.get(), w->level_var.get(), w->mod_var.get(), w->desc_var.get(), w->gear_var.get()})
        out.push_back(v->watch_count());
    }
    return out;
  };
  const auto first = counts();
  // Each pass rebuilds and swaps the first two weapons; after 40 swaps, an even number, they stand
  // as they began.
  for (int i = 0; i < 40; ++i) {
    win.rebuild_list();
    win.move(0, 1);
  }
  win.refresh_title();
  win.move(2, -1);
  // Sorting by name undoes the last move. The counts are listed by position, so the weapons need
  // their first order again before the comparison.
  std::sort(win.weapons().begin(), win.weapons().end(),
            [](const auto& a, const auto& b) { return a->cur_name() < b->cur_name(); });
  win.rebuild_list();
  EXPECT_EQ(counts(), first);

  // One write, one refresh: the row shows the new figures, and the plain field follows.
  const ArsenalWeapon& w = *win.weapons()[1];
  w.level_var->set("4");
  EXPECT_EQ(w.level, "4");
  EXPECT_EQ(find<QLabel>(&win, "arsCost1")->text().toStdString(), expected_cost(w));
}

TEST_F(ArsenalWindowTest, RowFieldsAreNamedAfterTheirWeapon) {
  win.show();
  win.quick_add();
  // It also puts the cursor at the end, so the typed "x" is appended and gives "Weapon 1x".
  find<Entry>(&win, "arsName0")->end(false);  // a field not focused shows its text from the start
  QTest::keyClicks(find<Entry>(&win, "arsName0"), "x");
  EXPECT_EQ(win.weapons()[0]->name, "Weapon 1x");
  // Field names have to follow a rename at once, while the row's buttons keep names without the
  // weapon.
  EXPECT_EQ(find<IntSpinBox>(&win, "arsLevel0")->accessibleName(), "Level of Weapon 1x");
  EXPECT_EQ(find<IntSpinBox>(&win, "arsMod0")->accessibleName(), "Modifier of Weapon 1x");
  EXPECT_EQ(find<Entry>(&win, "arsDesc0")->accessibleName(), "Description of Weapon 1x");
  EXPECT_EQ(find<QPushButton>(&win, "arsUp0")->accessibleName(), "Move up");
  EXPECT_EQ(find<QPushButton>(&win, "arsDown0")->accessibleName(), "Move down");
  EXPECT_EQ(find<QPushButton>(&win, "arsDelete0")->accessibleName(), "Delete");
  EXPECT_EQ(find<QPushButton>(&win, "arsCopy0")->accessibleName(), "Copy to character");
  EXPECT_EQ(find<Entry>(&win, "arsNewName")->accessibleName(), "Name of the new weapon");

  // Tab runs through a row in the order it is shown, and rows made later come before the
  // quick-add button.
  win.quick_add();
  // The walk starts at the second row's name field, so that field is not in the expected list.
  QWidget* w = find<Entry>(&win, "arsName1");
  const QStringList expected = {"arsUp1",  "arsDown1", "arsDelete1", "arsCopy1",   "arsLevel1",
                                "arsMod1", "arsGear1", "arsDesc1",   "arsToggle1", "arsQuickAdd"};
  for (const QString& name : expected) {
    // Steps over widgets that Tab would skip, and over those that hand their focus to another
    // widget, until it reaches a real stop.
    do {
      w = w->nextInFocusChain();
    } while (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() != nullptr);
    // A spin box's text field takes the focus for it.
    auto* spin = qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    EXPECT_EQ(spin != nullptr ? spin->objectName() : w->objectName(), name);
  }
}

TEST_F(ArsenalWindowTest, FilterShowsOnlyWeaponsWhoseNameOrDescriptionHoldsIt) {
  win.show();
  for (int i = 0; i < 3; ++i) click("arsQuickAdd");
  win.weapons()[0]->name_var->set("Épée longue");
  win.weapons()[1]->name_var->set("Rifle");
  // This weapon keeps the name "Weapon 3", so only its description can match.
  win.weapons()[2]->desc_var->set("an old EPEE");
  auto* filter = find<QLineEdit>(&win, "arsFilter");
  EXPECT_EQ(filter->accessibleName(), "Filter");
  auto shown = [this] {
    std::vector<bool> out;
    // Pool and weapons share their index. isHidden() reads the row's own flag, whatever its
    // parents' state.
    for (std::size_t i = 0; i < win.weapons().size(); ++i) out.push_back(!win.pool()[i].row->isHidden());
    return out;
  };
  QTest::keyClicks(filter, "epee");  // neither case nor accents count
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
  filter->clear();
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  QTest::keyClicks(filter, "rif");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  click("arsQuickAdd");  // a new weapon is never hidden by the filter
  // The filter still held "rif", which "Weapon 4" does not contain, so it is emptied to let the
  // new row show.
  EXPECT_TRUE(filter->text().isEmpty());
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
}

}  // namespace
}  // namespace rolk
