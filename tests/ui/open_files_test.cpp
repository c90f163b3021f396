#include "app/open_files.h"

#include <gtest/gtest.h>

#include <QApplication>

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

class OpenFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.install_minimal("eng", "English", true);
    install.start("eng");
  }
  // A saved character named `name`.
  fs::path character_file(const std::string& name) const {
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
  ASSERT_EQ(app.tabs().size(), 2u);
  EXPECT_EQ(app.tabs()[0]->tab_label_var->get(), "Ann");
  EXPECT_EQ(app.tabs()[1]->tab_label_var->get(), "Bob");
  EXPECT_FALSE(app.tabs()[0]->state->unsaved());
  EXPECT_TRUE(fake->asked.empty());  // no box for files that load
}

TEST_F(OpenFilesTest, AFileThatCannotBeReadShowsTheErrorAndLeavesNoTab) {
  ROLKApp app;
  open_character_files(
      app, {install.path() / "missing.json", character_file("Ann"), install.path() / "gone.json"});
  ASSERT_EQ(app.tabs().size(), 1u);
  EXPECT_EQ(app.tabs()[0]->tab_label_var->get(), "Ann");
  ASSERT_EQ(fake->asked.size(), 2u);
  for (const auto& box : fake->asked) {
    EXPECT_EQ(box.kind, "error");
    EXPECT_TRUE(box.text.startsWith("Could not load:\n"));
  }
}

}  // namespace
}  // namespace rolk
