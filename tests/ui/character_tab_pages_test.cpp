// A character tab builds each page the first time it is shown or asked for, from the state as
// it is then; nothing that reads or writes the character waits for a page.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "fake_dialogs.h"
#include "model/character_document.h"
#include "model/levelled_entry.h"
#include "ui/character_tab.h"
#include "ui/kit/int_spinbox.h"
#include "ui/levelled_list.h"
#include "ui/mecha_editor.h"
#include "ui/page1_core.h"
#include "ui/page2_attrs.h"
#include "ui/page3_defects.h"
#include "ui/page4_skills.h"
#include "ui/page5_mecha.h"
#include "ui/page6_summary.h"
#include "ui/weapon_list.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

// Each test makes its own tab, so it can watch from the start which pages have been built.
class CharacterTabPagesTest : public ::testing::Test {
 protected:
  // The language has to be installed and started before a test creates a tab.
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.start("eng");
  }

  // Widgets named `name` under `page` that a user would see there.
  static int shown(QWidget* page, const QString& name) {
    // isVisibleTo() asks whether a widget would be seen if the page were, so the count also works
    // while the page or its window is hidden. Widgets that are themselves hidden are left out.
    int n = 0;
    for (QWidget* w : page->findChildren<QWidget*>(name))
      if (w->isVisibleTo(page)) ++n;
    return n;
  }
  // Uses page_built(), which only reports; asking for a page such as page2() would build it and
  // spoil the check.
  static bool any_built_but(const CharacterTab& tab, int idx) {
    for (int i = 0; i < CharacterTab::page_count(); ++i)
      if (i != idx && tab.page_built(i)) return true;
    return false;
  }

  // A character with something on every page.
  static Json full_character() {
    // A throwaway tab supplies a complete state to fill. Only the resulting document leaves the
    // function, so the tests share nothing with that tab.
    CharacterTab source(nullptr);
    CharacterState& s = *source.state;
    s.char_name->set("Ann");
    s.attributes.push_back(std::make_shared<LevelledEntry>("Agility", 2, "3", "quick", "0"));
    s.defects.push_back(std::make_shared<LevelledEntry>("Fragile", 1, "2", "", "0"));
    s.weapons.push_back(std::make_shared<WeaponRecord>());
    s.weapons[0]->name->set("Sword");
    // Relies on the minimal configuration having a "Riding" skill, as the result of find() is used
    // unchecked.
    s.skill_levels.find("Riding")->get()->set("3");
    s.mechas.push_back(s.new_mecha());
    s.mechas[0]->name->set("Bolt");
    return to_dict(s);
  }

  // Declared first in the fixture, so the install is removed after the fake dialogs are gone.
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(CharacterTabPagesTest, ANewTabBuildsOnlyThePageItOpensOnAndEachOtherWhenShown) {
  CharacterTab tab(nullptr);
  EXPECT_TRUE(tab.page_built(0));
  EXPECT_FALSE(any_built_but(tab, 0));
  tab.show_page(3);
  EXPECT_TRUE(tab.page_built(3));
  QWidget* skills = tab.page(3);
  tab.show_page(0);
  tab.show_page(3);
  // The same pointer after leaving and returning shows that the page was kept, not rebuilt.
  EXPECT_EQ(tab.page(3), skills);  // built once
  EXPECT_FALSE(tab.page_built(1));
  EXPECT_NE(tab.page2(), nullptr);  // asking builds it, hidden
  EXPECT_TRUE(tab.page_built(1));
  EXPECT_FALSE(tab.page2()->isVisibleTo(&tab));
  EXPECT_EQ(tab.current_page(), 3);
}

TEST_F(CharacterTabPagesTest, PagesBuiltAfterALoadShowTheCharacterAndLeaveItClean) {
  CharacterTab tab(nullptr);
  tab.document().replace_character(full_character());
  // Marked clean before the pages are built, so an unsaved mark at the end could only come from
  // building them.
  tab.state->mark_clean();
  // Taken while the later pages do not exist yet: the totals must already be right, and must read
  // the same once all pages are built.
  const std::string status = tab.status_text().toStdString();
  EXPECT_NE(status.find("CP:"), std::string::npos);
  for (int i = 0; i < CharacterTab::page_count(); ++i) tab.show_page(i);

  EXPECT_EQ(tab.page1()->findChild<QLineEdit*>("charName")->text(), "Ann");
  EXPECT_EQ(shown(tab.page2()->attr_list(), "rowName0"), 1);
  // There is one attribute, so a second row must not be seen.
  EXPECT_EQ(shown(tab.page2()->attr_list(), "rowName1"), 0);
  EXPECT_EQ(tab.page2()->weap_list()->findChild<QLineEdit*>("weapName0")->text(), "Sword");
  EXPECT_EQ(shown(tab.page3()->def_list(), "rowName0"), 1);
  EXPECT_EQ(tab.page4()->findChild<IntSpinBox*>("skillLevel:Riding")->text(), "3");
  ASSERT_EQ(tab.page5()->editors().size(), 1u);
  EXPECT_EQ(tab.page5()->active_idx(), 0);
  EXPECT_NE(tab.page6()->content(), nullptr);
  EXPECT_FALSE(tab.state->unsaved());
  EXPECT_FALSE(tab.state->history->can_undo());
  EXPECT_EQ(tab.status_text().toStdString(), status);
}

TEST_F(CharacterTabPagesTest, UndoAndRedoOfAPageNeverShownShowItWithTheStep) {
  CharacterTab tab(nullptr);
  CharacterState& s = *tab.state;
  // Inserted through the history so that there is a step to undo, with no page involved. on_var()
  // then brings the status up to date before it is kept for comparison.
  s.history->insert(list_ptr(s.defects), 0, std::make_shared<LevelledEntry>("Fragile", 1, "2", "", "0"));
  s.on_var();
  const QString with_defect = tab.status_text();
  ASSERT_FALSE(tab.page_built(2));

  tab.undo();
  // Undo moves to the page its step belongs to, index 2 for defects, and builds it from the state
  // after the step. That is why the list is empty at first and has one row after the redo.
  EXPECT_EQ(tab.current_page(), 2);
  EXPECT_EQ(shown(tab.page3()->def_list(), "rowName0"), 0);
  EXPECT_NE(tab.status_text(), with_defect);
  tab.redo();
  EXPECT_EQ(shown(tab.page3()->def_list(), "rowName0"), 1);
  EXPECT_EQ(tab.status_text(), with_defect);
}

TEST_F(CharacterTabPagesTest, ALanguageSwitchKeepsOnlyThePageShownAndTheRestFollowTheNewTexts) {
  // The second language is the minimal one with a single label changed, so "Attributs" can only
  // come from the new texts.
  install.install("fra", test::with_replaced(test::fixture("config/minimal.toml"), "[ui]\n",
                                             "[ui]\nlabel_attributes = \"Attributs\"\n"));
  CharacterTab tab(nullptr);
  tab.document().replace_character(full_character());
  // Builds page 1 and leaves it, so there is a hidden page for the switch to drop.
  tab.show_page(1);
  tab.show_page(3);
  // The language is applied first because the rebuild is handed the configuration that config()
  // returns afterwards.
  apply_lang("fra");
  tab.rebuild_for_language(config());
  EXPECT_EQ(tab.current_page(), 3);
  EXPECT_TRUE(tab.page_built(3));
  EXPECT_FALSE(any_built_but(tab, 3));
  // Asking for the dropped page builds it again, with the new label and the attribute still in the
  // state.
  EXPECT_EQ(tab.page2()->attr_list()->findChild<QLabel*>("listTitle")->text(), "Attributs");
  EXPECT_EQ(shown(tab.page2()->attr_list(), "rowName0"), 1);
  EXPECT_EQ(tab.state->char_name->get(), "Ann");
}

TEST_F(CharacterTabPagesTest, SaveMechaOfAMechaPageNeverShownSavesTheFirstMecha) {
  CharacterTab tab(nullptr);
  tab.document().replace_character(full_character());
  const auto path = install.path() / "bolt.json";
  fake->file_answers = {QString::fromStdString(path.string())};
  tab.save_mecha();
  // Saving must work from the state alone and not build the mecha page to find out which mecha is
  // active.
  EXPECT_FALSE(tab.page_built(4));
  EXPECT_EQ(fake->last().title, "Saved");
  EXPECT_NE(read_file(path).find("\"Bolt\""), std::string::npos);
}

}  // namespace
}  // namespace rolk
