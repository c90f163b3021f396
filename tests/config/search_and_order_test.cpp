// Finding entries by part of their name and ordering names as readers of a language do, on the
// shipped language files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/collation.h"
#include "common/unicode.h"
#include "config/config_loader.h"

namespace rolk {
namespace {

// Reads from the source tree, so the tests see the files as they will be shipped rather than an
// installed copy.
ConfigPtr shipped(const std::string& code) {
  return build_config_from_file(
      std::filesystem::path(ROLK_SOURCE_DATA_DIR) / ("rolk2nd_config_" + code + ".toml"), code);
}

// The shown names of the attributes and defects whose name holds `query`, in list order.
std::vector<std::string> found(const Config& cfg, const std::string& query) {
  std::vector<std::string> names;
  // Pointers keep the two tables from being copied; attributes come first, which fixes the order
  // of the results.
  for (const auto* rows : {&cfg.ATTRIBUTES, &cfg.DEFECTS}) {
    for (const CostedRow& row : *rows) {
      // An entry without a shown name is searched and listed by its key.
      const std::string* name = cfg.NAMES.find(row.key);
      if (matches_search(name ? *name : row.key, query)) names.push_back(name ? *name : row.key);
    }
  }
  return names;
}

TEST(SearchTest, QueriesFindNamesByAnyPartWithoutCaseOrAccents) {
  const ConfigPtr eng = shipped("eng");
  const ConfigPtr fra = shipped("fra");
  struct Case {
    const char* label;
    // Refers to the configs held by eng and fra above, which therefore have to outlive the cases.
    const Config& cfg;
    const char* query;
    std::vector<std::string> names;
  };
  // The expected names follow the order of the tables, not the alphabet: "Sharpshooter's Eye" is
  // listed before "Night Eyes". Accents are ignored on both sides, so "présence" finds "Presence"
  // just as "eclair" finds "éclair".
  const Case cases[] = {
      {"word", *eng, "grip", {"Titan's Grip"}},
      {"capitals", *eng, "GRIP", {"Titan's Grip"}},
      {"blanks around", *eng, "  grip ", {"Titan's Grip"}},
      {"inside a word",
       *eng,
       "ens",
       {"Keen Senses", "Danger Sense", "Pocket Dimension", "No Sense of Direction"}},
      {"attributes and defects", *eng, "eye", {"Sharpshooter's Eye", "Night Eyes"}},
      {"accent not typed", *fra, "eclair", {"Pas éclair"}},
      {"accent typed in capitals", *fra, "ÉCLAIR", {"Pas éclair"}},
      {"accent typed, none in the name", *eng, "présence", {"Radiant Presence"}},
      {"several accented names", *fra, "tete", {"Tête de linotte", "Tête mise à prix"}},
      {"nothing", *eng, "zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(found(c.cfg, c.query), c.names);
  }
  // An empty query matches every row, so the count equals the two tables together.
  EXPECT_EQ(found(*eng, "").size(), eng->ATTRIBUTES.size() + eng->DEFECTS.size());  // no query: all
}

TEST(CollationTest, FrenchSkillsSortAccentedLettersWithTheirBaseLetter) {
  const ConfigPtr fra = shipped("fra");
  std::vector<std::string> names;
  // The entries are looked up by their English keys and sorted by their French names, so the order
  // of the keys says nothing about the result.
  for (const char* key : {"Tactics", "Electronics", "Climbing", "Riding", "Investigation", "Disguise"})
    names.push_back(*fra->NAMES.find(key));
  std::vector<std::string> sorted;
  // order() gives indexes into names rather than sorted texts, so callers can arrange other data
  // alongside. Comparing bytes would put "Électronique" and "Équitation" behind "Tactique", as É
  // is encoded above the plain letters; here El, En, Eq and Es follow each other.
  for (const std::size_t i : NameCollator("fra").order(names)) sorted.push_back(names[i]);
  EXPECT_EQ(sorted, (std::vector<std::string>{"Déguisement", "Électronique", "Enquête", "Équitation",
                                              "Escalade", "Tactique"}));
}

TEST(CollationTest, UnknownCodesUseTheRootOrderAndEqualNamesKeepTheirPlace) {
  // "apple" occurs twice, at indexes 2 and 4, to show whether equal names keep their order.
  const std::vector<std::string> names = {"zeta", "Äpfel", "apple", "Apple", "apple", "Zebra"};
  const std::vector<std::size_t> order = NameCollator("tst").order(names);
  std::vector<std::string> sorted;
  for (const std::size_t i : order) sorted.push_back(names[i]);
  // Letters are compared before accents and case: "Äpfel" comes first because f precedes p in the
  // third place. Case decides only between otherwise equal names, with the small letter first.
  EXPECT_EQ(sorted, (std::vector<std::string>{"Äpfel", "apple", "apple", "Apple", "Zebra", "zeta"}));
  // The texts are equal, so the sorted names cannot show a swap; the positions of the two indexes
  // can.
  EXPECT_LT(std::find(order.begin(), order.end(), 2), std::find(order.begin(), order.end(), 4));
}

}  // namespace
}  // namespace rolk
