// The command line costs a character under the same rules as the program: the default campaign's
// house rules, another campaign's, or those the character file records.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "config/campaign.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "model/character_document.h"
#include "model/character_report.h"
#include "model/text_summary.h"
#include "sheet/export_pdf.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

const std::string CLI = ROLK_BIN_DIR "/rolk2nd-cli";
const std::string CONFIG = ROLK_FIXTURES_DIR "/cli_config.toml";
const std::string CHARACTER = ROLK_FIXTURES_DIR "/cli_character.json";

// Adds the skill the character has ("Flying", unknown to the language file) and makes each level
// of Skilled add 5 HP.
const char* HOUSE_RULE = R"([[skills]]
key = "Flying"
name = "Flying"
Fantasy = 2
Space = 3

[[attributes]]
key = "Skilled"
modifies = { stat = "HP", per_level = 5 }
)";

struct CliRun {
  int status = -1;
  std::string out, err;
};

class CliCampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("rolk_cli_campaign_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir / "empty");
    previous_data_ = data_dir();
  }
  void TearDown() override {
    set_data_dir(previous_data_);
    fs::remove_all(dir);
  }

  CliRun run(const std::vector<std::string>& args) const {
    std::string command = "'" + CLI + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    CliRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir / "out");
    r.err = read_file(dir / "err");
    return r;
  }

  // The character as the program costs it in `campaign`: its text summary and its sheet.
  std::pair<std::string, std::string> in_program(const Campaign& campaign) const {
    // The interface texts are those of the language in force.
    set_config(build_campaign_config(parse_toml_file(CONFIG), "cli_config", "cli_config.toml", campaign));
    auto cs = CharacterState::create(config(), {});
    from_dict(*cs, parse_document(read_text_file(CHARACTER)));
    export_pdf(*cs, dir / "program.pdf");
    return {build_text_summary(*cs), read_file(dir / "program.pdf")};
  }

  fs::path dir;

 private:
  fs::path previous_data_;
};

TEST_F(CliCampaignTest, SummaryAndSheetShowWhatTheProgramShows) {
  const Campaign campaign = create_campaign(dir / "Brass Skies", "Brass Skies", "");
  write_file_atomic(campaign.config_dir() / "rolk2nd_house_sky.toml", HOUSE_RULE);
  const auto [summary, sheet] = in_program(campaign);
  Campaign none;
  none.folder = dir / "empty";
  const auto [plain_summary, plain_sheet] = in_program(none);
  ASSERT_NE(summary, plain_summary);
  EXPECT_NE(summary.find("Flying                      St 4  (8 FP)"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Health Points               52"), std::string::npos) << summary;

  // --campaign DIR, and the same folder as the data folder's default campaign.
  for (const std::vector<std::string>& rules :
       {std::vector<std::string>{"--campaign", campaign.folder.string()},
        std::vector<std::string>{"--data-dir", campaign.folder.string()}}) {
    SCOPED_TRACE(rules[0]);
    auto args = rules;
    args.insert(args.end(), {"--config", CONFIG, "summary", CHARACTER});
    CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, summary);
    args = rules;
    args.insert(args.end(), {"--config", CONFIG, "sheet", CHARACTER, (dir / "cli.pdf").string()});
    r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir / "cli.pdf"), sheet);
  }
  // A data folder without house rules applies none.
  CliRun r = run({"--data-dir", (dir / "empty").string(), "--config", CONFIG, "summary", CHARACTER});
  EXPECT_EQ(r.out, plain_summary);

  // A character saved in the campaign carries its rules to where they are not installed.
  r = run({"--campaign", campaign.folder.string(), "--config", CONFIG, "normalize", CHARACTER});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path carried = dir / "carried.json";
  write_file_atomic(carried, r.out);
  EXPECT_NE(r.out.find("\"campaign\": \"Brass Skies\""), std::string::npos);
  r = run({"--data-dir", (dir / "empty").string(), "--config", CONFIG, "--rules-of-file", "summary",
           carried.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, summary);
  r = run({"--data-dir", (dir / "empty").string(), "--config", CONFIG, "summary", carried.string()});
  EXPECT_EQ(r.out, plain_summary);
}

TEST_F(CliCampaignTest, FaultyCampaignsAndHouseRulesAreSaid) {
  CliRun r = run({"--campaign", (dir / "empty").string(), "--config", CONFIG, "summary", CHARACTER});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("campaign.toml"), std::string::npos) << r.err;

  // A house-rule file with a fault is skipped, with a warning, as the program skips it.
  const Campaign campaign = create_campaign(dir / "c", "C", "");
  write_file_atomic(campaign.config_dir() / "rolk2nd_house_bad.toml", "[[skills]]\nkey = \n");
  r = run({"--campaign", campaign.folder.string(), "--config", CONFIG, "summary", CHARACTER});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind("warning: TOML syntax error in 'rolk2nd_house_bad.toml'", 0), 0u) << r.err;

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--campaign", "x", "--rules-of-file", "summary", CHARACTER},
        std::vector<std::string>{"--rules-of-file", "eval-stat", "Default", "3"},
        std::vector<std::string>{"--campaign", "x", "--campaign", "y", "summary", CHARACTER},
        std::vector<std::string>{"--data-dir"}}) {
    r = run(args);
    EXPECT_EQ(r.status, 64) << args[0];
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  }
}

}  // namespace
}  // namespace rolk
