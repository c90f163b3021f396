/*
 * Checks campaigns as folders on disk, and the version text computed from a rules file. Campaigns
 * are created, read back and asked for their folders and house rules, with the data folder serving
 * as the default campaign. These tests first make a temporary executable folder, because the
 * program's own folders are looked up through it. The version tests work on parsed TOML in memory
 * and need no folder.
 */
#include "config/campaign.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/files.h"
#include "config/folders.h"
#include "config_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

TEST(Campaign, MadeFolderReadsBackWithItsLayoutAndAFixedId) {
  // Has to stand before any use of the program's folders, which point into it until its destructor
  // puts the previous one back.
  test::TempExeDir exe;
  const fs::path folder = exe.path() / "Brass Skies";
  const Campaign made = create_campaign(folder, "Brass Skies", "Airships \"and\" steam");
  EXPECT_EQ(made.id.size(), 32u);
  EXPECT_NE(made.id, new_campaign_id());
  for (const fs::path& sub : {made.config_dir(), made.characters_dir(), made.templates_dir()})
    EXPECT_TRUE(fs::is_directory(sub)) << sub;

  const Campaign read = read_campaign(folder);
  EXPECT_EQ(read.name, "Brass Skies");
  EXPECT_EQ(read.description, "Airships \"and\" steam");
  EXPECT_EQ(read.id, made.id);
  EXPECT_FALSE(read.is_default);
  EXPECT_TRUE(read.same_as(made));
  // Without an arsenal of its own it uses the data folder's.
  EXPECT_EQ(read.arsenal_dir(), ARSENAL_DIR());
  // The campaign was read before this folder existed, yet the next call finds it: arsenal_dir()
  // goes by what is on disk when it is called.
  fs::create_directories(folder / "ROLK2nd Arsenal");
  EXPECT_EQ(read.arsenal_dir(), folder / "ROLK2nd Arsenal");

  EXPECT_THROW(create_campaign(folder, "Again", ""), CampaignError);
  // The unchanged id shows that the refused second creation did not overwrite the campaign file.
  EXPECT_EQ(read_campaign(folder).id, made.id);
}

TEST(Campaign, DataFolderIsTheDefaultCampaignEvenWithABrokenFile) {
  test::TempExeDir exe;
  Campaign campaign = default_campaign();
  EXPECT_TRUE(campaign.is_default);
  EXPECT_TRUE(campaign.name.empty());
  EXPECT_EQ(campaign.config_dir(), CONFIG_DIR());
  EXPECT_EQ(campaign.arsenal_dir(), ARSENAL_DIR());

  // A number where the name should be text makes read_campaign throw, while default_campaign still
  // returns a campaign, so a broken file does not take the data folder away.
  write_file_atomic(data_dir() / CAMPAIGN_FILE_NAME, "name = 3\n");
  EXPECT_THROW(read_campaign(data_dir()), CampaignError);
  EXPECT_TRUE(default_campaign().is_default);
  write_file_atomic(data_dir() / CAMPAIGN_FILE_NAME, "name = \"Home\"\n");
  EXPECT_EQ(default_campaign().name, "Home");
  EXPECT_THROW(read_campaign(exe.path() / "nowhere"), CampaignError);
}

TEST(Campaign, HouseRulesAreTheFilesOfItsConfigFolderInOrder) {
  test::TempExeDir exe;
  const Campaign campaign = create_campaign(exe.path() / "c", "C", "");
  // Written before the "a" file, so the order checked below cannot come from the order of
  // creation.
  std::ofstream(campaign.config_dir() / "rolk2nd_house_b.toml") << "# b\n";
  std::ofstream(campaign.config_dir() / "rolk2nd_house_a.toml") << "# a\n";
  std::ofstream(campaign.config_dir() / "rolk2nd_config_eng.toml") << "# not a house rule\n";
  // Conflict copies a sync tool leaves in a shared folder are not applied beside the file.
  std::ofstream(campaign.config_dir() / "rolk2nd_house_a.sync-conflict-20270105-010203-ABCDEFG.toml")
      << "# x\n";
  std::ofstream(campaign.config_dir() / "rolk2nd_house_a (conflicted copy 2027-01-05).toml") << "# x\n";
  const HouseRuleTexts texts = campaign.house_rules();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], (HouseRuleText{"rolk2nd_house_a.toml", "# a\n"}));
  EXPECT_EQ(texts[1].file_name, "rolk2nd_house_b.toml");
}

TEST(Campaign, CharacterFileBelongsToTheCampaignWhoseFolderHoldsIt) {
  test::TempExeDir exe;
  const Campaign campaign = create_campaign(exe.path() / "c", "C", "");
  EXPECT_EQ(campaign_folder_of_file(campaign.characters_dir() / "x.json"), campaign.folder);
  EXPECT_EQ(campaign_folder_of_file(CHARS_DIR() / "x.json"), data_dir());
  // The folder name matches that of a campaign's characters, but no campaign was made around it,
  // so the name alone is not enough.
  EXPECT_EQ(campaign_folder_of_file(exe.path() / "elsewhere" / "ROLK2nd Characters" / "x.json"),
            std::nullopt);
  EXPECT_EQ(campaign_folder_of_file(campaign.folder / "x.json"), std::nullopt);
}

}  // namespace
}  // namespace rolk

#include "config/config_loader.h"

namespace rolk {
namespace {

TEST(RulesVersion, ChangesWithTheRulesOnlyNotWithTextsLayoutOrTheDefaultMarking) {
  const std::string base =
      "[lang]\nlabel = \"X\"\ndefault = true\n[ui]\nbtn = \"A\"\n[[attributes]]\nname = "
      "\"Tough\"\ncosts = [1, 2]\n";
  const std::string version = rules_version(toml::parse(base));
  EXPECT_EQ(version.size(), 16u);
  for (const std::string& same :
       {test::replaced(base, "default = true", "default = false"), test::replaced(base, "\"A\"", "\"B\""),
        "# a comment\n" + test::replaced(base, "costs = [1, 2]", "costs = [ 1,   2 ]")})
    EXPECT_EQ(rules_version(toml::parse(same)), version) << same;
  // "[1, 2]" against "[12]" checks that list items are kept apart: run together, both would read
  // as 12.
  for (const std::string& other :
       {test::replaced(base, "[1, 2]", "[1, 3]"), test::replaced(base, "[1, 2]", "[12]"),
        test::replaced(base, "Tough", "Tougher")})
    EXPECT_NE(rules_version(toml::parse(other)), version) << other;
}

}  // namespace
}  // namespace rolk
