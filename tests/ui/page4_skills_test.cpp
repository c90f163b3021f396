/*
 * Checks the skills page: prices by setting, row totals, the SP line, and the order and enabled
 * state of the rows. A row's total is level x price + modifier, and the SP line adds the totals up
 * but leaves out a row at level 0. Tests that use a CharacterTab get a page already wired to its
 * state; those that build a Page4 on a plain host wire notify themselves or call refresh_all() by
 * hand. Widgets are looked up by object names such as skillTotal:Alpha, so renaming one in the
 * page breaks these tests. Prices come from the language file PagesTest puts in force before the
 * test body runs.
 */
#include "ui/page4_skills.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "common/files.h"
#include "config/config.h"
#include "model/character_document.h"
#include "page4_6_fixture.h"
#include "ui/character_tab.h"
#include "ui/kit/int_spinbox.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace {

using test::child;
using test::colour_of;
using test::text_of;

class Page4Test : public test::PagesTest {};

void set_var(const OrderedMap<IntVarPtr>& map, const std::string& key, const std::string& value) {
  const IntVarPtr* var = map.find(key);
  // A failed ASSERT returns from this helper only, so the calling test goes on after a missing key
  // is reported.
  ASSERT_NE(var, nullptr) << key;
  (*var)->set(value);
}

TEST_F(Page4Test, ChoosingASettingRepricesEveryRowAndWritesTheStateOnce) {
  CharacterTab tab(nullptr);
  const CharacterStatePtr& st = tab.state;
  Page4* page = tab.page4();
  set_var(st->skill_levels, "Alpha", "2");
  set_var(st->skill_mods, "Alpha", "1");
  set_var(st->combat_levels, "Dodge", "2");
  EXPECT_EQ(text_of(page, "spStatus"), "SP: 9/20");  // 2 x 1 + 1, and 2 x 3

  int writes = 0;
  // Added after the levels are set, so the counter sees nothing but the pick below. A second write
  // would mean that the combo, updating its display, had set the state again.
  st->skill_setting->watch([&] { ++writes; });
  auto* combo = child<QComboBox>(page, "settingCombo");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "Sword & Sorcery");
  // A key press takes the path of real input, which setCurrentIndex() would bypass.
  QTest::keyClick(combo, Qt::Key_Down);  // the user picks the next setting
  EXPECT_EQ(st->skill_setting->get(), "Space");
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(combo->currentText(), "Star Lanes");

  struct Row {
    const char* name;
    const char* price;
    const char* total;
  };
  // Under the new setting Alpha costs 2 and Dodge 1, so their totals are 2 x 2 + 1 = 5 and 2 x 1 =
  // 2, the 7 in the SP line. The rows at level 0 change their price too, while their totals stay
  // 0.
  const Row rows[] = {
      {"skill%1:Alpha", "2", "5"},  {"skill%1:Beta", "3", "0"},    {"skill%1:Gamma", "1", "0"},
      {"skill%1:Delta", "1", "0"},  {"skill%1:Epsilon", "2", "0"}, {"combat%1:Melee", "3", "0"},
      {"combat%1:Dodge", "1", "2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(text_of(page, QString(row.name).arg("Price")), row.price);
    EXPECT_EQ(text_of(page, QString(row.name).arg("Total")), row.total);
  }
  EXPECT_EQ(text_of(page, "spStatus"), "SP: 7/20");
  EXPECT_TRUE(st->unsaved());
}

TEST_F(Page4Test, LevelZeroWithAModifierShowsATotalButSpendsNothing) {
  CharacterTab tab(nullptr);
  Page4* page = tab.page4();
  auto* level = child<IntSpinBox>(page, "skillLevel:Beta");
  auto* mod = child<IntSpinBox>(page, "skillMod:Beta");
  ASSERT_TRUE(level && mod);
  EXPECT_EQ(level->upper(), 100);
  EXPECT_EQ(mod->lower(), -99);
  // The spin box is edited through its inner line edit, so the text arrives as typed text would,
  // with no range check by the test.
  mod->findChild<QLineEdit*>()->setText("2");  // typed into the field: the variable follows
  EXPECT_EQ((*tab.state->skill_mods.find("Beta"))->get(), "2");
  // 0 x 3 + 2 = 2 is shown as the total, yet the SP line stays at 0 because the level is 0.
  EXPECT_EQ(text_of(page, "skillTotal:Beta"), "2");
  EXPECT_EQ(text_of(page, "spStatus"), "SP: 0/20");

  level->findChild<QLineEdit*>()->setText("x");  // a plain field: text that is no number counts as 0
  EXPECT_EQ(text_of(page, "skillTotal:Beta"), "2");
  EXPECT_EQ(text_of(page, "spStatus"), "SP: 0/20");
}

TEST_F(Page4Test, SpStatusTurnsRedOnlyBeyondTheBudgetWithItsBonus) {
  struct Case {
    const char* name;
    const char* base_sp;
    const char* alpha_level;  // 1 SP per level in the first setting
    int scholar_levels;       // +1 SP budget per level
    const char* text;
    const char* colour;
  };
  // Equal is still within the budget, so 5/5 is green and 6/5 red. One Scholar level lifts the
  // budget from 5 to 6 and turns the same spending green. A base that is no number counts as 0, so
  // a single point is already too much.
  const Case cases[] = {
      {"spent equals budget", "5", "5", 0, "SP: 5/5", GREEN},
      {"one point over", "5", "6", 0, "SP: 6/5", RED_C},
      {"bonus covers it", "5", "6", 1, "SP: 6/6", GREEN},
      {"base SP not a number", "lots", "1", 0, "SP: 1/0", RED_C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tab for each case, so Scholar entries and levels do not add up from one case to the
    // next.
    CharacterTab tab(nullptr);
    const CharacterStatePtr& st = tab.state;
    for (int i = 0; i < c.scholar_levels; ++i) {
      // The entries go straight into the list before the two variables are set, so the label read
      // below already has to count them.
      st->attributes.push_back(std::make_shared<LevelledEntry>("Scholar", 1));
    }
    st->sp_total->set(c.base_sp);
    set_var(st->skill_levels, "Alpha", c.alpha_level);
    auto* status = child<QLabel>(tab.page4(), "spStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), c.text);
    EXPECT_EQ(colour_of(status), QString(c.colour));
  }
}

TEST_F(Page4Test, ALoadChangesTheShownSettingWithoutTheUser) {
  struct Case {
    const char* key;
    int index;
    const char* shown;  // the item, or the placeholder for a key this file does not list
  };
  const Case cases[] = {{"Space", 1, "Star Lanes"}, {"Fantasy", 0, "Sword & Sorcery"}, {"Noir", -1, "Noir"}};
  // One tab serves the cases in turn: Fantasy has to lead back from Space, and Noir has to clear
  // an index that was valid before.
  CharacterTab tab(nullptr);
  auto* combo = child<QComboBox>(tab.page4(), "settingCombo");
  ASSERT_NE(combo, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Starting from the current state's own document leaves the setting as the one thing the load
    // changes.
    Json doc = to_dict(*tab.state);
    doc["skill_setting"] = c.key;
    from_dict(*tab.state, doc);
    EXPECT_EQ(tab.state->skill_setting->get(), c.key);  // the display never writes back
    EXPECT_EQ(combo->currentIndex(), c.index);
    // At index -1 a combo box has no current text, so the unlisted key can be seen only through
    // the placeholder.
    EXPECT_EQ(c.index >= 0 ? combo->currentText() : combo->placeholderText(), c.shown);
  }
}

TEST_F(Page4Test, RowsFollowTheShownNamesInTheLanguagesOrder) {
  CharacterTab tab(nullptr);
  QStringList order;
  // findChildren() returns the labels in the order of the widget tree, which is what makes the
  // list below a check on row order. The prefix "skillName:" is 10 characters long, hence mid(10).
  for (const QLabel* l : child(tab.page4(), "skillColumn")->findChildren<QLabel*>()) {
    if (l->objectName().startsWith("skillName:")) {
      order << l->objectName().mid(10) + "=" + l->text();
    }
  }
  // Collated, not in code-point order: "É" sorts with "e", before "s"; "STRASSE" and "straße"
  // differ only in case and spelling of the same letters and keep the file's order.
  EXPECT_EQ(order,
            QStringList({"Epsilon=apple", "Beta=Éclair", "Gamma=STRASSE", "Delta=straße", "Alpha=zeta run"}));
  EXPECT_EQ(text_of(tab.page4(), "combatName:Melee"), "Melee ⚔");
  EXPECT_EQ(text_of(tab.page4(), "combatName:Dodge"), "Dodge 🛡");
}

TEST_F(Page4Test, RebuildingLeavesOneWatchOnTheSettingAndDestructionNone) {
  const CharacterStatePtr st = CharacterState::create(config(), [] {});
  // Both counts are taken before a page exists, so they are the state's own watches and the
  // measure for what the page adds and removes.
  const std::size_t own = st->skill_setting->watch_count();
  const std::size_t own_level = (*st->skill_levels.find("Gamma"))->watch_count();
  QWidget host;
  auto* page = new Page4(&host, st);
  // The lambda holds a bare pointer to the page, so it must be replaced before the page is deleted
  // further down.
  st->notify = [page] { page->refresh_all(); };
  EXPECT_EQ(st->skill_setting->watch_count(), own + 1);
  // Two rebuilds, because a watch added on every rebuild without removing the old one would show
  // as own + 3.
  page->rebuild_all();
  page->rebuild_all();
  EXPECT_EQ(st->skill_setting->watch_count(), own + 1);

  // The rebuilt page still works both ways.
  set_var(st->skill_levels, "Gamma", "1");
  st->skill_setting->set("Space");
  EXPECT_EQ(child<QComboBox>(page, "settingCombo")->currentText(), "Star Lanes");
  // Gamma costs 1 under Space, so level 1 gives 1. The total can be right only if the rebuilt row
  // is bound to the same level variable.
  EXPECT_EQ(text_of(page, "skillTotal:Gamma"), "1");

  st->notify = [] {};
  // The host owns the page, but deleting a child first is fine in Qt: it takes itself off its
  // parent's list.
  delete page;
  EXPECT_EQ(st->skill_setting->watch_count(), own);
  EXPECT_EQ((*st->skill_levels.find("Gamma"))->watch_count(), own_level);  // the rows' bindings went too
}

TEST_F(Page4Test, ASkillTheCharacterLacksIsShownDisabledAtLevelZero) {
  // The character was made under a file without "Omega"; the file in force has it.
  const CharacterStatePtr st = CharacterState::create(config(), [] {});
  std::string text = test::fixture("ui_pages_config.toml");
  text += "\n[skills.o]\nkey = \"Omega\"\nname = \"omega\"\nFantasy = 4\nSpace = 4\n";
  install.install("new", text);
  install.start("new");
  // The state now works with the file that prices Omega but still has no level variable for it, so
  // the row has nothing to bind to.
  st->set_config(config());

  QWidget host;
  auto* page = new Page4(&host, st);
  auto* level = child<IntSpinBox>(page, "skillLevel:Omega");
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->isEnabled());
  EXPECT_EQ(level->text(), "0");
  EXPECT_EQ(text_of(page, "skillPrice:Omega"), "4");
  EXPECT_EQ(text_of(page, "skillTotal:Omega"), "0");
  set_var(st->skill_levels, "Alpha", "3");
  // This state was made with an empty callback, so nothing tells the page about the new level.
  // Alpha costs 1, and 3 x 1 gives the 3 in the SP line.
  page->refresh_all();
  EXPECT_EQ(text_of(page, "spStatus"), "SP: 3/20");
}

TEST_F(Page4Test, KeptSkillsAreShownMarkedWithTheirLevelEditableAndUndoable) {
  // Saved with a skill these rules never had and one ("Omega") only newer rules know.
  CharacterTab tab(nullptr);
  // The unknown skills are written into a saved document, because the state's maps hold no
  // variable for them that a test could set.
  Json doc = to_dict(*tab.state);
  doc["skill_levels"]["Aether Lore"] = 3;
  doc["skill_mods"]["Aether Lore"] = 1;
  doc["skill_descs"]["Aether Lore"] = "old lore";
  doc["skill_levels"]["Omega"] = 2;
  const std::filesystem::path file = install.path() / "kept.json";
  write_file_atomic(file, document_text(doc));
  ASSERT_TRUE(tab.document().load_file(QString::fromStdString(file.string())));
  Page4* page = tab.page4();
  EXPECT_EQ(text_of(page, "skillName:Aether Lore"), QString("Aether Lore") + OLDER_RULES_MARK);
  auto* level = child<IntSpinBox>(page, "skillLevel:Aether Lore");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isEnabled());
  EXPECT_EQ(level->text(), "3");
  // Only the level of a kept skill can be edited; its modifier is shown but locked.
  EXPECT_FALSE(child<IntSpinBox>(page, "skillMod:Aether Lore")->isEnabled());
  EXPECT_EQ(child<QLineEdit>(page, "skillDesc:Aether Lore")->text(), "old lore");
  EXPECT_EQ(text_of(page, "skillPrice:Aether Lore"), "0");  // no price under these rules
  // 3 x 0 + 1 = 1: without a price only the modifier is left.
  EXPECT_EQ(text_of(page, "skillTotal:Aether Lore"), "1");

  level->findChild<QLineEdit*>()->setText("5");
  EXPECT_EQ(to_dict(*tab.state)["skill_levels"]["Aether Lore"], 5);
  EXPECT_TRUE(tab.state->unsaved());
  tab.undo();
  EXPECT_EQ(to_dict(*tab.state)["skill_levels"]["Aether Lore"], 3);
  // The same spin box is read again, so the undo has to reach the existing row or at least leave
  // that widget alive.
  EXPECT_EQ(level->text(), "3");

  // Newer rules price Omega: its row is an ordinary one, costed from the level kept; the edit
  // history stays and still reaches the kept level.
  std::string text = test::fixture("ui_pages_config.toml");
  text += "\n[skills.o]\nkey = \"Omega\"\nname = \"omega\"\nFantasy = 4\nSpace = 4\n";
  install.install("new", text);
  install.start("new");
  tab.rebuild_for_rules(config());
  // The rebuild may replace the page and its rows, so page is fetched again and the old level
  // pointer is not used any more.
  page = tab.page4();
  EXPECT_EQ(text_of(page, "skillName:Omega"), "omega");
  EXPECT_TRUE(child<IntSpinBox>(page, "skillLevel:Omega")->isEnabled());
  EXPECT_EQ(text_of(page, "skillPrice:Omega"), "4");
  // Level 2, kept from the file, times the price 4.
  EXPECT_EQ(text_of(page, "skillTotal:Omega"), "8");
  EXPECT_EQ(text_of(page, "spStatus"), "SP: 9/20");  // 8 + Aether Lore's modifier
  // The step undone before the rules changed is redone after it, so the history has to find the
  // kept level in the rebuilt character.
  tab.redo();
  EXPECT_EQ(child<IntSpinBox>(page, "skillLevel:Aether Lore")->text(), "5");

  // A language switch reads the character again: the kept rows and their values stay.
  tab.rebuild_for_language(config());
  page = tab.page4();
  EXPECT_EQ(child<IntSpinBox>(page, "skillLevel:Aether Lore")->text(), "5");
  child<IntSpinBox>(page, "skillLevel:Omega")->findChild<QLineEdit*>()->setText("1");
  // 1 x 4 = 4, and the document below holds the same level: the row is bound to the state that the
  // language switch left in place.
  EXPECT_EQ(text_of(page, "skillTotal:Omega"), "4");
  EXPECT_EQ(to_dict(*tab.state)["skill_levels"]["Omega"], 1);
}

}  // namespace
}  // namespace rolk
