// Work on several characters at once: the party's roster, copies of a character.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "app/rolk_app.h"
#include "fake_dialogs.h"
#include "model/character_document.h"
#include "model/document.h"
#include "model/levelled_entry.h"
#include "model/play.h"
#include "model/text_summary.h"
#include "ui/award_dialog.h"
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

// A character file read back as the program reads it.
CharacterStatePtr read_back(const std::filesystem::path& file) {
  auto cs = CharacterState::create(config(), [] {});
  from_dict(*cs, parse_document(read_text_file(file)));
  return cs;
}

// The roster with Ann's and Bo's files and an open tab named Dee, every row read, sorted by name.
RosterWindow* roster_of_three(ROLKApp& app) {
  std::filesystem::create_directories(CHARS_DIR());
  write_character(CHARS_DIR() / "ann.json", "Ann");
  write_character(CHARS_DIR() / "bo.json", "Bo");
  app.active_tab()->state->char_name->set("Dee");
  RosterWindow* roster = app.show_party();
  [&] { QTRY_VERIFY(roster->idle() && roster->model().rowCount() == 3); }();
  return roster;
}

// Fills the award dialog in and accepts it, for the lifetime of the guard.
class ScriptedAward {
 public:
  explicit ScriptedAward(AwardValues values) : previous_(AwardDialog::run) {
    AwardDialog::run = [this, values](AwardDialog& dialog) {
      shown = dialog.findChild<QLabel*>("awardTo")->text();
      dialog.cp_field()->setText(QString::fromStdString(values.cp));
      dialog.sp_field()->setText(QString::fromStdString(values.sp));
      dialog.note_field()->setText(QString::fromStdString(values.note));
      return static_cast<int>(QDialog::Accepted);
    };
  }
  ~ScriptedAward() { AwardDialog::run = previous_; }
  ScriptedAward(const ScriptedAward&) = delete;
  ScriptedAward& operator=(const ScriptedAward&) = delete;
  QString shown;  // the names the dialog listed

 private:
  std::function<int(AwardDialog&)> previous_;
};

TEST_F(PartyTest, AnAwardToTheSelectionReachesOpenAndClosedCharacters) {
  ROLKApp app;
  RosterWindow* roster = roster_of_three(app);
  // A fourth file that is no character: its row shows it unread.
  write_file_atomic(CHARS_DIR() / "cy.json", "{ not json");
  QTRY_VERIFY(roster->idle() && roster->model().rowCount() == 4);
  CharacterTab* dee = app.active_tab();
  roster->view()->clearSelection();
  EXPECT_FALSE(roster->award_action()->isEnabled());
  roster->view()->selectAll();
  ASSERT_TRUE(roster->award_action()->isEnabled());
  const ScriptedAward award({"", "5", "2", "Session 3"});

  // Turning down writing into the closed characters' files gives nobody the award.
  fake->yes_no_answers = {false};
  roster->award_action()->trigger();
  EXPECT_EQ(award.shown, "Ann, Bo, cy.json, Dee");
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "ask_yes_no");
  const QString& asked = fake->asked[0].text;
  EXPECT_TRUE(asked.contains("Ann (ann.json)") && asked.contains("Bo (bo.json)")) << asked.toStdString();
  EXPECT_FALSE(asked.contains("Dee")) << asked.toStdString();
  EXPECT_TRUE(dee->state->advancement.empty());
  EXPECT_TRUE(read_back(CHARS_DIR() / "ann.json")->advancement.empty());

  fake->asked.clear();
  fake->yes_no_answers = {true};
  roster->award_action()->trigger();
  for (const char* file : {"ann.json", "bo.json"}) {
    SCOPED_TRACE(file);
    const CharacterStatePtr cs = read_back(CHARS_DIR() / file);
    ASSERT_EQ(cs->advancement.size(), 1u);
    EXPECT_EQ(cs->advancement[0]->note->get(), "Session 3");
    EXPECT_EQ(cs->cp_total->get(), "35");
  }
  // The file that could not be read is named; the others have theirs.
  ASSERT_EQ(fake->asked.size(), 2u);
  EXPECT_EQ(fake->asked[1].kind, "warning");
  EXPECT_TRUE(fake->asked[1].text.contains("cy.json: ")) << fake->asked[1].text.toStdString();
  EXPECT_FALSE(fake->asked[1].text.contains("Ann")) << fake->asked[1].text.toStdString();
  // The open one has it as one step of its history.
  ASSERT_EQ(dee->state->advancement.size(), 1u);
  EXPECT_EQ(dee->state->advancement[0]->cp->get(), "5");
  const std::string cp_with = dee->state->cp_total->get();
  EXPECT_TRUE(dee->state->undo());
  EXPECT_TRUE(dee->state->advancement.empty());
  EXPECT_NE(dee->state->cp_total->get(), cp_with);
  EXPECT_EQ(dee->state->char_name->get(), "Dee");
}

// The number of pages of a PDF, by pdfinfo; 0 when it cannot be read.
int page_count(const std::filesystem::path& pdf) {
  const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  const auto at = text.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 6);
}

std::string page_text(const std::filesystem::path& pdf, int page) {
  const std::string command = "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) +
                              " '" + pdf.string() + "' - 2>/dev/null";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

TEST_F(PartyTest, TheSelectionExportsPrintsAndCopiesTogether) {
  ROLKApp app;
  RosterWindow* roster = roster_of_three(app);
  EXPECT_FALSE(roster->export_action()->isEnabled());
  roster->view()->selectAll();
  const std::filesystem::path out = install.path() / "out";
  std::filesystem::create_directories(out);

  // All in one PDF: each character from a new page, numbered on its own.
  const std::filesystem::path party = out / "party.pdf";
  fake->choice_answers = {0};
  fake->file_answers = {QString::fromStdString(party.string())};
  roster->export_action()->trigger();
  ASSERT_GE(fake->asked.size(), 2u);
  EXPECT_EQ(fake->asked[0].kind, "ask_choice");
  EXPECT_EQ(fake->asked[1].request.initial_file, "Party.pdf");
  ASSERT_EQ(page_count(party), 3);
  const char* names[] = {"Ann", "Bo", "Dee"};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string text = page_text(party, page);
    EXPECT_NE(text.find(names[page - 1]), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 / 1"), std::string::npos) << text;
  }

  // A file each, named after the characters; files there already are replaced only when asked.
  write_file_atomic(out / "Bo.pdf", "mine");
  fake->asked.clear();
  fake->choice_answers = {1, 1};  // a file each; skip those there
  fake->file_answers = {QString::fromStdString(out.string())};
  roster->export_action()->trigger();
  ASSERT_GE(fake->asked.size(), 3u);
  EXPECT_EQ(fake->asked[1].kind, "choose_folder");
  EXPECT_EQ(fake->asked[2].kind, "ask_choice");
  EXPECT_TRUE(fake->asked[2].text.contains("Bo.pdf")) << fake->asked[2].text.toStdString();
  EXPECT_EQ(page_count(out / "Ann.pdf"), 1);
  EXPECT_EQ(page_count(out / "Dee.pdf"), 1);
  EXPECT_EQ(read_file(out / "Bo.pdf"), "mine");

  // One print job of the party's pages.
  const std::filesystem::path printed = out / "printed.pdf";
  fake->asked.clear();
  fake->print_answers = {QString::fromStdString(printed.string())};
  roster->print_action()->trigger();
  ASSERT_EQ(fake->asked.size(), 1u) << fake->asked.back().text.toStdString();
  EXPECT_EQ(fake->asked[0].kind, "print_setup");
  EXPECT_EQ(page_count(printed), 3);

  // The summaries, as the command line prints them.
  roster->copy_action()->trigger();
  std::vector<std::string> summaries;
  for (const char* file : {"ann.json", "bo.json"})
    summaries.push_back(build_text_summary(*read_back(CHARS_DIR() / file)));
  summaries.push_back(build_text_summary(*app.active_tab()->state));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), join_summaries(summaries));
}

TEST_F(PartyTest, HpAndEpShowTheCurrentOverTheMaximumAndSortByTheCurrent) {
  ROLKApp app;
  RosterWindow* roster = roster_of_three(app);
  CharacterTab* dee = app.active_tab();
  const PlayReport play = play_report(*dee->state);
  ASSERT_TRUE(play.hp.tracked);
  dee->state->current_hp->set("3");
  const RosterModel& model = roster->model();
  const int row = row_named(model, "Dee");
  EXPECT_EQ(cell(model, row, RosterModel::HP), "3/" + QString::number(play.hp.max));
  EXPECT_EQ(cell(model, row, RosterModel::EP),
            QString::number(play.ep.max) + "/" + QString::number(play.ep.max));
  roster->view()->sortByColumn(RosterModel::HP, Qt::AscendingOrder);
  EXPECT_EQ(roster->model_row(0), row);
  EXPECT_EQ(model.index(row, RosterModel::HP).data(RosterModel::SORT_ROLE).toDouble(), 3.0);
}

TEST_F(PartyTest, ThePartyIsAPanelThatViewPartyShowsAndHides) {
  ROLKApp app;
  QAction* party = app.findChild<QAction*>("actParty");
  QDockWidget* dock = app.party_dock();
  ASSERT_NE(dock, nullptr);
  app.show();
  EXPECT_TRUE(dock->isHidden());
  EXPECT_FALSE(party->isChecked());
  party->trigger();
  EXPECT_FALSE(dock->isHidden());
  EXPECT_TRUE(party->isChecked());
  EXPECT_NE(dock->findChild<RosterWindow*>(), nullptr);
  // Closed by its own button, the menu says so.
  dock->close();
  EXPECT_FALSE(party->isChecked());
  party->trigger();
  EXPECT_FALSE(dock->isHidden());
  // Left shown, it shows again at the next start, with its roster.
  app.close();
  ROLKApp again;
  again.show();
  EXPECT_FALSE(again.party_dock()->isHidden());
  EXPECT_TRUE(again.findChild<QAction*>("actParty")->isChecked());
  EXPECT_NE(again.party_dock()->findChild<RosterWindow*>(), nullptr);
  again.findChild<QAction*>("actParty")->trigger();
  EXPECT_TRUE(again.party_dock()->isHidden());
}

}  // namespace
}  // namespace rolk
