// Keeping the user's work safe: the autosave's failures said aloud, the question before a
// read-only file is replaced, and names too long to lay out shown bounded but kept whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/rolk_app.h"
#include "common/files.h"
#include "config/folders.h"
#include "fake_dialogs.h"
#include "model/document.h"
#include "ui/character_tab.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

class KeepingWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.start("eng");
  }
  int warnings() {
    return static_cast<int>(std::count_if(fake->asked.begin(), fake->asked.end(),
                                          [](const test::AskedDialog& a) { return a.kind == "warning"; }));
  }
  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(KeepingWorkTest, AnAutosaveThatFailsIsSaidOnceAndClearedWhenACopyIsWrittenAgain) {
  ROLKApp app;
  CharacterTab* tab = app.active_tab();
  // Text that is not UTF-8 cannot be written into a document.
  tab->state->char_name->set("bad \xFF name");
  EXPECT_FALSE(app.autosave().write_now());
  ASSERT_EQ(warnings(), 1);
  EXPECT_EQ(fake->last().title, "Unsaved work not kept");
  EXPECT_TRUE(fake->last().text.startsWith(
      "A copy of your unsaved work could not be kept in the recovery folder\n" +
      QString::fromStdString(RECOVERY_DIR().string()) + "\n\nCannot write the document: "))
      << fake->last().text.toStdString();
  const QString notice = tab->notice_text();
  EXPECT_TRUE(notice.startsWith("⚠ Unsaved work is not kept: Cannot write the document: "))
      << notice.toStdString();

  // Tried again on the next change; still failing, it is not announced again, but a tab opened
  // since shows it too.
  app.new_tab();
  tab->state->char_name->set("still \xFF bad");
  EXPECT_FALSE(app.autosave().write_now());
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(app.characters().tabs()[1]->notice_text(), notice);

  tab->state->char_name->set("Fixed");
  EXPECT_TRUE(app.autosave().write_now());
  EXPECT_EQ(tab->notice_text(), "");
  EXPECT_EQ(app.characters().tabs()[1]->notice_text(), "");
  EXPECT_EQ(app.autosave().failure_notice(), "");
  EXPECT_EQ(warnings(), 1);
}

TEST_F(KeepingWorkTest, AReadOnlyFileIsReplacedOnlyWhenTheUserSaysSo) {
  const fs::path path = install.path() / "locked.json";
  write_file_atomic(path, "{}");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  CharacterTab tab(nullptr);
  tab.state->char_name->set("Ann");
  const QString expected = "'" + QString::fromStdString(path.string()) + "' is read-only. Replace it?";

  fake->file_answers = {QString::fromStdString(path.string())};
  fake->yes_no_answers = {false};
  tab.document().save_as();
  EXPECT_EQ(fake->last().kind, "ask_yes_no_warning");
  EXPECT_EQ(fake->last().title, "Read-only file");
  EXPECT_EQ(fake->last().text, expected);
  EXPECT_EQ(read_text_file(path), "{}");
  EXPECT_TRUE(tab.state->unsaved());

  fake->file_answers = {QString::fromStdString(path.string())};
  fake->yes_no_answers = {true};
  tab.document().save_as();
  ASSERT_GE(fake->asked.size(), 2u);
  EXPECT_EQ(fake->asked[fake->asked.size() - 2].text, expected);
  EXPECT_EQ(fake->last().title, "Saved");
  EXPECT_EQ(parse_document(read_text_file(path))["name"], "Ann");
  EXPECT_FALSE(tab.state->unsaved());
  EXPECT_TRUE(is_read_only_file(path));
}

TEST_F(KeepingWorkTest, AHugeNameIsShownBoundedAndKeptWhole) {
  ROLKApp app;
  app.resize(1260, 760);
  // A name long enough to be elided gives the widest a tab button gets; its ends are those of
  // the huge name below.
  const fs::path normal_path = install.path() / "normal.json";
  write_file_atomic(normal_path,
                    document_text(Json{{"name", "Line of a name Line of a name Line of a name "}}));
  ASSERT_TRUE(app.active_tab()->document().load_file(QString::fromStdString(normal_path.string())));
  QApplication::processEvents();
  ASSERT_NE(app.findChild<QPushButton*>("tabButton0"), nullptr);
  const QSize normal = app.findChild<QPushButton*>("tabButton0")->sizeHint();

  // A megabyte of name, with line breaks in it, as a file may hold.
  std::string name;
  while (name.size() < 1'000'000) name += "Line of a name\n";
  const fs::path path = install.path() / "long.json";
  write_file_atomic(path, document_text(Json{{"name", name}}));
  ASSERT_TRUE(app.active_tab()->document().load_file(QString::fromStdString(path.string())));
  QApplication::processEvents();
  const auto* huge = app.findChild<QPushButton*>("tabButton0");
  EXPECT_EQ(huge->sizeHint(), normal);
  EXPECT_FALSE(huge->text().contains('\n'));
  EXPECT_LE(huge->toolTip().size(), 1000);

  auto* entry = app.active_tab()->findChild<QLineEdit*>("charName");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isReadOnly());
  EXPECT_TRUE(
      entry->text().startsWith("[Too long to edit here: " + QString::number(name.size()) + " characters."))
      << entry->text().left(100).toStdString();
  EXPECT_LE(entry->text().size(), 400);
  EXPECT_EQ(app.active_tab()->state->char_name->get(), name);

  // Saved whole; a short name makes the field editable again.
  const fs::path again = install.path() / "again.json";
  fake->file_answers = {QString::fromStdString(again.string())};
  app.active_tab()->document().save_as();
  EXPECT_EQ(parse_document(read_text_file(again))["name"], name);
  app.active_tab()->state->char_name->set("Short");
  EXPECT_FALSE(entry->isReadOnly());
  EXPECT_EQ(entry->text(), "Short");
}

}  // namespace
}  // namespace rolk
