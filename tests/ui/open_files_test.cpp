/*
 * Checks how character files given to the application become tabs: which tabs remain, which one is
 * shown, what is reported for files that fail, and where the keyboard focus ends up. Each test
 * writes real files into a temporary install, passes their paths to open_character_files and
 * inspects the application's tabs. Scripted dialogs record each message box, so errors can be
 * checked without a user.
 */
#include "app/open_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/rolk_app.h"
#include "common/files.h"
#include "fake_dialogs.h"
#include "model/character_document.h"
#include "model/document.h"
#include "ui/character_tab.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// The install provides the language and the directory for the files; the fake dialogs are in place
// for the whole test.
class OpenFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.start("eng");
  }
  // A saved character named `name`.
  fs::path character_file(const std::string& name) const {
    // A tab without a parent is used just to obtain a character. It is gone when the function
    // returns, so only the file is left.
    CharacterTab tab(nullptr);
    tab.state->char_name->set(name);
    const fs::path file = install.path() / (name + ".json");
    write_file_atomic(file, document_text(to_dict(*tab.state)));
    return file;
  }

  test::TempInstall install;
  test::ScopedFakeDialogs fake;
};

TEST_F(OpenFilesTest, EachFileOpensInItsOwnTabNamedAfterItsCharacter) {
  ROLKApp app;
  open_character_files(app, {character_file("Ann"), character_file("Bob")});
  ASSERT_EQ(app.characters().tabs().size(), 2u);
  EXPECT_EQ(app.characters().tabs()[0]->tab_label_var->get(), "Ann");
  EXPECT_EQ(app.characters().tabs()[1]->tab_label_var->get(), "Bob");
  EXPECT_FALSE(app.characters().tabs()[0]->state->unsaved());
  EXPECT_TRUE(fake->asked.empty());  // no box for files that load
}

// Four ways to fail: a missing file, cut-off JSON, nesting 200 levels deep, and well-formed JSON
// whose cost is not a whole number. Each must give its own box and not stop the files after it.
TEST_F(OpenFilesTest, AFileThatCannotBeReadShowsTheErrorNamingItAndLeavesNoTab) {
  ROLKApp app;
  const auto broken = install.path() / "broken.json";
  const auto deep = install.path() / "deep.json";
  const auto wrong = install.path() / "wrong.json";
  write_file_atomic(broken, "{\"char_name\": ");
  write_file_atomic(deep, std::string(200, '[') + std::string(200, ']'));
  write_file_atomic(wrong, R"({"attributes": [{"name": "A", "base_cost": 1.5}]})");
  // Boxes are matched to files by index, so this order must be the one in which the files are
  // opened below.
  const std::vector<std::filesystem::path> failing = {install.path() / "missing.json", broken, deep, wrong};
  // Ann stands among the failing files, so a loadable file is tried both after and before
  // failures.
  open_character_files(app, {failing[0], failing[1], character_file("Ann"), failing[2], failing[3]});
  ASSERT_EQ(app.characters().tabs().size(), 1u);
  EXPECT_EQ(app.characters().tabs()[0]->tab_label_var->get(), "Ann");
  ASSERT_EQ(fake->asked.size(), failing.size());
  for (std::size_t i = 0; i < failing.size(); ++i) {
    const auto& box = fake->asked[i];
    EXPECT_EQ(box.kind, "error");
    EXPECT_TRUE(box.text.startsWith("Could not load:\n")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromStdString(failing[i].string()))) << box.text.toStdString();
  }
}

// Whichever files fail, no blank tab is left once one loaded, and the first that loaded is shown.
TEST_F(OpenFilesTest, NoBlankTabIsLeftAndTheFirstFileThatLoadedIsShown) {
  const fs::path missing = install.path() / "missing.json";
  const fs::path ann = character_file("Ann");
  const fs::path bob = character_file("Bob");
  struct Case {
    std::vector<fs::path> files;
    std::vector<std::string> tabs;
  };
  // Failures come before, between and after the files that load. If none loads, a single blank tab
  // stays, so the window is never without one.
  const Case cases[] = {
      {{missing, ann, missing, bob}, {"Ann", "Bob"}},
      {{ann, missing}, {"Ann"}},
      {{ann, missing, bob, missing}, {"Ann", "Bob"}},
      {{missing, missing}, {"New Character"}},
  };
  for (const Case& c : cases) {
    // A new application for each case, so no tabs carry over from the previous one.
    ROLKApp app;
    open_character_files(app, c.files);
    std::vector<std::string> tabs;
    for (const CharacterTab* tab : app.characters().tabs()) tabs.push_back(tab->tab_label_var->get());
    EXPECT_EQ(tabs, c.tabs);
    EXPECT_EQ(app.active_idx(), 0);
  }
}

// Keys typed after several files opened reach the tab shown, not a field of one hidden behind it,
// whether the window was shown before the files were read or after.
TEST_F(OpenFilesTest, TheKeyboardFocusIsNeverInAHiddenTab) {
  const std::vector<fs::path> files = {character_file("Ann"), character_file("Bob"), character_file("Cy")};
  for (const bool shown_first : {true, false}) {
    SCOPED_TRACE(shown_first ? "shown first" : "files first");
    ROLKApp app;
    if (shown_first) app.show();
    open_character_files(app, files);
    app.show();
    // The field the window gives the keyboard to when it is activated (or types into meanwhile).
    if (QWidget* kept = app.focusWidget()) {
      // Tab 0 is the one shown, so just the hidden tabs 1 and 2 are checked.
      for (int i = 1; i < 3; ++i) EXPECT_FALSE(app.characters().tab(i)->isAncestorOf(kept)) << i;
    }
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    ASSERT_EQ(app.active_idx(), 0);
    QWidget* focused = QApplication::focusWidget();
    // No focused widget at all is accepted, as then no hidden tab can be receiving the keys.
    if (focused == nullptr) continue;
    EXPECT_TRUE(focused->isVisible()) << focused->objectName().toStdString();
    for (int i = 1; i < 3; ++i) EXPECT_FALSE(app.characters().tab(i)->isAncestorOf(focused)) << i;
  }
}

}  // namespace
}  // namespace rolk
