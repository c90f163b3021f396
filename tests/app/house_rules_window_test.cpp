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

namespace rolk {
namespace {

class HouseRulesWindowTest : public test::AppTest {
 protected:
  static QStringList attribute_choices(ROLKApp& app) {
    auto* list = app.active_tab()->page2()->findChild<QWidget*>("attrList");
    auto* combo = list->findChild<QComboBox*>("nameCombo");
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  static bool offers(const QStringList& choices, const QString& start) {
    return std::any_of(choices.begin(), choices.end(), [&](const QString& c) { return c.startsWith(start); });
  }
};

TEST_F(HouseRulesWindowTest, AnAddedEntryIsOfferedAtOnceAndAfterARestart) {
  {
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
    window->findChild<QLineEdit*>("houseCostsEdit")->setText("1, 2");
    QTest::keyClicks(window->findChild<QLineEdit*>("houseNameEdit"), "Uncanny Sense");
    window->findChild<QComboBox*>("houseStatCombo")->setCurrentText("DCV");
    QTest::keyClicks(window->findChild<QLineEdit*>("housePerLevelEdit"), "1");
    EXPECT_EQ(status->text(), "OK");
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);

    EXPECT_TRUE(offers(attribute_choices(app), QString("Uncanny Sense") + HOUSE_MARK));
    EXPECT_EQ(app.active_tab()->state->char_name->get(), "Kept");
    EXPECT_TRUE(app.active_tab()->state->unsaved());
    EXPECT_TRUE(app.active_tab()->state->history->can_undo());
    EXPECT_EQ(window->findChild<QListWidget*>("houseEntryList")->count(), 1);
    EXPECT_TRUE(fake->asked.empty());
  }
  // A restart reads the house-rule file again.
  set_config(
      build_config(load_config("eng"), "eng", "rolk2nd_config_eng.toml", house_rule_files(CONFIG_DIR())));
  ROLKApp again;
  EXPECT_TRUE(offers(attribute_choices(again), QString("Uncanny Sense") + HOUSE_MARK));
  EXPECT_EQ(config()->ATTR_MODIFIES.find("Sixth Sense")->stat, "DCV");
}

TEST_F(HouseRulesWindowTest, RemovingAnEntryTakesItOutOfThePickList) {
  const auto file = CONFIG_DIR() / HouseRulesWindow::DEFAULT_FILE;
  write_file_atomic(file, "# written by hand\n");
  ROLKApp app;
  const QString first = attribute_choices(app).front().section(" — ", 0, 0);
  test::menu_action(app.menuBar(), "actHouseRules")->trigger();
  auto* window = app.findChild<HouseRulesWindow*>("houseRulesWindow");
  QTest::keyClicks(window->findChild<QLineEdit*>("houseKeyEdit"),
                   QString::fromStdString(config()->ATTRIBUTES.front().key));
  window->findChild<QCheckBox*>("houseRemoveCheck")->setChecked(true);
  QTest::mouseClick(window->findChild<QPushButton*>("houseSaveBtn"), Qt::LeftButton);
  EXPECT_FALSE(offers(attribute_choices(app), first + " — "));
  // The whole file is written anew; what the user wrote by hand stays in a copy.
  EXPECT_EQ(read_file(file.string() + ".orig"), "# written by hand\n");
}

}  // namespace
}  // namespace rolk
