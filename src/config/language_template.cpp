/*
 * Builds the TOML text of a new language file from the parsed English one, putting a mark before
 * each text to translate, and counts the marks left in a file. new_language_text writes [lang] and
 * [ui] itself, then goes through the other sections in file order and picks a layout by section
 * name and node type. Since it works from the parsed table, comments in the English file are not
 * carried over. The name lists below steer both the writer and the counter, except that
 * untranslated_texts names the flat text sections itself, so a new one must be added in both
 * places.
 */
#include "config/language_template.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include "config/toml_order.h"
#include "config/ui_keys.h"

namespace rolk {
namespace {

// Tables whose entries are arrays of tables, and tables of sub-tables, with names to translate.
constexpr const char* kEntryArrays[] = {"attributes",     "defects",          "weapon_advantages",
                                        "weapon_defects", "mecha_attributes", "mecha_defects"};
// The entries sit one level down, in an array called `entries`.
constexpr const char* kFormulaTables[] = {"stat_formulas", "attr_formulas"};
// Each entry is a sub-table under its own key, written as `[skills.<key>]`.
constexpr const char* kSkillTables[] = {"skills", "combat_skills"};
// Flat tables in which each string value is itself a text to translate.
constexpr const char* kTextTables[] = {"settings_names", "settings_desc"};

template <typename T>
std::string formatted(const T& value) {
  std::ostringstream out;
  out << toml::toml_formatter(value);
  return out.str();
}

// Wrapped in a TOML value so that the library chooses the quotes and escapes.
std::string string_literal(std::string_view text) {
  return formatted(toml::value<std::string>(std::string(text)));
}

std::string key_text(const std::string& key) {
  // TOML allows only these ASCII characters in an unquoted key: `two-handed` stays bare, `two
  // handed` is quoted, and so is an empty key. The ranges are spelled out so the result does not
  // depend on the locale.
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  return bare ? key : string_literal(key);
}

// The mark goes inside the quotes, at the very start, where untranslated_texts looks for it.
std::string marked(std::string_view english) {
  return string_literal(std::string(UNTRANSLATED_MARK) + std::string(english));
}

// One value on the right of `=`: a table is written inline, everything else as TOML writes it.
std::string value_text(const toml::node& node) {
  // Inline, because a nested `[header]` would end the current table and the keys written after it
  // would land in the wrong one. Nested tables recurse, giving for example `{ a = 1, b = { c = 2 }
  // }`.
  if (const toml::table* table = node.as_table()) {
    std::string out = "{ ";
    bool first = true;
    for (const auto& [key, value] : in_file_order(*table)) {
      out += (first ? "" : ", ") + key_text(key) + " = " + value_text(*value);
      first = false;
    }
    // The opening text already ends in a blank, so an empty table becomes `{ }`.
    return out + (first ? "}" : " }");
  }
  std::string out;
  // The formatter needs the concrete node type, which visit supplies.
  node.visit([&](const auto& n) { out = formatted(n); });
  return out;
}

// A named entry: its English key, its name and description marked, the rest as it was.
void write_entry(std::ostream& out, const std::string& header, const toml::table& entry) {
  std::string key = entry["key"].value_or(std::string());
  // An entry with only the name "Strong" gets `key = "Strong"`, and its name is written marked. In
  // the other direction, an entry with only a key uses that as its name.
  if (key.empty()) key = entry["name"].value_or(std::string());
  out << '\n' << header << '\n' << "key = " << string_literal(key) << '\n';
  const std::string name = entry["name"].value_or(std::string());
  out << "name = " << marked(name.empty() ? key : name) << '\n';
  for (const auto& [field, node] : in_file_order(entry)) {
    // Both were written above; a repeated key would make the file invalid TOML.
    if (field == "key" || field == "name") continue;
    if (field == "desc" && node->is_string()) {
      out << "desc = " << marked(node->as_string()->get()) << '\n';
    } else {
      out << key_text(field) << " = " << value_text(*node) << '\n';
    }
  }
}

// Taking the list by reference keeps its array type, so lists of different lengths work. The
// comparison is by content, not by pointer.
bool is_one_of(const std::string& name, const auto& names) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

std::string new_language_text(const toml::table& english, const std::string& label) {
  std::ostringstream out;
  // [lang] is written fresh instead of copied, with `default = false`, so the new file does not
  // compete to be the start-up language. The mark ends in a blank, hence none before "still".
  out << "# " << label << " language file, made from the English one.\n"
      << "# Every text that starts with " << UNTRANSLATED_MARK
      << "still holds the English wording: translate it and remove the\n"
      << "# mark (`rolk2nd-cli check` counts the texts left). Keep every `key` in English.\n\n"
      << "[lang]\nlabel = " << string_literal(label) << "\ndefault = false\n";

  // Every key the program looks up, in the English file's order, then those it lacks.
  out << "\n[ui]\n";
  std::set<std::string> written;
  if (const toml::table* ui = english["ui"].as_table()) {
    for (const auto& [key, node] : in_file_order(*ui)) {
      // Keys the program does not look up are dropped. A known key whose value is no string is not
      // added to `written`, so the loop below supplies its fallback text.
      if (find_ui_key(key) == nullptr || !node->is_string()) continue;
      out << key_text(key) << " = " << marked(node->as_string()->get()) << '\n';
      written.insert(key);
    }
  }
  for (const UiKey& key : UI_KEYS)
    if (!written.count(std::string(key.key)))
      out << key_text(std::string(key.key)) << " = " << marked(key.fallback) << '\n';

  // The named layouts are tested before the general table branch, which would copy their texts
  // without marks.
  for (const auto& [section, node] : in_file_order(english)) {
    if (section == "lang" || section == "ui") continue;
    if (is_one_of(section, kTextTables) && node->is_table()) {
      out << "\n[" << section << "]\n";
      for (const auto& [key, text] : in_file_order(*node->as_table()))
        out << key_text(key) << " = "
            << (text->is_string() ? marked(text->as_string()->get()) : value_text(*text)) << '\n';
    } else if (is_one_of(section, kEntryArrays) && node->is_array_of_tables()) {
      // is_array_of_tables holds only when every element is a table, so as_table gives no null
      // here.
      for (const toml::node& entry : *node->as_array())
        write_entry(out, "[[" + section + "]]", *entry.as_table());
    } else if (is_one_of(section, kFormulaTables) && node->is_table() &&
               (*node->as_table())["entries"].is_array_of_tables()) {
      for (const toml::node& entry : *(*node->as_table())["entries"].as_array())
        write_entry(out, "[[" + section + ".entries]]", *entry.as_table());
    } else if (is_one_of(section, kSkillTables) && node->is_table()) {
      for (const auto& [sub, entry] : in_file_order(*node->as_table()))
        if (entry->is_table())
          write_entry(out, "[" + section + "." + key_text(sub) + "]", *entry->as_table());
    } else if (node->is_table()) {
      // Other tables hold rules and settings, so their values are copied without marks.
      out << "\n[" << key_text(section) << "]\n";
      for (const auto& [key, value] : in_file_order(*node->as_table()))
        out << key_text(key) << " = " << value_text(*value) << '\n';
    } else {
      out << '\n' << key_text(section) << " = " << value_text(*node) << '\n';
    }
  }
  return out.str();
}

// Counts texts, not entries: an entry with both name and description marked adds two. A mark that
// no longer stands at the start of its text is not counted.
std::size_t untranslated_texts(const toml::table& doc) {
  std::size_t count = 0;
  // Takes a pointer because get returns null for a missing field, which then counts as nothing.
  auto check = [&count](const toml::node* node) {
    if (node != nullptr && node->is_string() && node->as_string()->get().starts_with(UNTRANSLATED_MARK))
      ++count;
  };
  auto check_entry = [&check](const toml::node& entry) {
    if (const toml::table* t = entry.as_table()) {
      check(t->get("name"));
      check(t->get("desc"));
    }
  };
  for (const char* section : {"ui", "settings_names", "settings_desc"})
    if (const toml::table* table = doc[section].as_table())
      for (const auto& [key, node] : *table) check(&node);
  for (const char* section : kEntryArrays)
    if (const toml::array* entries = doc[section].as_array())
      for (const toml::node& entry : *entries) check_entry(entry);
  // A missing section or `entries` yields a null array and is skipped, so incomplete files can be
  // counted too.
  for (const char* section : kFormulaTables)
    if (const toml::array* entries = doc[section]["entries"].as_array())
      for (const toml::node& entry : *entries) check_entry(entry);
  for (const char* section : kSkillTables)
    if (const toml::table* table = doc[section].as_table())
      for (const auto& [key, entry] : *table) check_entry(entry);
  return count;
}

}  // namespace rolk
