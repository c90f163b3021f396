// Work on several characters at once: the party's roster, copies of a character.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "app/rolk_app.h"
#include "fake_dialogs.h"
#include "model/levelled_entry.h"
#include "ui/character_tab.h"
#include "ui/open_characters.h"
#include "ui/roster_window.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

class PartyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.start("eng");
  }
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(PartyTest, DuplicateCharacterOpensAnUnsavedCopyNamedAsACopy) {
  ROLKApp app;
  CharacterTab* original = app.active_tab();
  original->state->char_name->set("Ayla");
  original->state->history->insert(list_ptr(original->state->attributes), 0,
                                   std::make_shared<LevelledEntry>("Agility", 2));
  original->update_all();
  const std::filesystem::path file = CHARS_DIR() / "ayla.json";
  original->document().file().remember(file);
  original->state->mark_clean();

  QAction* duplicate = app.findChild<QAction*>("actDuplicateCharacter");
  ASSERT_NE(duplicate, nullptr);
  duplicate->trigger();
  ASSERT_EQ(app.characters().size(), 2);
  CharacterTab* copy = app.active_tab();
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->state->char_name->get(), "Ayla (2)");
  ASSERT_EQ(copy->state->attributes.size(), 1u);
  EXPECT_EQ(copy->state->attributes[0]->name, "Agility");
  EXPECT_EQ(copy->status_text(), original->status_text());
  // Unsaved, in no file, its history starting at the copy; the original as it was.
  EXPECT_TRUE(copy->state->unsaved());
  EXPECT_FALSE(copy->document().file().path().has_value());
  EXPECT_FALSE(copy->state->undo());
  EXPECT_FALSE(original->state->unsaved());
  EXPECT_EQ(original->state->char_name->get(), "Ayla");
  EXPECT_EQ(copy->document().config(), original->document().config());
  // A second copy of either takes the next number free.
  app.switch_to(0);
  duplicate->trigger();
  EXPECT_EQ(app.active_tab()->state->char_name->get(), "Ayla (3)");
  app.switch_to(1);
  duplicate->trigger();
  EXPECT_EQ(app.active_tab()->state->char_name->get(), "Ayla (4)");
  EXPECT_TRUE(fake->asked.empty());
}

TEST_F(PartyTest, ACharacterNoDocumentCanHoldIsNotDuplicated) {
  ROLKApp app;
  CharacterTab* original = app.active_tab();
  // A skill level typed half-way into a text that no document holds as a whole number.
  ASSERT_FALSE(original->state->skill_levels.empty());
  original->state->skill_levels.begin()->second->set("\u05e9\u05dc\u05d5\u05dd0");
  app.findChild<QAction*>("actDuplicateCharacter")->trigger();
  EXPECT_EQ(app.characters().size(), 1);
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "error");
  EXPECT_TRUE(fake->asked[0].text.startsWith("Could not copy the character:\n"))
      << fake->asked[0].text.toStdString();
}

void write_character(const std::filesystem::path& file, const std::string& name, int cp_total = 30) {
  write_file_atomic(file, R"({"name": ")" + name + R"(", "cp_total": )" + std::to_string(cp_total) + "}");
}

// The model row whose name column starts with `name`; -1 when none does.
int row_named(const RosterModel& model, const QString& name) {
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.index(row, RosterModel::Name).data().toString().startsWith(name)) return row;
  return -1;
}

QString cell(const RosterModel& model, int row, int column) {
  return model.index(row, column).data().toString();
}

TEST_F(PartyTest, TheRosterListsTheFolderAndTheOpenTabsAndFollowsBoth) {
  std::filesystem::create_directories(CHARS_DIR());
  write_character(CHARS_DIR() / "ann.json", "Ann");
  write_character(CHARS_DIR() / "bo.json", "Bo");
  write_character(CHARS_DIR() / "cy.json", "Cy", 2);
  ROLKApp app;
  app.active_tab()->state->char_name->set("Dee");  // never saved
  QAction* party = app.findChild<QAction*>("actParty");
  ASSERT_NE(party, nullptr);
  party->trigger();
  RosterWindow* roster = app.show_party();
  ASSERT_NE(roster, nullptr);
  const RosterModel& model = roster->model();
  QTRY_VERIFY(roster->idle() && model.rowCount() == 4);
  for (const char* name : {"Ann", "Bo", "Cy", "Dee"}) EXPECT_GE(row_named(model, name), 0) << name;
  const int cy = row_named(model, "Cy");
  EXPECT_TRUE(cell(model, cy, RosterModel::CP).endsWith("OVER"))
      << cell(model, cy, RosterModel::CP).toStdString();
  EXPECT_EQ(cell(model, row_named(model, "Dee"), RosterModel::Changed), "unsaved");
  EXPECT_EQ(model.tab(row_named(model, "Dee")), app.active_tab());

  // A change in a tab shows in its row at once.
  app.active_tab()->state->body->set("12");
  EXPECT_EQ(cell(model, row_named(model, "Dee"), RosterModel::CP), "28/20 OVER");
  app.active_tab()->state->cp_total->set("40");
  EXPECT_EQ(cell(model, row_named(model, "Dee"), RosterModel::CP), "28/40 OK");

  // Another program rewrites a file and adds a conflict copy: both show without a restart.
  QProcess writer;
  const QString bo = QString::fromStdString((CHARS_DIR() / "bo.json").string());
  writer.start("sh",
               {"-c", "printf '{\"name\": \"Bo the Second\"}' > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", bo});
  ASSERT_TRUE(writer.waitForFinished(5000));
  write_character(CHARS_DIR() / "ann.sync-conflict-20270105-010203-ABCDEFG.json", "Ann");
  QTRY_VERIFY_WITH_TIMEOUT(row_named(model, "Bo the Second") >= 0 && model.rowCount() == 5, 5000);
  int copies = 0;
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.conflict_copy(row)) {
      ++copies;
      EXPECT_TRUE(cell(model, row, RosterModel::Name).endsWith("conflict copy of ann.json"))
          << cell(model, row, RosterModel::Name).toStdString();
    }
  EXPECT_EQ(copies, 1);

  // Filtered by name, sorted by a column.
  roster->findChild<QLineEdit*>("partyFilter")->setText("bo");
  EXPECT_EQ(roster->proxy()->rowCount(), 1);
  roster->findChild<QLineEdit*>("partyFilter")->clear();
  roster->view()->sortByColumn(RosterModel::CP, Qt::DescendingOrder);
  EXPECT_TRUE(cell(model, roster->model_row(0), RosterModel::Name).startsWith("Dee"));  // 28 CP, the most

  // A double click opens a file in a tab, whose row it becomes, and shows an open one.
  const auto double_click = [&](const QString& name) {
    for (int shown = 0; shown < roster->proxy()->rowCount(); ++shown) {
      if (!cell(model, roster->model_row(shown), RosterModel::Name).startsWith(name)) continue;
      roster->view()->doubleClicked(roster->proxy()->index(shown, RosterModel::Name));
      return;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
  };
  double_click("Ann");
  ASSERT_EQ(app.characters().size(), 2);
  EXPECT_EQ(app.active_tab()->state->char_name->get(), "Ann");
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.tab(row_named(model, "Ann")), app.active_tab());
  double_click("Dee");
  EXPECT_EQ(app.active_idx(), 0);
  // Closed again, its row shows its file.
  app.close_tab(1);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.tab(row_named(model, "Ann")), nullptr);
  EXPECT_TRUE(fake->asked.empty());
}

}  // namespace
}  // namespace rolk
