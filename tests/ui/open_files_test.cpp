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
  ASSERT_EQ(app.characters().tabs().size(), 2u);
  EXPECT_EQ(app.characters().tabs()[0]->tab_label_var->get(), "Ann");
  EXPECT_EQ(app.characters().tabs()[1]->tab_label_var->get(), "Bob");
  EXPECT_FALSE(app.characters().tabs()[0]->state->unsaved());
  EXPECT_TRUE(fake->asked.empty());  // no box for files that load
}

TEST_F(OpenFilesTest, AFileThatCannotBeReadShowsTheErrorNamingItAndLeavesNoTab) {
  ROLKApp app;
  const auto broken = install.path() / "broken.json";
  const auto deep = install.path() / "deep.json";
  const auto wrong = install.path() / "wrong.json";
  write_file_atomic(broken, "{\"char_name\": ");
  write_file_atomic(deep, std::string(200, '[') + std::string(200, ']'));
  write_file_atomic(wrong, R"({"attributes": [{"name": "A", "base_cost": 1.5}]})");
  const std::vector<std::filesystem::path> failing = {install.path() / "missing.json", broken, deep, wrong};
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

}  // namespace
}  // namespace rolk
