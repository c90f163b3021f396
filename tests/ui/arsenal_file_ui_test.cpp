/*
 * Drives the arsenal window's save and load through scripted dialogs and real files in a temporary
 * install folder. A test queues the path the file dialog should return, calls the window, then
 * checks three places: the recorded dialog requests, the window's weapons, title and status, and
 * the bytes on disk. Answers have to be queued before the call that opens the dialog. The refusal
 * tests run one window through a table of bad files, so they also show that one refusal leaves
 * nothing behind for the next.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "arsenal/ui/arsenal_host.h"
#include "arsenal/ui/arsenal_window.h"
#include "common/files.h"
#include "config/folders.h"
#include "fake_dialogs.h"
#include "lists_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Stands in for a main window without a character tab: the empty result means no weapon was
// copied.
struct NoTabHost : ArsenalHost {
  std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr) override { return std::nullopt; }
};

class ArsenalFileUiTest : public test::ListsTest {
 protected:
  NoTabHost host;
  test::ScopedFakeDialogs fake;
  // Built with the host's address and declared last, so it is destroyed before the host and the
  // fake dialogs.
  ArsenalWindow win{&host};

  QString path(const std::string& name) const {
    return QString::fromStdString((install.path() / name).string());
  }
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is returned. An existing file of that name is overwritten.
  QString write(const std::string& name, const std::string& bytes) const {
    std::ofstream(install.path() / name, std::ios::binary) << bytes;
    return path(name);
  }
  // Queues one answer and runs the load command. An empty string stands for a cancelled dialog.
  void load(const QString& file) {
    fake->file_answers = {file};
    win.load();
  }
};

TEST_F(ArsenalFileUiTest, SaveAsksWhereAndWritesTheCurrentValues) {
  fake->file_answers = {path("empty.json")};
  win.save();
  ASSERT_EQ(fake->asked.size(), 1u);
  const FileDialogRequest& req = fake->asked[0].request;
  EXPECT_EQ(fake->asked[0].kind, "save_file");
  EXPECT_EQ(req.title, "Save Arsenal");
  EXPECT_EQ(req.initial_file, "arsenal.json");
  EXPECT_EQ(req.default_suffix, "json");
  EXPECT_EQ(req.filters, (QStringList{"ROLK Arsenal (*.json)", "All files (*.*)"}));
  EXPECT_FALSE(req.initial_dir.has_value());  // no arsenal folder yet: the dialog chooses
  EXPECT_EQ(read_file(install.path() / "empty.json"), "{\n  \"arsenal\": []\n}");
  EXPECT_EQ(win.status_text(), "Saved 0 weapon(s).");

  // Once the folder exists the dialog starts there, unlike in the first save above.
  fs::create_directories(ARSENAL_DIR());
  win.quick_add();
  win.weapons()[0]->level_var->set("7");  // an edit in the row is what gets saved
  fake->file_answers = {path("one.json")};
  win.save();
  EXPECT_EQ(fake->last().request.initial_dir, QString::fromStdString(ARSENAL_DIR().string()));
  EXPECT_NE(read_file(install.path() / "one.json").find("\"level\": \"7\""), std::string::npos);
  EXPECT_EQ(win.status_text(), "Saved 1 weapon(s).");

  // A cancelled dialog and a failed write change nothing.
  fake->file_answers = {""};
  win.save();
  EXPECT_EQ(win.status_text(), "Saved 1 weapon(s).");
  fake->file_answers = {path("no/such/folder/a.json")};
  win.save();
  EXPECT_EQ(fake->last().kind, "error");
  EXPECT_EQ(fake->last().title, "Error");
  EXPECT_TRUE(fake->last().text.startsWith("Error:\nCannot write")) << fake->last().text.toStdString();
}

TEST_F(ArsenalFileUiTest, LoadReplacesTheArsenalOrRefusesTheWholeFile) {
  // A numeric level is turned into text (3 becomes "3"), and an empty object still counts as a
  // weapon, named "Unnamed".
  load(write("two.json", R"({"arsenal": [{"name": "Axe", "level": 3}, {}]})"));
  EXPECT_EQ(fake->asked[0].kind, "open_file");
  EXPECT_EQ(fake->asked[0].title, "Load Arsenal");
  EXPECT_EQ(fake->asked[0].request.filters, (QStringList{"ROLK Arsenal (*.json)", "All files (*.*)"}));
  ASSERT_EQ(win.weapons().size(), 2u);
  EXPECT_EQ(win.weapons()[0]->cur_level(), "3");
  EXPECT_EQ(win.weapons()[1]->cur_name(), "Unnamed");
  EXPECT_EQ(win.status_text(), "Loaded 2 weapon(s).");
  // Copied rather than referenced, so that each refused load can be compared with the list as it
  // was.
  const ArsenalWeapons before = win.weapons();

  struct Row {
    const char* name;
    std::string bytes;
    const char* text;  // the error box's text, or its start
  };
  // Weapons are counted from 1 in the messages: in the second row "B" has index 1 and is reported
  // as weapon 2. That row also shows that a valid first weapon is not kept when a later one fails.
  const Row rows[] = {
      {"list is a number", R"({"arsenal": 5})", "Error:\nInvalid arsenal file."},
      {"a weapon is no object", R"([{"name": "A"}, "B"])",
       "Error:\nInvalid arsenal file.\nWeapon 2 must be an object"},
      {"a level is an object", R"([{"name": "A", "level": {}}])",
       "Error:\nInvalid arsenal file.\nWeapon 1 (A): level must be a string or a number"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "Error:\nThe file starts with a byte-order mark"},
      {"invalid UTF-8", "{\"arsenal\": [\"\xFF\"]}", "Error:\n'"},
      {"invalid JSON", "{\"arsenal\": [}", "Error:\nparse error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    load(write("bad.json", row.bytes));
    EXPECT_EQ(fake->last().kind, "error");
    EXPECT_EQ(fake->last().title, "Error");
    EXPECT_TRUE(fake->last().text.startsWith(row.text)) << fake->last().text.toStdString();
    EXPECT_EQ(win.weapons(), before);
  }
  load("");  // cancelled
  EXPECT_EQ(win.weapons(), before);
  EXPECT_EQ(win.pool().size(), 2u);

  load(write("empty.json", "{}"));
  EXPECT_TRUE(win.weapons().empty());
  EXPECT_EQ(win.status_text(), "Loaded 0 weapon(s).");
  // Rows left without a weapon are hidden and stay in the pool.
  EXPECT_TRUE(win.pool()[0].row->isHidden());
}

TEST_F(ArsenalFileUiTest, ChangesMarkTheTitleAndLoadingOverThemAsks) {
  EXPECT_EQ(win.windowTitle(), "⚔  The Arsenal");
  win.quick_add();
  EXPECT_EQ(win.windowTitle(), "⚔  The Arsenal •");
  fake->file_answers = {path("a.json")};
  win.save();
  EXPECT_FALSE(win.unsaved());
  EXPECT_EQ(win.windowTitle(), "⚔  The Arsenal");
  // Remembered from the file's state, to tell a real reload from a kept edit at the end.
  const std::string saved_level = win.weapons()[0]->cur_level();
  win.weapons()[0]->level_var->set("4");  // an edit in a row
  EXPECT_TRUE(win.unsaved());
  win.refresh_title();  // as after a language switch: the mark stays
  EXPECT_EQ(win.windowTitle(), "⚔  The Arsenal •");

  // With "no" the question is the last dialog recorded and the edited level 4 stays; with "yes"
  // the saved level returns and the mark goes.
  fake->yes_no_answers = {false};
  load(path("a.json"));
  ASSERT_EQ(fake->last().kind, "ask_yes_no_warning");
  EXPECT_EQ(fake->last().title, "Unsaved changes");
  EXPECT_EQ(fake->last().text, "The arsenal has unsaved weapons.\nLoad another arsenal over them?");
  EXPECT_EQ(win.weapons()[0]->cur_level(), "4");
  fake->yes_no_answers = {true};
  load(path("a.json"));
  EXPECT_EQ(win.weapons()[0]->cur_level(), saved_level);
  EXPECT_FALSE(win.unsaved());
  EXPECT_EQ(win.windowTitle(), "⚔  The Arsenal");
}

// A character file read as an arsenal would show no weapons, and saving them would replace it.
TEST_F(ArsenalFileUiTest, ACharacterOrOtherObjectIsRefusedAndStaysAsItWas) {
  // A bare list is accepted as well as an object with an "arsenal" key.
  load(write("two.json", R"([{"name": "Axe"}, {"name": "Bow"}])"));
  const ArsenalWeapons before = win.weapons();
  struct Row {
    const char* name;
    const char* bytes;
    const char* says;
  };
  const Row rows[] = {
      {"hero.json", R"({"name": "Hero", "weapons": [{"name": "Axe"}], "mechas": []})",
       "' is a character: open it with File ▸ Open…"},
      {"package.json", R"({"version": "1.0.0", "scripts": {}})", "' holds no weapon library"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString file = write(row.name, row.bytes);
    load(file);
    EXPECT_EQ(fake->asked.back().kind, "error");
    EXPECT_EQ(fake->asked.back().text, "Error:\n'" + file + row.says);
    EXPECT_EQ(win.weapons(), before);
    // The bytes are read back to show that refusing a file does not rewrite it.
    EXPECT_EQ(read_file(install.path() / row.name), row.bytes);
  }
}

}  // namespace
}  // namespace rolk
