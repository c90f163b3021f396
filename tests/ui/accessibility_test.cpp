// What assistive technology sees of the program: the accessibility tree of every page, the
// names of controls, figures read live, Tab order, the keyboard on buttons, message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "app/install_dialog.h"
#include "app/rolk_app.h"
#include "common/files.h"
#include "fake_dialogs.h"
#include "ui/character_tab.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/levelled_list.h"
#include "ui/mecha_editor.h"
#include "ui/page1_core.h"
#include "ui/page2_attrs.h"
#include "ui/page3_defects.h"
#include "ui/page4_skills.h"
#include "ui/page5_mecha.h"
#include "ui/themed_app.h"
#include "ui/weapon_list.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

// Qt keeps and owns these interfaces, so callers don't delete them. The result may be null, which
// the helpers below allow for.
QAccessibleInterface* iface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The name a screen reader says for an interface. A drop-down reports the item it shows as its
// name on this platform and is named through the label that labels it: it must have one, and
// carries the same name for the platforms that read it.
QString spoken_name(QAccessibleInterface* i) {
  // A visible marker instead of an empty name, so a failed comparison shows that the interface
  // itself is missing.
  if (i == nullptr) return "<no interface>";
  if (i->role() == QAccessible::ComboBox) {
    // A drop-down without a label relation comes back empty and so counts as unnamed, even when
    // its widget has an accessible name.
    if (i->relations(QAccessible::Label).isEmpty()) return {};
    return static_cast<QWidget*>(i->object())->accessibleName();
  }
  return i->text(QAccessible::Name);
}

QString name_of(QObject* object) { return spoken_name(iface(object)); }

// Every interface below `root`, depth first, in the order an assistive client lists them.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  if (root == nullptr) return;
  visit(root);
  for (int i = 0; i < root->childCount(); ++i) walk(root->child(i), visit);
}

// Check boxes and radio buttons are covered as abstract buttons. The two text editors are listed
// separately because neither class derives from the other.
bool interactive(const QObject* object) {
  return qobject_cast<const QAbstractButton*>(object) != nullptr ||
         qobject_cast<const QLineEdit*>(object) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
         qobject_cast<const QComboBox*>(object) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(object) != nullptr ||
         qobject_cast<const QTextEdit*>(object) != nullptr;
}

// "objectName (class)" of the interactive controls below `root` that carry no name.
QStringList unnamed_controls(QObject* root) {
  QStringList out;
  walk(iface(root), [&](QAccessibleInterface* i) {
    QObject* o = i->object();
    // Some interfaces, such as the items of a list, have no object and are passed over. A name of
    // blanks alone counts as missing.
    if (o != nullptr && interactive(o) && spoken_name(i).trimmed().isEmpty())
      out << o->objectName() + " (" + o->metaObject()->className() + ")";
  });
  return out;
}

// The first shown interface below `root` with this name (and role, when given), as a client
// looking for a control by what it is called finds it.
QAccessibleInterface* find_named(QObject* root, const QString& name,
                                 QAccessible::Role role = QAccessible::NoRole) {
  QAccessibleInterface* found = nullptr;
  walk(iface(root), [&](QAccessibleInterface* i) {
    // Hidden interfaces are skipped because several pages have controls with the same name, such
    // as "+ Add", and a client should get the one on show.
    if (found == nullptr && !i->state().invisible && i->text(QAccessible::Name) == name &&
        (role == QAccessible::NoRole || i->role() == role))
      found = i;
  });
  return found;
}

// A missing widget is recorded as a failure and returned as null, because a fatal assertion can't
// be used in a function that returns a value. The search goes through all levels below the parent.
template <typename T = QWidget>
T* child(QObject* parent, const QString& name) {
  T* w = parent->findChild<T*>(name);
  if (w == nullptr) ADD_FAILURE() << "no widget " << name.toStdString();
  return w;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  // The names and figures the tests expect come from this minimal configuration, such as "Agility"
  // as the attribute added first and "Fragile" as the first defect.
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.install_minimal("fra", "Français", false);
    install.start("eng");
  }

  // A character with a row in every list, a mecha with its own rows, and the summary built.
  static void fill(CharacterTab* tab) {
    Page2* p2 = tab->page2();
    auto* attrs = child<LevelledList>(p2, "attrList");
    attrs->add();  // Agility
    attrs->name_combo()->setCurrentIndex(2);
    attrs->add();  // Flight
    auto* weaps = child<WeaponList>(p2, "weapList");
    weaps->new_name()->set("Sword");
    weaps->add();
    // The panel is opened so that its controls are among those checked; the staging form below
    // gets the same treatment.
    weaps->toggle_row(0);  // its advantages/defects panel open
    weaps->toggle_staging();
    child<LevelledList>(tab->page3(), "defList")->add();
    tab->show_page(4);
    child<QPushButton>(tab->page5(), "addMecha")->click();
    // There is an editor to take only once the click above has made a mecha.
    MechaEditor* editor = tab->page5()->editors().front();
    child<LevelledList>(editor, "mechaAttrList")->add();
    child<LevelledList>(editor, "mechaDefList")->add();
    child<WeaponList>(editor, "mechaWeapList")->add();
    tab->show_page(5);
  }

  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(AccessibilityTest, NoControlOfAnyPageIsWithoutAName) {
  ROLKApp app;
  app.new_tab();  // close buttons on the tab buttons
  fill(app.active_tab());
  const QStringList unnamed = unnamed_controls(&app);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

TEST_F(AccessibilityTest, NoControlOfTheArsenalIsWithoutAName) {
  ROLKApp app;
  app.open_arsenal();
  ArsenalWindow* win = app.arsenal();
  win->quick_add();
  win->quick_add();
  // Two rows were added, numbered from 0, so this opens the panel of the second.
  child<QPushButton>(win, "arsToggle1")->click();        // a row's advantages/defects panel open
  child<QPushButton>(win, "arsStagingToggle")->click();  // and the add form's
  const QStringList unnamed = unnamed_controls(win);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

TEST_F(AccessibilityTest, TheMainWindowAndTheArsenalAreWindowsWithTheirTitles) {
  ROLKApp app;
  app.open_arsenal();
  for (QWidget* window : {static_cast<QWidget*>(&app), static_cast<QWidget*>(app.arsenal())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    QAccessibleInterface* i = iface(window);
    ASSERT_NE(i, nullptr);
    // Both the role and the title are needed: a client tells windows apart by their names.
    EXPECT_EQ(i->role(), QAccessible::Window);
    EXPECT_EQ(i->text(QAccessible::Name), window->windowTitle());
  }
}

TEST_F(AccessibilityTest, ControlsAreNamedAfterTheirCaptions) {
  ROLKApp app;
  app.new_tab();
  CharacterTab* tab = app.active_tab();
  fill(tab);
  MechaEditor* editor = tab->page5()->editors().front();
  auto* attrs = child<LevelledList>(tab->page2(), "attrList");
  auto* weaps = child<WeaponList>(tab->page2(), "weapList");
  // Each row names its parent because object names repeat: "rowLevel0" exists in the attribute
  // list, the defect list and the lists of a mecha. The expected names belong to the entries that
  // fill() made, so it has to run first.
  struct Row {
    QObject* parent;
    const char* object;
    std::string name;
  };
  const std::vector<Row> rows = {
      {tab->page1(), "charName", "Character Name"},
      {tab->page1(), "cpTotal", "CP total"},
      {tab->page1(), "statBody", "Body"},
      {tab->page1(), "statMind", "Mind"},
      {tab->page1(), "statSoul", "Soul"},
      {tab->page1(), "label_hp_mod", "Health Modifier"},
      {tab->page1(), "label_sv_mod", "Shock Value Modifier"},
      {tab->page1(), "statFormula_Steep", "Stat Cost Formula: Steep"},
      {tab->page1(), "attrFormula_Cheap", "Attribute Cost Formula: Cheap"},
      {tab->page1(), "charDetails", "Character Details"},
      {tab->page1(), "equipNotes", "Equipment & Adventuring Notes"},
      {&app, "languageCombo", "Language"},
      {&app, "tabClose0", "Close tab"},
      {attrs, "nameCombo", "Name"},
      {attrs, "newLevel", "Level"},
      {attrs, "newDesc", "Desc"},
      {attrs, "rowLevel0", "Level of Agility"},
      {attrs, "rowMod0", "Modifier of Agility"},
      {attrs, "rowDesc0", "Description of Agility"},
      {attrs, "rowLevel1", "Level of Flight"},
      {attrs, "rowUp0", "Move up"},
      {attrs, "rowDown0", "Move down"},
      {attrs, "rowDelete0", "Delete"},
      {attrs, "addButton", "+ Add"},
      {weaps, "newWeaponGear", "Gear"},
      {weaps, "weapName0", "Name of weapon 1"},
      {weaps, "weapLevel0", "Level of Sword"},
      {weaps, "weapGear0", "Gear: Sword"},
      {weaps, "advLv_Devastating", "Level of Devastating"},
      {tab->page3(), "rowLevel0", "Level of Fragile"},
      {tab->page4(), "baseSp", "Base SP"},
      {tab->page4(), "settingCombo", "Skill Setting"},
      {tab->page4(), "skillLevel:Swimming", "Level of Swimming"},
      {tab->page4(), "skillMod:Swimming", "Modifier of Swimming"},
      {tab->page4(), "combatDesc:Dodge", "Description of Dodge"},
      {editor, "mechaName", "Mecha Name"},
      {editor, "mechaMpTotal", "MP total"},
      {editor, "mechaDetails", "Mecha Details"},
      {child(editor, "mechaAttrList"), "rowLevel0",
       "Level of " + display_name(tab->state->mechas[0]->attributes[0]->name)},
      {tab->page5(), "mechaClose0", "Close tab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.object);
    // A missing widget has already been recorded by child(), so the loop just goes on to the next
    // row.
    if (QObject* w = child<QObject>(row.parent, row.object)) {
      EXPECT_EQ(name_of(w).toStdString(), row.name);
    }
  }
  // Equal symbol buttons of several rows say which entry they act on.
  EXPECT_EQ(child(attrs, "rowDelete1")->accessibleDescription(), "Flight");
  EXPECT_EQ(child(attrs, "rowUp1")->accessibleDescription(), "Flight");
}

TEST_F(AccessibilityTest, RowNamesFollowTheirEntry) {
  // The tab is made without a main window, which is enough to check its rows.
  CharacterTab tab(nullptr);
  auto* attrs = child<LevelledList>(tab.page2(), "attrList");
  attrs->add();  // Agility
  attrs->name_combo()->setCurrentIndex(2);
  attrs->add();  // Flight
  ASSERT_EQ(name_of(child(attrs, "rowLevel0")), "Level of Agility");

  // A move re-points the pooled rows: each position is named after its new entry.
  child<QPushButton>(attrs, "rowDown0")->click();
  EXPECT_EQ(name_of(child(attrs, "rowLevel0")), "Level of Flight");
  EXPECT_EQ(name_of(child(attrs, "rowDesc0")), "Description of Flight");
  EXPECT_EQ(child(attrs, "rowDelete0")->accessibleDescription(), "Flight");
  EXPECT_EQ(name_of(child(attrs, "rowMod1")), "Modifier of Agility");
  // This deletes Flight, which the move put on top, so Agility comes back to position 0.
  child<QPushButton>(attrs, "rowDelete0")->click();
  EXPECT_EQ(name_of(child(attrs, "rowLevel0")), "Level of Agility");

  // A weapon row follows its weapon's name as it is typed, and its position when unnamed.
  auto* weaps = child<WeaponList>(tab.page2(), "weapList");
  weaps->add();
  EXPECT_EQ(name_of(child(weaps, "weapLevel0")), "Level of Weapon 1");
  // The name is set on the model, not typed into the field, so the row has to follow the model to
  // pass.
  tab.state->weapons[0]->name->set("Axe");
  EXPECT_EQ(name_of(child(weaps, "weapLevel0")), "Level of Axe");
  EXPECT_EQ(name_of(child(weaps, "weapMod0")), "Modifier of Axe");
  tab.state->weapons[0]->name->set("");
  weaps->add();
  child<QPushButton>(weaps, "weapUp1")->click();
  // The two rows read alike for different reasons. The second weapon moved up to position 0 and
  // brought its own name "Weapon 2", as its position would have given "Weapon 1". The first weapon
  // has an empty name and is now called after position 2.
  EXPECT_EQ(name_of(child(weaps, "weapLevel0")), "Level of Weapon 2");
  EXPECT_EQ(name_of(child(weaps, "weapLevel1")), "Level of Weapon 2");  // "Weapon 2" moved down
  EXPECT_EQ(name_of(child(weaps, "weapName1")), "Name of weapon 2");

  // An unnamed mecha's sub-tab is still called something.
  tab.show_page(4);
  child<QPushButton>(tab.page5(), "addMecha")->click();
  // With an empty name the sub-tab falls back to its position, counted from 1.
  tab.state->mechas[0]->name->set("");
  EXPECT_EQ(name_of(child(tab.page5(), "mechaTab0")), "Mecha 1");
  tab.state->mechas[0]->name->set("Titan");
  EXPECT_EQ(name_of(child(tab.page5(), "mechaTab0")), "Titan");
  EXPECT_EQ(child(tab.page5(), "mechaClose0")->accessibleDescription(), "Titan");
}

TEST_F(AccessibilityTest, NamesFollowALanguageSwitch) {
  const std::filesystem::path data(ROLK_SOURCE_DATA_DIR);
  // This second installation holds the shipped language files, since the translated captions are
  // what is tested here. It has to be started before the window is made.
  test::TempInstall shipped;
  shipped.install("eng", read_file(data / "rolk2nd_config_eng.toml"));
  shipped.install("fra", read_file(data / "rolk2nd_config_fra.toml"));
  shipped.start("eng");
  ROLKApp app;
  CharacterTab* tab = app.active_tab();
  auto* attrs = child<LevelledList>(tab->page2(), "attrList");
  attrs->add();
  // The stored name is a key, kept here from before the switch; display_name turns it into the
  // wording of the language in use at the time of the call.
  const std::string entry = tab->state->attributes[0]->name;
  EXPECT_EQ(name_of(child(tab->page1(), "charName")), "Character Name");
  EXPECT_EQ(name_of(app.lang_combo()), "Language");

  app.switch_language("fra");
  ASSERT_EQ(current_lang(), "fra");
  // The list is looked up again because the earlier pointer belongs to the widgets from before the
  // switch. The tab itself is kept, along with its state.
  attrs = child<LevelledList>(tab->page2(), "attrList");
  EXPECT_EQ(name_of(child(tab->page1(), "charName")), "Nom du personnage");
  EXPECT_EQ(name_of(child(attrs, "rowLevel0")), "Niveau : " + QString::fromStdString(display_name(entry)));
  EXPECT_EQ(name_of(child(attrs, "rowDelete0")), "Supprimer");
  EXPECT_EQ(name_of(app.lang_combo()), "Langue");
  EXPECT_EQ(name_of(tab->nav_button(0)), tab->nav_button(0)->text());
}

TEST_F(AccessibilityTest, FiguresReadTheirCurrentTextLive) {
  CharacterTab tab(nullptr);
  auto* attrs = child<LevelledList>(tab.page2(), "attrList");
  attrs->add();
  child<WeaponList>(tab.page2(), "weapList")->add();
  tab.show_page(4);
  child<QPushButton>(tab.page5(), "addMecha")->click();
  MechaEditor* editor = tab.page5()->editors().front();

  // Each figure comes with an edit that must change it. The edits act on one character and add up
  // from row to row.
  struct Figure {
    const char* what;
    QLabel* label;
    std::function<void()> edit;
  };
  const std::vector<Figure> figures = {
      {"CP status line", child<QLabel>(&tab, "statusLine"), [&] { tab.state->cp_total->set("1"); }},
      {"stat cost", tab.page1()->stat_cost_label("Body"), [&] { tab.state->body->set("4"); }},
      {"stat total", tab.page1()->total_label(), [&] { tab.state->mind->set("3"); }},
      {"derived HP", tab.page1()->derived_label("HP"), [&] { tab.state->hp_mod->set("3"); }},
      {"row cost", child<QLabel>(attrs, "rowCost0"), [&] { tab.state->attributes[0]->level->set("3"); }},
      {"weapon damage", child<QLabel>(tab.page2(), "weapDamage0"),
       [&] { tab.state->weapons[0]->level->set("4"); }},
      {"SP status", child<QLabel>(tab.page4(), "spStatus"), [&] { tab.state->sp_total->set("3"); }},
      {"mecha MP", child<QLabel>(editor, "mechaMpUsed"),
       [&] { child<LevelledList>(editor, "mechaAttrList")->add(); }},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.what);
    ASSERT_NE(f.label, nullptr);
    // The name is compared with the label before and after the edit, and the two readings must
    // differ. Without that last check, an edit that changes nothing would pass.
    const QString before = name_of(f.label);
    EXPECT_EQ(before, f.label->text());
    f.edit();
    EXPECT_EQ(name_of(f.label), f.label->text());
    EXPECT_NE(name_of(f.label), before);
  }
  // The first edit left a total of 1 CP and the later ones only raised the costs, so the line must
  // end as over budget.
  EXPECT_TRUE(name_of(child(&tab, "statusLine")).endsWith("(OVER)"));
}

// Widgets in the order Tab reaches them from `start`, until the focus leaves `scope`.
std::vector<QWidget*> tab_walk(QWidget* start, QWidget* scope) {
  std::vector<QWidget*> seen;
  start->setFocus(Qt::TabFocusReason);
  for (QWidget* w = QApplication::focusWidget(); w != nullptr && scope->isAncestorOf(w);
       w = QApplication::focusWidget()) {
    if (!seen.empty() && seen.back() == w) break;
    seen.push_back(w);
    if (seen.size() > 500) break;
    QTest::keyClick(w, Qt::Key_Tab);
  }
  return seen;
}

QString describe(const QWidget* w) { return w->objectName() + " (" + w->metaObject()->className() + ")"; }

TEST_F(AccessibilityTest, TabFollowsTheVisualOrderOnTheCorePage) {
  ROLKApp app;
  app.show();
  // Without an active window no widget gets the keyboard focus, and the walk would come back
  // empty.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  CharacterTab* tab = app.active_tab();
  Page1* page = tab->page1();
  const std::vector<QWidget*> order = tab_walk(child(page, "charName"), page);

  // Each stop is below the one before, or on its row and to the right of it.
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Both rectangles are mapped to the page, since the widgets sit in different parents and their
    // own positions can't be compared.
    const QRect a(order[i - 1]->mapTo(page, QPoint(0, 0)), order[i - 1]->size());
    const QRect b(order[i]->mapTo(page, QPoint(0, 0)), order[i]->size());
    // Two controls share a row when their centres are less than half the smaller height apart:
    // with heights of 20 and 30, less than 10 pixels.
    const bool same_row = std::abs(a.center().y() - b.center().y()) < std::min(a.height(), b.height()) / 2;
    SCOPED_TRACE((describe(order[i - 1]) + " then " + describe(order[i])).toStdString());
    if (same_row) {
      EXPECT_GT(b.left(), a.left());
    } else {
      EXPECT_GT(b.center().y(), a.center().y());
    }
  }
  // Every control of the page is reached (of a group of radio buttons, the chosen one).
  QStringList missed;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    // Left out are hidden widgets, those that don't accept Tab, and those that pass their focus on
    // to another widget, which is met in its own right.
    if (!w->isVisibleTo(page) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() != nullptr) continue;
    // Tab stops at the checked button of a radio group; the others are reached with the arrow
    // keys.
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio != nullptr && !radio->isChecked()) continue;
    if (std::find(order.begin(), order.end(), w) == order.end()) missed << describe(w);
  }
  EXPECT_TRUE(missed.isEmpty()) << missed.join(", ").toStdString();
  EXPECT_EQ(order.back(), child(page, "equipNotes"));
}

TEST_F(AccessibilityTest, TabReachesRowsAndSubTabsWhereTheyAreShown) {
  ROLKApp app;
  app.new_tab();  // tab buttons rebuilt after the tab's widgets were made
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  CharacterTab* tab = app.active_tab();
  // The page has to be on show, since hidden widgets don't take the focus.
  tab->show_page(1);
  auto* attrs = child<LevelledList>(tab->page2(), "attrList");
  auto* weaps = child<WeaponList>(tab->page2(), "weapList");
  attrs->add();
  attrs->add();
  weaps->add();
  weaps->toggle_row(0);

  // One press of Tab from a given widget. The focus is set anew each time, so a wrong step does
  // not disturb the next one.
  auto next = [](QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_Tab);
    return QApplication::focusWidget();
  };
  struct Step {
    QWidget* from;
    QWidget* to;
  };
  // The steps are the seams where widgets made at different times meet: tab bar to page, add form
  // to first row, one row to the next, attribute list to weapon list, and a row to its opened
  // panel.
  const std::vector<Step> steps = {
      {child(&app, "arsenalButton"), child(&app, "tabButton0")},
      {child(&app, "tabClose1"), child(&app, "playButton")},
      {child(&app, "playButton"), app.lang_combo()},
      // The page was built when first shown, after everything else: Tab still goes on into it.
      {tab->nav_button(CharacterTab::page_count() - 1), attrs->name_combo()},
      {attrs->add_button(), child(attrs, "rowUp0")},
      {child(attrs, "rowDesc0"), child(attrs, "rowUp1")},
      {child(attrs, "rowDesc1"), child(weaps, "newWeaponName")},
      {child(weaps, "addWeaponButton"), child(weaps, "weapName0")},
      {child(weaps, "weapToggle0"), child(weaps, "adv_Devastating")},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(describe(s.from).toStdString());
    EXPECT_EQ(next(s.from), s.to) << describe(QApplication::focusWidget()).toStdString();
  }

  tab->show_page(4);
  child<QPushButton>(tab->page5(), "addMecha")->click();
  child<QPushButton>(tab->page5(), "addMecha")->click();
  // Events still queued by the two clicks are handled before the order is tested.
  QApplication::processEvents();
  EXPECT_EQ(next(child(tab->page5(), "addMecha")), child(tab->page5(), "mechaTab0"));
  // The second mecha was added last and is the one shown, so Tab from the last sub-tab button must
  // enter its editor.
  EXPECT_EQ(next(child(tab->page5(), "mechaClose1")),
            tab->page5()->editors()[1]->findChild<QWidget*>("mechaName"));
}

TEST_F(AccessibilityTest, PageAndTabButtonsPressWithSpaceAndEnter) {
  ROLKApp app;
  app.new_tab();
  CharacterTab* tab = app.active_tab();
  // Return and Enter are separate key codes in Qt, the second being the one on the numeric pad, so
  // both are tried.
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    // Each round starts again from page 0 and from the second tab. Without this reset, later keys
    // would find the page and tab already chosen and prove nothing.
    tab->show_page(0);
    QTest::keyClick(tab->nav_button(3), key);
    EXPECT_EQ(tab->current_page(), 3);
    app.switch_to(1);
    QTest::keyClick(child(&app, "tabButton0"), key);
    EXPECT_EQ(app.active_idx(), 0);
  }
  auto* attrs = child<LevelledList>(tab->page2(), "attrList");
  QTest::keyClick(attrs->add_button(), Qt::Key_Return);
  EXPECT_EQ(tab->state->attributes.size(), 1u);
  // The row and its delete button exist only because of the add just above.
  QTest::keyClick(child(attrs, "rowDelete0"), Qt::Key_Space);
  EXPECT_TRUE(tab->state->attributes.empty());
}

TEST_F(AccessibilityTest, TheFocusIsMarked) {
  // The theme is in place before the widgets are made and while their pixels are read, since the
  // colours expected below are its own.
  const ThemedApp themed;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* entry = mk_entry(&window, make_text("x"), 10);
  auto* spin = mk_int_spinbox(&window, make_text("1"), 4);
  QPushButton* button = mk_btn(
      &window, "+ Add", [] {}, CARD, "white", true);
  auto* page_button = new QPushButton("② Attr & Weapons", &window);
  mark_tab_button(page_button, false, 6, 8, NAV_ACT);
  auto* box = new QPlainTextEdit(&window);
  mark_text_box(box);
  for (QWidget* w : std::initializer_list<QWidget*>{entry, spin, button, page_button, box})
    layout->addWidget(w);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  struct Mark {
    QWidget* widget;
    QColor unfocused;
    QColor focused;
  };
  // Input fields swap their border colour for the accent. The two buttons have no border at rest,
  // so their own background is expected at the edge until the focus turns it white.
  for (const Mark& m :
       {Mark{entry, QColor(BORDER), QColor(ACCENT)}, Mark{spin, QColor(BORDER), QColor(ACCENT)},
        Mark{button, QColor(CARD), QColor("white")}, Mark{page_button, QColor(NAV_INACT), QColor("white")},
        Mark{box, QColor(BORDER), QColor(ACCENT)}}) {
    SCOPED_TRACE(describe(m.widget).toStdString());
    // The leftmost pixel at half height lies on the outline and clear of rounded corners.
    const QPoint edge(0, m.widget->height() / 2);
    // The focus goes to the window first, so the widget is seen without it even if it had just
    // been given the focus.
    window.setFocus();
    EXPECT_EQ(m.widget->grab().toImage().pixelColor(edge), m.unfocused);
    m.widget->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m.widget->grab().toImage().pixelColor(edge), m.focused);
    EXPECT_EQ(m.widget->grab().size(), m.widget->size());  // the mark takes no room
  }
}

TEST_F(AccessibilityTest, MessageBoxesExposeTitleTextAndButtons) {
  // The real dialogs are called directly here, past the fake ones the fixture installs.
  QtDialogs qt;
  QString title, text, buttons;
  bool pressed = false;
  // ask_yes_no blocks until the box is closed, so the inspection is queued beforehand and runs
  // inside the event loop of the box.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = name_of(box);
    walk(iface(box), [&](QAccessibleInterface* i) {
      // A box can hold other static texts too, so the message is recognised by a word that occurs
      // in it.
      if (i->role() == QAccessible::StaticText && i->text(QAccessible::Name).contains("cannot"))
        text = i->text(QAccessible::Name);
      if (i->role() == QAccessible::Button) buttons += i->text(QAccessible::Name) + ";";
    });
    if (QAccessibleInterface* yes = find_named(box, "Yes", QAccessible::Button)) {
      yes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      pressed = true;
    }
    // The press is animated; a box that stays open is closed all the same.
    QTimer::singleShot(2000, box, [box] { box->done(QMessageBox::No); });
  });
  // The queued inspection has filled the captured variables by the time this returns. A true
  // answer shows that the press through the accessibility interface counted as Yes.
  const bool answer = qt.ask_yes_no(nullptr, "Delete Mecha", "Delete \"Titan\"?\nThis cannot be undone.");
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(answer);
  EXPECT_EQ(title, "Delete Mecha");
  EXPECT_EQ(text, "Delete \"Titan\"?\nThis cannot be undone.");
  EXPECT_TRUE(buttons.contains("Yes;")) << buttons.toStdString();
  EXPECT_TRUE(buttons.contains("No;")) << buttons.toStdString();
}

TEST_F(AccessibilityTest, FirstRunDialogIsNamedAndTabbedInOrder) {
  const std::filesystem::path data(ROLK_SOURCE_DATA_DIR);
  InstallDialog dialog({data / "rolk2nd_config_eng.toml", data / "rolk2nd_config_fra.toml"});
  EXPECT_TRUE(unnamed_controls(&dialog).isEmpty()) << unnamed_controls(&dialog).join(", ").toStdString();
  // A radio button by itself would read just "Default" or the language; the full name tells which
  // of the two belongs to which language.
  EXPECT_EQ(name_of(dialog.default_radio(1)), "Default: Français");
  EXPECT_EQ(name_of(dialog.install_box(1)), "Français");

  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const std::vector<QWidget*> order = tab_walk(dialog.install_box(0), &dialog);
  // The second default radio is missing on purpose: Tab stops at one button of the group, the
  // checked one, which is the first.
  const std::vector<QWidget*> expected = {dialog.install_box(0), dialog.default_radio(0),
                                          dialog.install_box(1), dialog.install_button(),
                                          dialog.cancel_button()};
  // The scope is the dialog itself, so the focus wraps round and the walk repeats the same stops.
  // Only the first round is compared, and the smaller size keeps the copy inside a walk that came
  // out too short.
  std::vector<QWidget*> first_round(order.begin(), order.begin() + std::min(order.size(), expected.size()));
  EXPECT_EQ(first_round, expected);
  dialog.reject();
}

// What a screen reader does through the accessibility bridge, with the same interfaces: find the
// name entry by its name and type a name, open the attributes page, find "+ Add" and press it,
// and read the status line change.
TEST_F(AccessibilityTest, AnAssistiveClientBuildsACharacter) {
  ROLKApp app;
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
  CharacterTab* tab = app.active_tab();
  // The line is looked up afresh on each call and recognised by its start, since the rest of the
  // text changes. An empty string means it was not found.
  auto status_line = [&] {
    QAccessibleInterface* found = nullptr;
    walk(iface(&app), [&](QAccessibleInterface* i) {
      if (found == nullptr && i->role() == QAccessible::StaticText &&
          i->text(QAccessible::Name).startsWith("CP:"))
        found = i;
    });
    return found == nullptr ? QString() : found->text(QAccessible::Name);
  };

  // The role is given as well because the caption beside the field can carry the same name as
  // static text.
  QAccessibleInterface* name = find_named(&app, "Character Name", QAccessible::EditableText);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->editableTextInterface(), nullptr);
  // Replacing from 0 to the length of the present value overwrites the whole text, whatever the
  // field held before.
  name->editableTextInterface()->replaceText(0, name->text(QAccessible::Value).size(), "Ann");
  EXPECT_EQ(tab->state->char_name->get(), "Ann");
  EXPECT_EQ(name->text(QAccessible::Value), "Ann");

  const QString before = status_line();
  EXPECT_EQ(before, "CP: 6/20 (OK)");
  // An ampersand in a button text is doubled so it isn't taken for a shortcut mark. The name may
  // be reported with or without the doubling, so both forms are tried.
  QAccessibleInterface* page = find_named(&app, "② Attr && Weapons", QAccessible::Button);
  if (page == nullptr) page = find_named(&app, "② Attr & Weapons", QAccessible::Button);
  ASSERT_NE(page, nullptr);
  page->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(QTest::qWaitFor([&] { return tab->current_page() == 1; }));  // the press is animated

  // Hidden controls are not found, so this search needs the page to have changed already. The
  // first match in the tree is the button of the attribute list, as the row count below confirms.
  QAccessibleInterface* add = find_named(&app, "+ Add", QAccessible::Button);
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->state->attributes.size() == 1; }));
  EXPECT_EQ(status_line(), "CP: 10/20 (OK)");  // Agility at level 1: 2 x 1 x 2 CP

  // The new row is found by its name and raised to level 9: over budget.
  QAccessibleInterface* level = find_named(&app, "Level of Agility");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->valueInterface(), nullptr);
  EXPECT_EQ(level->valueInterface()->currentValue().toInt(), 1);
  EXPECT_EQ(level->valueInterface()->maximumValue().toInt(), 20);
  // The attribute now costs 2 x 9 x 2 = 36, which with the 6 CP of the untouched character makes
  // 42.
  level->valueInterface()->setCurrentValue(9);
  EXPECT_EQ(tab->state->attributes[0]->level->get(), "9");
  EXPECT_EQ(status_line(), "CP: 42/20 (OVER)");
}

}  // namespace
}  // namespace rolk

namespace rolk {
namespace {

// A long list is filled row by row, long after the window was built, and its far rows only as
// they come into view, in any order: Tab must still meet the rows top to bottom, and each row's
// fields left to right, line by line.
TEST_F(AccessibilityTest, TabFollowsTheVisualOrderAfterALongRebuild) {
  ROLKApp app;
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  CharacterTab* tab = app.active_tab();
  tab->show_page(1);
  auto* attrs = child<LevelledList>(tab->page2(), "attrList");
  const ConfigPtr cfg = config();
  for (std::size_t i = 0; i < 200; ++i) {
    // The configured attributes are used in turn, starting over when they run out, each with its
    // first listed cost.
    const CostedRow& row = cfg->ATTRIBUTES[i % cfg->ATTRIBUTES.size()];
    tab->state->attributes.push_back(std::make_shared<LevelledEntry>(row.key, row.costs->front(), "1"));
  }
  // The entries went straight into the state, so the lists have to be told to rebuild.
  tab->rebuild_all_lists();
  QApplication::processEvents();
  // The bottom comes into view first, then the rest is filled.
  auto* region = child<QScrollArea>(attrs, "listRegion");
  region->verticalScrollBar()->setValue(region->verticalScrollBar()->maximum());
  QApplication::processEvents();
  // A null level field marks a row whose widgets are not made yet. Row 199 is there before row
  // 100, which proves that the rows really were made out of order.
  EXPECT_NE(attrs->row_pool()[199].level, nullptr);
  EXPECT_EQ(attrs->row_pool()[100].level, nullptr);
  attrs->fill_all_rows();
  QApplication::processEvents();

  std::vector<QWidget*> order;
  // The focus chain is a ring, so the walk starts behind the add button and ends at the first
  // widget outside the list. It reads the chain directly and presses no keys.
  for (QWidget* w = attrs->add_button()->nextInFocusChain(); attrs->isAncestorOf(w);
       w = w->nextInFocusChain()) {
    if (takes_tab_focus(w) && w->isVisibleTo(attrs)) order.push_back(w);
  }
  // At least four stops for each of the 200 rows, so 800. A chain that leaves the list early fails
  // here and not by having too few pairs to compare.
  ASSERT_GE(order.size(), 200u * 4);
  for (std::size_t i = 1; i < order.size(); ++i) {
    const QPoint a = order[i - 1]->mapTo(attrs, QPoint(0, 0));
    const QPoint b = order[i]->mapTo(attrs, QPoint(0, 0));
    // The next stop is either on a lower line, more than half the height of the previous widget
    // further down, or on the same line within 4 pixels and further right. From a widget at y 100
    // with height 24, a lower line starts beyond y 112, and the same line runs from 96 to 104.
    const bool forward =
        b.y() > a.y() + order[i - 1]->height() / 2 || (std::abs(b.y() - a.y()) <= 4 && b.x() > a.x());
    ASSERT_TRUE(forward) << describe(order[i - 1]).toStdString() << " then "
                         << describe(order[i]).toStdString();
  }
}

// Tab from the last row made at once goes on into the rows below, which are made as the list
// scrolls to follow the focus, instead of leaving the list.
TEST_F(AccessibilityTest, TabWalksIntoRowsNotMadeYet) {
  ROLKApp app;
  app.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
  CharacterTab* tab = app.active_tab();
  tab->show_page(1);
  auto* attrs = child<LevelledList>(tab->page2(), "attrList");
  for (std::size_t i = 0; i < 200; ++i) {
    tab->state->attributes.push_back(std::make_shared<LevelledEntry>("Agility", 1, "1"));
  }
  tab->rebuild_all_lists();
  QApplication::processEvents();
  // Row 60 must not exist yet, or the walk would not show that rows are made on the way.
  ASSERT_EQ(attrs->row_pool()[60].level, nullptr);

  attrs->row_pool()[0].level->setFocus();
  QApplication::processEvents();
  // Gives the index of the row that holds the focus, or -1 once the focus is outside the rows.
  const auto row_of_focus = [attrs]() -> int {
    for (std::size_t i = 0; i < attrs->row_pool().size(); ++i) {
      if (attrs->row_pool()[i].row->isAncestorOf(QApplication::focusWidget())) return static_cast<int>(i);
    }
    return -1;
  };
  int row = 0;
  while (row >= 0 && row < 60) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Scrolling after the focus and making the rows that come into view happen here, before the
    // next key is sent.
    QApplication::processEvents();
    const int now = row_of_focus();
    // A Tab may stay in the row or go on to the next one. Skipping a row, going back or leaving
    // the list, which gives -1, stops the test.
    ASSERT_TRUE(now == row || now == row + 1) << "from row " << row << " to " << now;
    row = now;
  }
  EXPECT_EQ(row, 60);
}

}  // namespace
}  // namespace rolk
