// What the program remembers about itself: recent files, window geometry and theme, over a
// restart (a second window over the same settings file), and a settings file it cannot read.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPalette>
#include <filesystem>

#include "app_test_support.h"
#include "common/files.h"

namespace rolk {
namespace {

using RecentFilesTest = test::AppTest;

// Reads the paths out of the menu's actions in menu order, so a comparison with a list checks the
// order too. "recentClear" shares the "recent" prefix and has to be left out by name.
QStringList recent_entries(ROLKApp& app) {
  QStringList out;
  for (QAction* action : app.actions().recent_menu->actions())
    if (action->objectName().startsWith("recent") && action->objectName() != "recentClear")
      out << action->data().toString();
  return out;
}

// Walks one list through saving, opening, a vanished file and clearing; each step relies on the
// entries the step before left behind.
TEST_F(RecentFilesTest, ListsFilesNewestFirstAndDropsAMissingOneWithAMessage) {
  const QString a = QString::fromStdString((install.path() / "a.json").string());
  const QString b = QString::fromStdString((install.path() / "b.json").string());
  ROLKApp app;
  EXPECT_TRUE(recent_entries(app).isEmpty());
  fake->file_answers = {a};
  app.active_tab()->document().save_as();
  fake->file_answers = {b};
  app.actions().save_as->trigger();
  fake->file_answers = {a};
  app.new_tab();
  // The two saves left b before a. Opening a moves it to the front instead of adding it again,
  // giving a, b.
  app.actions().open->trigger();  // opening counts as much as saving
  EXPECT_EQ(recent_entries(app), (QStringList{a, b}));

  // Forgets the file dialogs answered so far, so that the count below covers only what choosing
  // the missing entry asks.
  fake->asked.clear();
  QFile::remove(b);
  // Entries are numbered from zero, so with a, b listed this is the deleted b.
  test::menu_action(app.menuBar(), "recent1")->trigger();
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].kind, "warning");
  EXPECT_EQ(fake->asked[0].title, "File not found");
  EXPECT_EQ(fake->asked[0].text, "'" + b + "' no longer exists. It was removed from the recent files.");
  EXPECT_EQ(recent_entries(app), QStringList{a});
  // The window's first tab and the one from new_tab(): the failed opening added none.
  EXPECT_EQ(app.characters().tabs().size(), 2u);

  test::menu_action(app.menuBar(), "recent0")->trigger();  // a tab of its own
  ASSERT_EQ(app.characters().tabs().size(), 3u);
  EXPECT_EQ(app.characters().tabs()[2]->file().path(), std::filesystem::path(a.toStdString()));

  test::menu_action(app.menuBar(), "recentClear")->trigger();
  EXPECT_TRUE(recent_entries(app).isEmpty());
  EXPECT_FALSE(test::menu_action(app.menuBar(), "recentClear")->isEnabled());
}

// Adding c0 to c11 leaves c11 down to c2. Adding c5 again moves it to the front, so the list stays
// at ten: c5, c11, c10 and so on to c2, with c11 second.
TEST_F(RecentFilesTest, KeepsTheLastTenEachOnce) {
  AppSettings settings;
  for (int i = 0; i < 12; ++i) settings.add_recent(QString("/tmp/c%1.json").arg(i));
  settings.add_recent("/tmp/c5.json");
  const QStringList list = settings.recent_files();
  ASSERT_EQ(list.size(), AppSettings::MAX_RECENT);
  EXPECT_EQ(list.first(), "/tmp/c5.json");
  EXPECT_EQ(list[1], "/tmp/c11.json");
  EXPECT_EQ(list.count("/tmp/c5.json"), 1);
  EXPECT_FALSE(list.contains("/tmp/c1.json"));
}

using RestartTest = test::AppTest;

// The inner scope destroys the first window before the second is built, so the two share only the
// settings file and the process-wide state, which is reset in between.
TEST_F(RestartTest, GeometryAndThemeSurviveARestart) {
  {
    ROLKApp first;
    activate(&first);
    first.resize(1300, 800);
    first.move(120, 90);
    test::menu_action(first.menuBar(), "actTheme_light")->trigger();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(themes()[1].colours[0]));
    EXPECT_TRUE(first.close());
  }
  // The theme belongs to the process, not to a window. Without this reset it would still be Light,
  // and the checks below would pass even if nothing had been read back.
  set_theme(ThemeId::Dark);  // what a new process starts with
  ROLKApp second;
  activate(&second);
  EXPECT_EQ(second.size(), QSize(1300, 800));
  EXPECT_EQ(second.pos(), QPoint(120, 90));
  EXPECT_EQ(theme().id, ThemeId::Light);
  EXPECT_TRUE(test::menu_action(second.menuBar(), "actTheme_light")->isChecked());
  EXPECT_FALSE(test::menu_action(second.menuBar(), "actTheme_dark")->isChecked());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(BG));
  EXPECT_EQ(second.findChild<QWidget*>("topBar")->palette().color(QPalette::Window), QColor(CARD));
}

TEST_F(RestartTest, SheetOptionsChosenInTheDialogDrawTheSheetAndSurviveARestart) {
  {
    ROLKApp first;
    test::menu_action(first.menuBar(), "actSheetOptions")->trigger();
    auto* dialog = first.findChild<SheetOptionsDialog*>("sheetOptionsDialog");
    ASSERT_NE(dialog, nullptr);
    // Index 1 is the Letter entry, as the options expected below show.
    dialog->findChild<QComboBox*>("sheetPaper")->setCurrentIndex(1);
    dialog->findChild<QCheckBox*>("sheetCompact")->setChecked(true);
    dialog->findChild<QCheckBox*>("sheetNotes")->setChecked(false);
    dialog->accept();
    const SheetOptions chosen{Paper::Letter, true, {true, true, true, false}};
    EXPECT_EQ(chosen_sheet_options(), chosen);

    const QString pdf = QString::fromStdString((install.path() / "letter.pdf").string());
    fake->file_answers = {pdf};
    first.actions().export_pdf->trigger();
    const std::string bytes = read_file(install.path() / "letter.pdf");
    // PDF sizes are in points, 72 to the inch: Letter's 8.5 × 11 inches make 612 × 792. This shows
    // that the export used the options, not merely that they were stored.
    EXPECT_NE(bytes.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
    // The chosen options are process-wide too, so they go back to the defaults for the second
    // window to have something to restore.
    choose_sheet_options({});  // what a new process starts with
  }
  ROLKApp second;
  EXPECT_EQ(chosen_sheet_options(), (SheetOptions{Paper::Letter, true, {true, true, true, false}}));
  second.apply_sheet_options({});
  EXPECT_EQ(chosen_sheet_options(), SheetOptions{});
}

TEST_F(RestartTest, AThemeChosenAtRunTimeRecoloursWhatIsOpen) {
  ROLKApp app;
  // The same widget is kept through both theme changes, so the colours below prove that an open
  // window is repainted without being rebuilt.
  QWidget* bar = app.findChild<QWidget*>("topBar");
  ASSERT_EQ(bar->palette().color(QPalette::Window), QColor("#0f3460"));
  app.choose_theme(ThemeId::HighContrast);
  EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(themes()[2].colours[CARD.role]));
  app.choose_theme(ThemeId::Dark);  // and back exactly
  EXPECT_EQ(bar->palette().color(QPalette::Window), QColor("#0f3460"));
  EXPECT_EQ(app.findChild<QWidget*>("statusLine")->palette().color(QPalette::WindowText), QColor("#8892a4"));
}

TEST_F(RestartTest, ABrokenSettingsFileGivesTheDefaults) {
  const QString path = AppSettings::file_path();
  // The first content is not settings text at all; the second parses, but its values do not fit
  // their keys. The explicit length is needed because the first begins with a zero byte, where a
  // plain C string would end.
  for (const QByteArray& junk :
       {QByteArray("\x00\xff\xfe garbage [[[ \n=\n", 20),
        QByteArray(
            "[window]\ngeometry=@ByteArray(not a geometry)\n[view]\ntheme=purple\n[files]\nrecent=7\n")}) {
    // WriteOnly truncates, so nothing from the previous pass remains in the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();
    ROLKApp app;
    activate(&app);
    EXPECT_EQ(theme().id, ThemeId::Dark);
    EXPECT_EQ(app.size(), QSize(1260, 760));
    // A lone value can be read as a list of one entry, so both an empty list and "7" are accepted.
    EXPECT_TRUE(app.settings().recent_files().isEmpty() || app.settings().recent_files() == QStringList{"7"});
  }
}

TEST_F(RestartTest, ASettingsFileThatIsNoRegularFileIsLeftAloneAndTheRunRemembersOnItsOwn) {
  const std::string path = AppSettings::file_path().toStdString();
  for (const std::string& lock : {std::string(), path + ".lock"}) {
    SCOPED_TRACE(lock);
    // mkfifo fails when the name is already taken, so whatever stands at the settings path, such
    // as the previous pass's pipe, goes first.
    std::filesystem::remove(path);
    // The file itself a pipe, or the lock file the settings library waits on.
    ASSERT_EQ(::mkfifo(lock.empty() ? path.c_str() : lock.c_str(), 0600), 0);
    // Opening a pipe normally blocks until its other end is opened, so settings that tried to read
    // this one could hang here instead of failing.
    AppSettings settings;
    EXPECT_EQ(settings.theme(), ThemeId::Dark);
    EXPECT_TRUE(settings.recent_files().isEmpty());
    settings.add_recent("/tmp/a.json");
    settings.set_theme(ThemeId::Light);
    // With no file to hold them, the changes must still be visible through this object for as long
    // as it lives.
    EXPECT_EQ(settings.recent_files(), QStringList{"/tmp/a.json"});
    EXPECT_EQ(settings.theme(), ThemeId::Light);
    struct stat st {};
    // lstat reports on the name itself without following a link, so a pipe replaced by a regular
    // file or a link would be noticed.
    ASSERT_EQ(::lstat(lock.empty() ? path.c_str() : lock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::filesystem::remove(lock);
  }
  // A pipe put in the file's place while the program runs is not written to either.
  std::filesystem::remove(path);
  AppSettings settings;
  settings.add_recent("/tmp/a.json");
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // This object was built while the path was free, so a check made only at construction would miss
  // the pipe. Both entries must still be listed afterwards, newest first.
  settings.add_recent("/tmp/b.json");
  EXPECT_EQ(settings.recent_files(), (QStringList{"/tmp/b.json", "/tmp/a.json"}));
  std::filesystem::remove(path);
}

// The settings path follows the install folder, here the fixture's scratch one, which also keeps
// these tests apart from the settings of a real installation.
TEST_F(RestartTest, ADataFolderOfItsOwnKeepsItsOwnSettings) {
  EXPECT_EQ(AppSettings::file_path(),
            QString::fromStdString((install.path() / "ROLK2nd_CharGen.ini").string()));
}

}  // namespace
}  // namespace rolk
