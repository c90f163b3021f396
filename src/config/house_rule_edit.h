#pragma once
// Editing simple entries of a house-rule file (attributes, defects, weapon advantages and
// defects) from a form: reading one into plain fields, writing fields back into the file's
// document, and listing what a file does.
#include <toml++/toml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"

namespace rolk {

// The tables whose entries the form edits.
inline constexpr const char* SIMPLE_HOUSE_TABLES[] = {"attributes", "defects", "weapon_advantages",
                                                      "weapon_defects"};
bool is_weighted_table(const std::string& table);

// One entry as the form shows it; numbers stay text as typed.
struct SimpleEntry {
  std::string table;
  std::string key;
  std::string name;   // in the language of the form; empty: none given
  std::string desc;   // the same
  std::string costs;  // "2" or "1, 2" (attributes and defects)
  std::string stat;   // what one level modifies; empty: nothing
  std::string per_level;
  std::string weight;  // weapon advantages and defects
  bool levelled = false;
  bool remove = false;
};

// A line of the list of what a file does.
struct HouseEntryView {
  std::string table;
  std::string key;
  bool remove = false;
  std::size_t line = 0;
};
std::vector<HouseEntryView> house_rule_entries(const toml::table& doc);

// The entry of `key` in `table` of the file, its name and description in `lang`.
std::optional<SimpleEntry> read_simple_entry(const toml::table& doc, const std::string& table,
                                             const std::string& key, const std::string& lang);
// Writes the form's fields into the file's document, replacing the entry of that key in that
// table or appending it. Names and descriptions of other languages already in the file stay.
// Throws std::invalid_argument naming the field when a number does not read.
void put_simple_entry(toml::table& doc, const SimpleEntry& entry, const std::string& lang);
// Takes the entry of `key` in `table` out of the file; false when it has none.
bool erase_entry(toml::table& doc, const std::string& table, const std::string& key);

// Whether the file `doc` with `entry` put in it applies over `before` (the configuration as the
// files before it leave it): the message of its first fault, or none.
std::optional<std::string> simple_entry_fault(const Config& before, const toml::table& doc,
                                              const SimpleEntry& entry);

// The text of a house-rule file written by the form.
std::string house_rule_text(const toml::table& doc);

}  // namespace rolk
