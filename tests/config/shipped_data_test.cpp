// Checks the language files shipped in data/ against each other and against the program's list
// of UI keys. They are read with toml++ directly, so a fault is pinned on the data, not on the
// loader.
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/ui_keys.h"

namespace rolk {
namespace {

constexpr std::array<const char*, 2> SHIPPED_LANGS = {"eng", "fra"};

// The data folder is set when the tests are built, so they do not depend on the working directory.
std::string shipped_path(const std::string& lang) {
  return std::string(ROLK_SOURCE_DATA_DIR) + "/rolk2nd_config_" + lang + ".toml";
}

// Parsed once per run; a file that does not parse throws toml::parse_error, which fails the test
// that asked for it with the reader's message.
const toml::table& shipped(const std::string& lang) {
  // A map keeps its elements in place when others are added, so a test can hold the English table
  // by reference while the French one is loaded.
  static std::map<std::string, toml::table> cache;
  auto it = cache.find(lang);
  // Parsing comes before the insertion: when it throws, nothing is stored, and the next test that
  // asks gets the same error instead of an empty table.
  if (it == cache.end()) it = cache.emplace(lang, toml::parse_file(shipped_path(lang))).first;
  return it->second;
}

// The key an entry is stored under: `key` when set and non-empty, otherwise `name`.
std::string entry_key(const toml::table& entry) {
  if (auto key = entry["key"].value<std::string>(); key && !key->empty()) return *key;
  return entry["name"].value_or(std::string{});
}

// The sub-tables of a table in the order they are written; toml++ iterates them sorted by name.
std::vector<std::pair<std::string, const toml::table*>> in_document_order(const toml::table* parent) {
  std::vector<std::pair<std::string, const toml::table*>> subs;
  // A missing section gives an empty list; it is up to the callers to notice.
  if (parent == nullptr) return subs;
  for (auto&& [name, node] : *parent) {
    // Values that are not tables are passed over, so only entries are collected.
    if (const auto* sub = node.as_table()) subs.emplace_back(std::string(name.str()), sub);
  }
  // The parser notes where each table begins, which is the one trace of the written order left
  // after parsing.
  std::sort(subs.begin(), subs.end(),
            [](const auto& a, const auto& b) { return a.second->source().begin < b.second->source().begin; });
  return subs;
}

// Every entry of a section, in file order: the tables of an array of tables, or the sub-tables of
// `skills` and `combat_skills`.
std::vector<const toml::table*> entries(const toml::table& doc, std::string_view path) {
  std::vector<const toml::table*> out;
  // The path may be dotted, as in "stat_formulas.entries". A path that does not exist gives an
  // empty view, for which both casts below return null and the result is empty.
  const toml::node_view<const toml::node> node = doc.at_path(path);
  if (const auto* array = node.as_array()) {
    // An element that is not a table is added as null, so the indexes still match the file; the
    // comparison of the languages checks for it.
    for (const auto& element : *array) out.push_back(element.as_table());
  } else {
    for (const auto& [name, sub] : in_document_order(node.as_table())) out.push_back(sub);
  }
  return out;
}

// The sections compared between the languages. The formula tables keep their list one level down,
// under "entries".
constexpr std::array<std::string_view, 10> ENTRY_SECTIONS = {
    "stat_formulas.entries", "attr_formulas.entries", "attributes",    "defects", "weapon_advantages",
    "weapon_defects",        "mecha_attributes",      "mecha_defects", "skills",  "combat_skills"};

TEST(ShippedData, BothLanguageFilesParse) {
  for (const char* lang : SHIPPED_LANGS) {
    const std::string path = shipped_path(lang);
    try {
      // Parsed here without the cache, so the error can be caught and reported with its file, line
      // and column.
      const toml::table doc = toml::parse_file(path);
      EXPECT_FALSE(doc.empty()) << path;
    } catch (const toml::parse_error& e) {
      ADD_FAILURE() << path << ":" << e.source().begin.line << ":" << e.source().begin.column << ": "
                    << e.description();
    }
  }
}

TEST(ShippedData, LangTablesMarkEnglishAsDefault) {
  EXPECT_EQ(shipped("eng")["lang"]["label"].value<std::string>(), "English");
  EXPECT_EQ(shipped("eng")["lang"]["default"].value<bool>(), true);
  EXPECT_EQ(shipped("fra")["lang"]["label"].value<std::string>(), "Français");
  EXPECT_EQ(shipped("fra")["lang"]["default"].value<bool>(), false);
}

TEST(UiKeys, ListHoldsEachKeyOnceAndFindsIt) {
  std::set<std::string_view> seen;
  for (const UiKey& k : UI_KEYS) {
    // insert() reports false in second when the key was there already, which reveals a duplicate.
    EXPECT_TRUE(seen.insert(k.key).second) << "listed twice: " << k.key;
    EXPECT_FALSE(k.fallback.empty()) << k.key;
    // Compares addresses: the lookup must return this very element of the list, not a copy or an
    // earlier one with the same key.
    EXPECT_EQ(find_ui_key(k.key), &k);
  }
  EXPECT_EQ(find_ui_key("no_such_key"), nullptr);
  ASSERT_NE(find_ui_key("separator_mecha_only"), nullptr);
  EXPECT_EQ(find_ui_key("separator_mecha_only")->fallback, "── Mecha Only ──");
}

// The {name}-style placeholders of a text, which a translation must keep.
std::multiset<std::string> placeholders(std::string_view text) {
  // Matches small letters between braces only; a name with digits, capitals or underscores would
  // not be compared. Compiling a regex is slow, so it is done once.
  static const std::regex pattern(R"(\{[a-z]+\})");
  // A multiset counts repeats: a translation that uses {name} once where the fallback has it twice
  // is reported, while a different word order is fine.
  std::multiset<std::string> found;
  // The iterators refer to this string, so it has to live as long as the loop; a temporary would
  // be gone too early.
  const std::string s(text);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), pattern); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// Checks both directions: first that each key of the program has a text, then that the file holds
// no key the program does not know.
TEST(ShippedData, UiTablesHoldExactlyTheProgramsKeys) {
  for (const char* lang : SHIPPED_LANGS) {
    SCOPED_TRACE(lang);
    const toml::table* ui = shipped(lang)["ui"].as_table();
    ASSERT_NE(ui, nullptr);
    for (const UiKey& k : UI_KEYS) {
      const std::optional<std::string> text = (*ui)[k.key].value<std::string>();
      if (!text) {
        ADD_FAILURE() << "missing or not a text: " << k.key;
        // Goes on with the next key, so one run lists every gap; the text could not be
        // dereferenced below anyway.
        continue;
      }
      // The English file must repeat the fallbacks word for word, so that the program reads the
      // same with or without it. Other languages need some text with the same placeholders.
      if (std::string_view(lang) == "eng") {
        EXPECT_EQ(*text, k.fallback) << k.key;
      } else {
        EXPECT_FALSE(text->empty()) << k.key;
        EXPECT_EQ(placeholders(*text), placeholders(k.fallback)) << k.key;
      }
    }
    for (auto&& [key, node] : *ui) {
      EXPECT_NE(find_ui_key(key.str()), nullptr) << "no code uses: " << key.str();
    }
  }
}

// A copy of an entry without its key, name and description: what must agree between languages.
toml::table without_names(const toml::table& entry) {
  // Works on a copy because the cached tables are shared by the tests.
  toml::table data = entry;
  data.erase("key");
  data.erase("name");
  data.erase("desc");
  return data;
}

// Entries are compared by position, so a translation that reorders a section fails even when it
// holds the same entries.
TEST(ShippedData, LanguagesShareEveryEntryInTheSameOrder) {
  const toml::table& eng = shipped("eng");
  const toml::table& fra = shipped("fra");
  for (std::string_view section : ENTRY_SECTIONS) {
    SCOPED_TRACE(section);
    const std::vector<const toml::table*> e = entries(eng, section);
    const std::vector<const toml::table*> f = entries(fra, section);
    // Two empty lists would agree with each other, so a misspelt section name has to be caught
    // here.
    EXPECT_FALSE(e.empty());
    // The loop uses one index for both lists, so a difference in length must stop the test first.
    ASSERT_EQ(e.size(), f.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
      ASSERT_NE(e[i], nullptr);
      ASSERT_NE(f[i], nullptr);
      EXPECT_EQ(entry_key(*e[i]), entry_key(*f[i])) << "entry " << i;
      // The translation names every entry by its English key and its own text.
      EXPECT_FALSE((*f[i])["key"].value_or(std::string{}).empty()) << entry_key(*e[i]);
      EXPECT_FALSE((*f[i])["name"].value_or(std::string{}).empty()) << entry_key(*e[i]);
      // Prices, weights and formulas do not depend on the language.
      EXPECT_EQ(without_names(*e[i]), without_names(*f[i])) << entry_key(*e[i]);
    }
  }
  for (std::string_view path : {"skills_config.settings", "mecha.banned_attributes"}) {
    SCOPED_TRACE(path);
    const toml::array* e = eng.at_path(path).as_array();
    ASSERT_NE(e, nullptr);
    // A list missing in the French file is compared as an empty one, so it fails as a difference
    // instead of dereferencing null.
    EXPECT_EQ(fra.at_path(path).as_array() ? *fra.at_path(path).as_array() : toml::array{}, *e);
  }
  for (std::string_view table : {"attr_modifies", "defect_modifies"}) {
    SCOPED_TRACE(table);
    ASSERT_NE(eng[table].as_table(), nullptr);
    EXPECT_EQ(fra[table].as_table() ? *fra[table].as_table() : toml::table{}, *eng[table].as_table());
  }
}

// Every choice says what it does, in each language's own words.
TEST(ShippedData, EveryEntryAndSettingIsDescribedInBothLanguages) {
  const toml::table& eng = shipped("eng");
  const toml::table& fra = shipped("fra");
  for (std::string_view section : ENTRY_SECTIONS) {
    SCOPED_TRACE(section);
    const std::vector<const toml::table*> e = entries(eng, section);
    const std::vector<const toml::table*> f = entries(fra, section);
    ASSERT_EQ(e.size(), f.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
      // Missing descriptions and those that are not text both become empty, so the checks below
      // cover either case.
      const std::string english = (*e[i])["desc"].value_or(std::string{});
      const std::string french = (*f[i])["desc"].value_or(std::string{});
      EXPECT_FALSE(english.empty()) << entry_key(*e[i]);
      EXPECT_FALSE(french.empty()) << entry_key(*e[i]);
      // Equal texts mean that a description was copied over without being translated.
      EXPECT_NE(english, french) << entry_key(*e[i]);
    }
  }
  const toml::array* settings = eng.at_path("skills_config.settings").as_array();
  ASSERT_NE(settings, nullptr);
  // The settings are taken from the English list for both files; another test makes sure that the
  // French list is the same.
  for (const auto& setting : *settings) {
    const std::string name = setting.value_or(std::string{});
    const std::string english = eng.at_path("settings_desc")[name].value_or(std::string{});
    const std::string french = fra.at_path("settings_desc")[name].value_or(std::string{});
    EXPECT_FALSE(english.empty()) << name;
    EXPECT_FALSE(french.empty()) << name;
    EXPECT_NE(english, french) << name;
  }
}

TEST(ShippedData, EverySkillIsPricedInEverySettingAndNamed) {
  // Each file is checked by itself here, without leaning on the comparison between the two.
  for (const char* lang : SHIPPED_LANGS) {
    SCOPED_TRACE(lang);
    const toml::table& doc = shipped(lang);
    const toml::array* settings = doc.at_path("skills_config.settings").as_array();
    ASSERT_NE(settings, nullptr);
    // With no settings the loops below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(settings->empty());
    // May be null when the table is missing; the loop at the end tests for that before using it.
    const toml::table* names = doc["settings_names"].as_table();
    for (std::string_view section : {"skills", "combat_skills"}) {
      for (const toml::table* skill : entries(doc, section)) {
        for (const auto& setting : *settings) {
          const std::string name = setting.value_or(std::string{});
          // The type has to be an integer: a price of 1.5 or a quoted "2" fails, as does a missing
          // one.
          EXPECT_TRUE((*skill)[name].is_integer()) << section << " " << entry_key(*skill) << ": " << name;
        }
        // Only combat skills carry this mark, and it must be written out even when false.
        if (section == "combat_skills") {
          EXPECT_TRUE((*skill)["is_attack"].is_boolean()) << entry_key(*skill);
        }
      }
    }
    for (const auto& setting : *settings) {
      EXPECT_TRUE(names && (*names)[setting.value_or(std::string{})].is_string())
          << "no shown name for setting " << setting.value_or(std::string{});
    }
  }
}

// The rules look these entries up by key, and the modifier and ban lists name other entries;
// a typo would silently change a cost or a derived value.
TEST(ShippedData, RuleKeysAndCrossReferencesResolve) {
  // English alone is enough, as the other tests hold the French file to the same keys and modifier
  // tables.
  const toml::table& doc = shipped("eng");
  // Merges the keys of several sections, because a modifier may belong to an entry of either the
  // character or the mecha list.
  auto keys_of = [&](std::initializer_list<std::string_view> sections) {
    std::set<std::string> keys;
    for (std::string_view s : sections) {
      for (const toml::table* e : entries(doc, s)) keys.insert(entry_key(*e));
    }
    return keys;
  };
  EXPECT_TRUE(keys_of({"stat_formulas.entries"}).count("Default"));
  EXPECT_TRUE(keys_of({"attr_formulas.entries"}).count("Default"));

  // Both entries must exist and be levelled, so a rename or a changed flag in the data shows up
  // here.
  for (auto [section, key] :
       {std::pair{"weapon_advantages", "Devastating"}, {"weapon_defects", "Ineffective"}}) {
    const std::vector<const toml::table*> list = entries(doc, section);
    const auto it = std::find_if(list.begin(), list.end(), [&](auto* e) { return entry_key(*e) == key; });
    // Must stop the test when the key is missing, since the next line dereferences the iterator.
    ASSERT_NE(it, list.end()) << key;
    EXPECT_EQ((**it)["levelled"].value<bool>(), true) << key;
  }

  // The stat names a modifier may refer to; any other name in the data is reported as a fault.
  const std::set<std::string> stats = {"CV", "ACV", "DCV", "HP", "EP", "SP", "SV"};
  const std::set<std::string> attrs = keys_of({"attributes", "mecha_attributes"});
  const std::set<std::string> defects = keys_of({"defects", "mecha_defects"});
  // Pairs each modifier table with the keys it may use, so an attribute key in the defect table
  // does not pass.
  for (auto [table, known] : {std::pair{"attr_modifies", &attrs}, {"defect_modifies", &defects}}) {
    ASSERT_NE(doc[table].as_table(), nullptr) << table;
    for (auto&& [key, node] : *doc[table].as_table()) {
      SCOPED_TRACE(std::string(table) + " " + std::string(key.str()));
      EXPECT_TRUE(known->count(std::string(key.str())));
      // A value that is not a table or has no stat becomes an empty text, which is not among the
      // stats and therefore fails.
      EXPECT_TRUE(stats.count(node.as_table() ? (*node.as_table())["stat"].value_or(std::string{}) : ""));
      EXPECT_TRUE(node.as_table() && (*node.as_table())["per_level"].is_integer());
    }
  }
  // Narrower than attrs above: a ban has to name a character attribute, and a key found only in
  // mecha_attributes is not accepted.
  const std::set<std::string> character_attrs = keys_of({"attributes"});
  for (const auto& banned : *doc.at_path("mecha.banned_attributes").as_array()) {
    EXPECT_TRUE(character_attrs.count(banned.value_or(std::string{}))) << banned.value_or(std::string{});
  }
}

}  // namespace
}  // namespace rolk
