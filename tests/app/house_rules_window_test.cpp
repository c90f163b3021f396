// The House Rules window: an entry added there reaches the open character's pick list at once,
// and is there again after a restart.
#include "app/house_rules_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app_test_support.h"
#include "config/config_loader.h"
#include "config/house_rules.h"
#include "ui/character_tab.h"
#include "ui/levelled_list.h"
#include "ui/page2_attrs.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

// Drives the House Rules window as a user does, through the menu entry, the form fields and the
// Save and Delete buttons, all found by object name. What comes of it is read in three places: the
// pick list on page 2 of the active tab, the files in the config folder, and the dialogs the fake
// recorded. The helpers below read the pick list afresh on each call, because saving rules may
// replace the page's widgets. Questions the window asks are answered from the fake's queues, so an
// answer must be set before the click that leads to its question.
class HouseRulesWindowTest : public test::AppTest {
 protected:
  static QStringList attribute_choices(ROLKApp& app) {
    auto* list = app.active_tab()->page2()->findChild<QWidget*>("attrList");
    auto* combo = list->findChild<QComboBox*>("nameCombo");
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  // A prefix is enough because a choice carries more text after its name. An empty `start` would
  // match any choice, so pass a real name.
  static bool offers(const QStringList& choices, const QString& start) {
    return std::any_of(choices.begin(), choices.end(), [&](const QString& c) { return c.startsWith(start); });
  }
};

TEST_F(HouseRulesWindowTest, AnAddedEntryIsOfferedAtOnceAndAfterARestart) {
  {
    // The inner block destroys this window before the configuration is built again, so nothing of
    // it can carry the entry over to the second one.
    ROLKApp app;
    activate(&app);
    app.active_tab()->state->char_name->set("Kept");  // unsaved work survives the new rules
    test::menu_action(app.menuBar(), "actHouseRules")->trigger();
    auto* window = app.findChild<HouseRulesWindow*>("houseRulesWindow");
    ASSERT_NE(window, nullptr);
    auto* save = window->findChild<QPushButton*>("houseSaveBtn");
    auto* status = window->findChild<QLabel*>("houseStatus");
    EXPECT_FALSE(save->isEnabled());  // no key yet

    QTest::keyClicks(window->findChild<QLineEdit*>("houseKeyEdit"), "Sixth Sense");
    // A new entry needs its cost: said while typing, and the entry cannot be saved.
    EXPECT_NE(status->text().indexOf("costs"), -1) << "[" << status->text().toStdString() << "]";
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(window->findChild<QLineEdit*>("houseCostsEdit"), "1, x");
    EXPECT_NE(status->text().indexOf("whole number"), -1) << status->text().toStdString();
    // setText replaces the faulty "1, x"; keyClicks would have typed on after it.
    window->findChild<QLineEdit*>("houseCostsEdit")->setText("1, 2");
    QTest::keyClicks(window->findChild<QLineEdit*>("houseNameEdit"), "Uncanny Sense");
    window->findChild<QComboBox*>("houseStatCombo")->setCurrentText("DCV");
    QTest::keyClicks(window->findChild<QLineEdit*>("housePerLevelEdit"), "1");
    EXPECT_EQ(status->text(), "OK");
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);

    // The list shows the entry's name, not its key "Sixth Sense", with the house mark directly
    // behind it.
    EXPECT_TRUE(offers(attribute_choices(app), QString("Uncanny Sense") + HOUSE_MARK));
    EXPECT_EQ(app.active_tab()->state->char_name->get(), "Kept");
    EXPECT_TRUE(app.active_tab()->state->unsaved());
    // Setting the name made an undo step. It must still be there after the save, so the state and
    // its history outlive the change of rules.
    EXPECT_TRUE(app.active_tab()->state->history->can_undo());
    EXPECT_EQ(window->findChild<QListWidget*>("houseEntryList")->count(), 1);
    EXPECT_TRUE(fake->asked.empty());
  }
  // A restart reads the house-rule file again.
  set_config(
      build_config(load_config("eng"), "eng", "rolk2nd_config_eng.toml", house_rule_files(CONFIG_DIR())));
  // Built after set_config, since the pick list is filled from the configuration in force.
  ROLKApp again;
  EXPECT_TRUE(offers(attribute_choices(again), QString("Uncanny Sense") + HOUSE_MARK));
  EXPECT_EQ(config()->ATTR_MODIFIES.find("Sixth Sense")->stat, "DCV");
}

TEST_F(HouseRulesWindowTest, RemovingAnEntryTakesItOutOfThePickList) {
  const auto file = CONFIG_DIR() / HouseRulesWindow::DEFAULT_FILE;
  write_file_atomic(file, "# written by hand\n");
  ROLKApp app;
  // Keeps the part before the first " — ", the bare name. It must be read now, while the entry is
  // still offered.
  const QString first = attribute_choices(app).front().section(" — ", 0, 0);
  test::menu_action(app.menuBar(), "actHouseRules")->trigger();
  auto* window = app.findChild<HouseRulesWindow*>("houseRulesWindow");
  QTest::keyClicks(window->findChild<QLineEdit*>("houseKeyEdit"),
                   QString::fromStdString(config()->ATTRIBUTES.front().key));
  window->findChild<QCheckBox*>("houseRemoveCheck")->setChecked(true);
  QTest::mouseClick(window->findChild<QPushButton*>("houseSaveBtn"), Qt::LeftButton);
  // The separator is part of the prefix so that a longer name beginning alike does not count: "Run
  // — " does not match "Runner — ".
  EXPECT_FALSE(offers(attribute_choices(app), first + " — "));
  // The whole file is written anew; what the user wrote by hand stays in a copy.
  EXPECT_EQ(read_file(file.string() + ".orig"), "# written by hand\n");
}

TEST_F(HouseRulesWindowTest, AFileAnotherProgramChangedIsReplacedOnlyWhenAskedAndItsTextKept) {
  using Keys = std::vector<std::string>;
  const auto file = CONFIG_DIR() / HouseRulesWindow::DEFAULT_FILE;
  const std::string theirs = "[[attributes]]\nkey = \"Theirs\"\ncosts = [3]\n";
  ROLKApp app;
  test::menu_action(app.menuBar(), "actHouseRules")->trigger();
  auto* window = app.findChild<HouseRulesWindow*>("houseRulesWindow");
  const auto add = [&](const char* key) {
    // Both fields are set whole, so whatever an earlier call left in the form does not matter.
    window->findChild<QLineEdit*>("houseKeyEdit")->setText(key);
    window->findChild<QLineEdit*>("houseCostsEdit")->setText("1");
    QTest::mouseClick(window->findChild<QPushButton*>("houseSaveBtn"), Qt::LeftButton);
  };
  add("Mine");
  // The file did not exist before this first save, so there was no foreign change to ask about.
  ASSERT_TRUE(fake->asked.empty());

  // Made while the window showed the file; the question is cancelled: nothing is written.
  write_file_atomic(file, theirs);
  // No answer is queued here, which the fake takes as a cancel.
  add("Second");
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "ask_choice");
  EXPECT_EQ(fake->asked[0].title, "House rules changed");
  EXPECT_EQ(fake->asked[0].text,
            "'rolk2nd_house_rules.toml' was changed by another program since this window read it.\n\nReload "
            "shows the file as it is now, your entry kept in the form to save again. Overwrite replaces the "
            "file with this window's version and keeps the other beside it as rolk2nd_house_rules.toml.orig. "
            "Save Elsewhere writes this window's version to another file.");
  EXPECT_EQ(fake->asked[0].answers, (QStringList{"Reload", "Overwrite", "Save Elsewhere…"}));
  EXPECT_EQ(read_text_file(file), theirs);

  // Overwritten: the window's version with the entry, the other kept beside it.
  fake->choice_answers = {1};
  // Answers are positions in the list checked above: 0 is Reload, 1 Overwrite, 2 Save Elsewhere.
  add("Second");
  // "Second" stands here once although it was added twice: the cancelled attempt left nothing
  // behind in the window's version. "Theirs" is not merged in.
  EXPECT_EQ(test::house_attribute_keys(file), (Keys{"Mine", "Second"}));
  EXPECT_EQ(read_text_file(file.string() + ".orig"), theirs);

  // Saved elsewhere: the other program's file stays as it is, and the window shows the new one.
  write_file_atomic(file, theirs);
  const auto elsewhere = CONFIG_DIR() / "rolk2nd_house_mine.toml";
  fake->choice_answers = {2};
  fake->file_answers = {QString::fromStdString(elsewhere.string())};
  add("Third");
  EXPECT_EQ(fake->asked.back().kind, "save_file");
  EXPECT_EQ(read_text_file(file), theirs);
  // The window's own entries go to the new file, with nothing taken from the changed one.
  EXPECT_EQ(test::house_attribute_keys(elsewhere), (Keys{"Mine", "Second", "Third"}));
  EXPECT_EQ(window->findChild<QComboBox*>("houseFileCombo")->currentText(), "rolk2nd_house_mine.toml");
  EXPECT_TRUE(offers(attribute_choices(app), "Third"));

  // A deletion asks the same, and after a reload deletes from the file as it is now.
  write_file_atomic(elsewhere, read_text_file(elsewhere) + "[[attributes]]\nkey = \"Fourth\"\ncosts = [1]\n");
  auto* list = window->findChild<QListWidget*>("houseEntryList");
  // Row 0 is "Mine", the first key in the file.
  list->setCurrentRow(0);
  fake->choice_answers = {0};
  QTest::mouseClick(window->findChild<QPushButton*>("houseDeleteBtn"), Qt::LeftButton);
  EXPECT_EQ(fake->asked.back().kind, "ask_choice");
  EXPECT_EQ(window->findChild<QLabel*>("houseStatus")->text(),
            "Reloaded as it is now; nothing was saved. The entry is still in the form.");
  // Mine, Second, Third and the Fourth just appended: the reload took in the new entry and deleted
  // nothing.
  EXPECT_EQ(list->count(), 4);
  // The reload filled the list anew, so the row is chosen again before the second try.
  list->setCurrentRow(0);
  QTest::mouseClick(window->findChild<QPushButton*>("houseDeleteBtn"), Qt::LeftButton);
  // "Fourth" surviving shows that the deletion worked on the reloaded entries, not on those the
  // window held before.
  EXPECT_EQ(test::house_attribute_keys(elsewhere), (Keys{"Second", "Third", "Fourth"}));
}

}  // namespace
}  // namespace rolk
