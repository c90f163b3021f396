// The entry pick lists on the shipped language files: costs beside the names, descriptions as
// tooltips, and the search a user types into.
#include "ui/kit/pick_list.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <memory>

#include "ui/kit/qt_text.h"
#include "ui/levelled_list.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

class PickListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path data(ROLK_SOURCE_DATA_DIR);
    install.install("eng", read_file(data / "rolk2nd_config_eng.toml"));
    install.install("fra", read_file(data / "rolk2nd_config_fra.toml"));
    install.start("eng");
  }
  std::unique_ptr<LevelledList> list_of(const std::vector<CostedRow>& rows, const QString& unit = "CP") {
    LevelledListOptions opt;
    opt.name_list = rows;
    opt.cost_label = unit;
    auto list = std::make_unique<LevelledList>(nullptr, state, state->attributes, std::move(opt));
    list->show();
    return list;
  }
  // The names the open list shows, in order.
  static QStringList shown(const PickList* pick) {
    QStringList names;
    const QAbstractItemModel* model = pick->choice_view()->model();
    for (int i = 0; i < model->rowCount(); ++i) names << model->index(i, 0).data(Qt::UserRole).toString();
    return names;
  }
  // Typing on the closed list opens it with the first key; the rest goes to its filter field.
  static void type(PickList* pick, const QString& text) {
    QTest::keyClick(pick, text.at(0).toLatin1());
    QTest::keyClicks(pick->filter_field(), text.mid(1));
  }

  test::TempInstall install;
  CharacterStatePtr state = CharacterState::create(config(), [] {});
};

TEST_F(PickListTest, EntriesShowTheirCostAndTellWhatTheyDo) {
  auto list = list_of(config()->ATTRIBUTES);
  PickList* pick = list->name_combo();
  const int grip = pick->findData("Titan's Grip");
  ASSERT_GE(grip, 0);
  EXPECT_EQ(pick->itemText(grip), "Titan's Grip — 2/4 CP/Lv");
  EXPECT_EQ(pick->itemText(pick->findData("Battle Instinct")), "Battle Instinct — 3 CP/Lv");
  const QString about = qstr(description("Titan's Grip"));
  ASSERT_FALSE(about.isEmpty());
  EXPECT_EQ(pick->itemData(grip, Qt::ToolTipRole).toString(), about);
  EXPECT_EQ(pick->itemData(grip, Qt::AccessibleDescriptionRole).toString(), about);

  pick->setCurrentIndex(grip);  // closed, the list describes its choice
  EXPECT_EQ(pick->toolTip(), about);
  EXPECT_EQ(pick->accessibleDescription(), about);
  EXPECT_EQ(list->new_name(), "Titan's Grip");
  list->add();
  const QLabel* row_name = list->row_pool()[0].name;
  EXPECT_EQ(row_name->text(), "Titan's Grip");
  EXPECT_EQ(row_name->toolTip(), about);
  EXPECT_EQ(row_name->accessibleDescription(), about);
}

TEST_F(PickListTest, TypingFiltersArrowsMoveEnterPicksEscapeLeaves) {
  auto list = list_of(config()->ATTRIBUTES);
  PickList* pick = list->name_combo();
  type(pick, "grip");
  ASSERT_TRUE(pick->popup()->isVisible());
  EXPECT_EQ(pick->filter_field()->text(), "grip");
  EXPECT_EQ(shown(pick), QStringList({"Titan's Grip"}));
  QTest::keyClick(pick->filter_field(), Qt::Key_Return);
  EXPECT_FALSE(pick->popup()->isVisible());
  EXPECT_EQ(list->new_name(), "Titan's Grip");

  type(pick, "SENSE");
  EXPECT_EQ(shown(pick), QStringList({"Keen Senses", "Danger Sense"}));
  QTest::keyClick(pick->filter_field(), Qt::Key_Down);
  QTest::keyClick(pick->filter_field(), Qt::Key_Enter);
  EXPECT_EQ(list->new_name(), "Danger Sense");

  type(pick, "night");
  QTest::keyClick(pick->filter_field(), Qt::Key_Escape);  // leaves the choice as it was
  EXPECT_FALSE(pick->popup()->isVisible());
  EXPECT_EQ(list->new_name(), "Danger Sense");

  pick->showPopup();  // opened without typing: everything, the choice in view
  EXPECT_EQ(shown(pick).size(), static_cast<int>(config()->ATTRIBUTES.size()));
  EXPECT_EQ(pick->choice_view()->currentIndex().data(Qt::UserRole).toString(), "Danger Sense");
  pick->hidePopup();
}

TEST_F(PickListTest, SearchIgnoresAccentsAndSkipsTheSeparator) {
  apply_lang("fra");
  auto french = list_of(config()->ATTRIBUTES, "PP");
  type(french->name_combo(), "eclair");
  EXPECT_EQ(shown(french->name_combo()), QStringList({"Pas éclair"}));
  EXPECT_FALSE(french->name_combo()->no_match_label()->isVisible());
  EXPECT_EQ(french->name_combo()->itemText(french->name_combo()->findData("Pas éclair")),
            "Pas éclair — 4 PP/niv");
  french->name_combo()->hidePopup();

  apply_lang("eng");
  auto mecha = list_of(config()->MECHA_ALL_ATTRIBUTES, "MP");
  PickList* pick = mecha->name_combo();
  const int separator = pick->findData("── Mecha Only ──");
  ASSERT_GE(separator, 0);
  EXPECT_EQ(pick->itemText(separator), "── Mecha Only ──");  // no cost: it cannot be bought
  type(pick, "mecha");  // the separator's own text is no match: it is never a choice
  EXPECT_TRUE(shown(pick).isEmpty());
  EXPECT_TRUE(pick->no_match_label()->isVisible());  // an empty list says why
  EXPECT_EQ(pick->no_match_label()->text(), "No match");
  QTest::keyClick(pick->filter_field(), Qt::Key_Return);
  EXPECT_EQ(mecha->new_name(), config()->MECHA_ALL_ATTRIBUTES.front().key);
}

}  // namespace
}  // namespace rolk
