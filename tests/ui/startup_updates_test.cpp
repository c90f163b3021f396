// Start-up brings installed language files up to the shipped versions, asking about edited ones,
// and says which house-rule files it skipped.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "common/files.h"
#include "config/config.h"
#include "config/folders.h"
#include "config/house_rules.h"
#include "config/installer.h"
#include "fake_dialogs.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// The steps must keep this order: install the first texts, edit the French copy, change both
// shipped files, then start. English then differs on the shipped side alone, French on both sides.
TEST(StartupUpdates, UneditedFilesAreUpdatedAndEditedOnesAskedAbout) {
  test::ScopedFakeDialogs fake;
  test::TempInstall install;
  const std::string eng = test::fixture("config/minimal.toml");
  // French differs from English by one replaced word, so "Save it" is still there to be replaced
  // in both texts later.
  const std::string fra = test::with_replaced(eng, "Testish", "Francais");
  const fs::path shipped_eng = install.path() / "rolk2nd_config_eng.toml";
  const fs::path shipped_fra = install.path() / "rolk2nd_config_fra.toml";
  write_file_atomic(shipped_eng, eng);
  write_file_atomic(shipped_fra, fra);
  install_languages({shipped_eng, shipped_fra}, {true, true}, 0);
  const fs::path installed_fra = CONFIG_DIR() / "rolk2nd_config_fra.toml";
  const std::string mine = read_file(installed_fra) + "# my note\n";
  write_file_atomic(installed_fra, mine);

  write_file_atomic(shipped_eng, test::with_replaced(eng, "Save it", "Save now"));
  write_file_atomic(shipped_fra, test::with_replaced(fra, "Save it", "Enregistrer"));
  // One answer is enough, because the unedited English file is updated without a question.
  fake->yes_no_answers = {true};
  const StartupOutcome outcome = prepare_startup(EarlyStart().take_languages());
  ASSERT_FALSE(outcome.exit_status);
  EXPECT_EQ(t("btn_save"), "Save now");  // the updated file is the one loaded
  ASSERT_EQ(fake->asked.size(), 1u);
  EXPECT_EQ(fake->asked[0].title, "Newer language file");
  EXPECT_NE(fake->asked[0].text.indexOf("rolk2nd_config_fra.toml"), -1);
  ASSERT_TRUE(outcome.updated);
  EXPECT_EQ(*outcome.updated, languages_updated_text({"rolk2nd_config_eng.toml", "rolk2nd_config_fra.toml"}));
  // Saying yes replaces the edited French file, so a .bak- copy must still hold the user's text,
  // note included.
  bool backup_kept = false;
  for (const auto& file : fs::directory_iterator(CONFIG_DIR()))
    if (file.path().filename().string().starts_with("rolk2nd_config_fra.toml.bak-"))
      backup_kept = read_file(file.path()) == mine;
  EXPECT_TRUE(backup_kept);

  // Said once: the next start has nothing to say or ask.
  EXPECT_FALSE(prepare_startup().updated);
  // The count includes the question from the first start, so 1 means that the second start asked
  // nothing.
  EXPECT_EQ(fake->asked.size(), 1u);
}

TEST(StartupUpdates, SkippedHouseRuleFilesAreNamed) {
  test::ScopedFakeDialogs fake;
  test::TempInstall install;
  install.install_minimal("eng", "English", true);
  write_file_atomic(CONFIG_DIR() / "rolk2nd_house_a.toml", "[[defects]]\nkey = \"Nope\"\nremove = true\n");
  const StartupOutcome outcome = prepare_startup();
  EXPECT_FALSE(outcome.exit_status);  // the program still starts
  // The issues are read from the loaded configuration, so this has to come after
  // prepare_startup().
  const auto text = house_issues_text(*config());
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("rolk2nd_house_a.toml, line 1: 'defects' has no entry 'Nope' to remove"),
            std::string::npos)
      << *text;
}

}  // namespace
}  // namespace rolk
