/*
 * Takes one house-rule entry through the form's text fields and back: table to entry, entry to
 * table, table to TOML text, and text to table again. It then ties the written text to the example
 * file on disk, applies that example to a shipped configuration, and runs half-filled entries
 * through the fault check that guards the form.
 */
#include "config/house_rule_edit.h"

#include <gtest/gtest.h>

#include "config/config_loader.h"
#include "config/folders.h"
#include "config/house_rules.h"
#include "config_test_support.h"

namespace rolk {
namespace {

Config base() {
  return *build_config(toml::parse(test::fixture_text("minimal.toml")), "fra", "minimal.toml");
}

TEST(HouseRuleEdit, FormFieldsRoundTripThroughTheFile) {
  toml::table doc = toml::parse(R"(
[[attributes]]
key = "Wings"
name = { eng = "Wings", fra = "Ailes" }
costs = 2
)");
  // Numbers reach the form as text, so costs = 2 in the file is "2" here, and the name is the one
  // of the language passed in.
  SimpleEntry entry = *read_simple_entry(doc, "attributes", "Wings", "fra");
  EXPECT_EQ(entry.name, "Ailes");
  EXPECT_EQ(entry.costs, "2");
  entry.name = "Grandes ailes";
  entry.costs = "1, 3";
  entry.stat = "DCV";
  entry.per_level = "2";
  put_simple_entry(doc, entry, "fra");
  // Reading the written text back gives the same entry; the English name stays.
  const toml::table again = toml::parse(house_rule_text(doc));
  const SimpleEntry read = *read_simple_entry(again, "attributes", "Wings", "fra");
  EXPECT_EQ(read.name, "Grandes ailes");
  EXPECT_EQ(read.costs, "1, 3");
  EXPECT_EQ(read.stat, "DCV");
  EXPECT_EQ(read.per_level, "2");
  EXPECT_EQ(read_simple_entry(again, "attributes", "Wings", "eng")->name, "Wings");
  // Putting an entry back replaces the block with the same key; an appended second block would
  // make this 2.
  EXPECT_EQ(house_rule_entries(again).size(), 1u);
  EXPECT_TRUE(erase_entry(doc, "attributes", "Wings"));
  EXPECT_TRUE(house_rule_entries(doc).empty());
}

// A written file points at the shipped example, which lies where it says beside the program.
TEST(HouseRuleEdit, AWrittenFileNamesTheShippedExample) {
  // The example's path depends on the program folder, so the folder is set before the header text
  // is made.
  set_exe_dir(ROLK_BIN_DIR);
  const std::string text = house_rule_text(toml::table{});
  EXPECT_NE(text.find("# " + house_rule_example().string() + "\n"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::is_regular_file(house_rule_example())) << house_rule_example();
  Config shipped =
      *build_config_from_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml", "eng");
  // A shipped table that refuses an entry of the example shows up here as a throw.
  EXPECT_NO_THROW(apply_house_rule(shipped, toml::parse_file(house_rule_example().string()), ""));
}

TEST(HouseRuleEdit, FaultsAreFoundAsTheUserTypes) {
  const Config cfg = base();
  struct Case {
    const char* label;
    SimpleEntry entry;
    std::string fault;  // empty: none
  };
  // Entries are filled by position: the fifth text is the costs, the sixth and seventh the stat
  // and its amount per level, the eighth the weight, and the last flag asks for removal. Members
  // left out keep their defaults.
  const Case cases[] = {
      {"new without costs", {"attributes", "Wings"}, "needs 'costs'"},
      {"cost not a number", {"attributes", "Wings", "", "", "1, x"}, "whole number"},
      {"complete", {"attributes", "Wings", "Ailes", "", "1, 2", "DCV", "1"}, ""},
      {"change of an existing one", {"defects", "Fragile", "", "", "3"}, ""},
      {"weapon without weight", {"weapon_advantages", "Homing"}, "needs 'weight'"},
      {"weapon complete", {"weapon_advantages", "Homing", "", "", "", "", "", "2", true}, ""},
      {"remove unknown", {"defects", "Nope", "", "", "", "", "", "", false, true}, "no entry 'Nope'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // With an empty document, the configuration alone decides which keys exist.
    const auto fault = simple_entry_fault(cfg, toml::table{}, c.entry);
    if (c.fault.empty()) {
      EXPECT_FALSE(fault) << *fault;
    } else {
      // Ends the test when there is no fault, because the next line dereferences it.
      ASSERT_TRUE(fault);
      EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
  }
}

}  // namespace
}  // namespace rolk
