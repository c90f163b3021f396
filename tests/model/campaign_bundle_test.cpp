#include "model/campaign_bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/files.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

class CampaignBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rolk_bundle_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(CampaignBundleTest, ACampaignTravelsAsOneFileAndKeepsItsId) {
  const Campaign original = create_campaign(dir / "gm", "Brass Skies", "Airships");
  write_file_atomic(original.config_dir() / "rolk2nd_house_sky.toml", "# sky \xC3\xA9\n");
  write_file_atomic(original.config_dir() / "notes.txt", "not sent");
  write_file_atomic(original.templates_dir() / "pilot.json", "{\"name\": \"Pilot\"}");
  const std::string sent = document_text(campaign_bundle(original));

  const Campaign copy = unpack_campaign_bundle(parse_document(sent), dir / "player");
  EXPECT_EQ(copy.name, "Brass Skies");
  EXPECT_EQ(copy.description, "Airships");
  EXPECT_EQ(copy.id, original.id);
  EXPECT_EQ(copy.house_rules(), original.house_rules());
  EXPECT_EQ(read_file(copy.templates_dir() / "pilot.json"), "{\"name\": \"Pilot\"}");
  EXPECT_FALSE(fs::exists(copy.config_dir() / "notes.txt"));
  EXPECT_THROW(unpack_campaign_bundle(parse_document(sent), dir / "player"), CampaignError);
}

TEST_F(CampaignBundleTest, ABundleThatWouldWriteElsewhereIsRefusedWhole) {
  for (const char* bad : {
           R"({"rolk2nd_campaign": 1, "house_rules": [{"file": "../rolk2nd_house_x.toml", "text": ""}]})",
           R"({"rolk2nd_campaign": 1, "templates": [{"file": "../../x.json", "text": ""}]})",
           R"({"rolk2nd_campaign": 1, "templates": [{"file": ".hidden.json", "text": ""}]})",
           R"({"rolk2nd_campaign": 1, "house_rules": [{"file": "other.toml", "text": ""}]})",
           R"({"rolk2nd_campaign": 1, "house_rules": [{"file": "rolk2nd_house_x.toml"}]})",
           R"({"name": "not a campaign"})",
       }) {
    EXPECT_THROW(unpack_campaign_bundle(Json::parse(bad), dir / "c"), DocumentError) << bad;
    EXPECT_FALSE(fs::exists(dir / "c")) << bad;
  }
}

}  // namespace
}  // namespace rolk
