/*
 * Lets a form edit the entries of a house-rule document held in memory. Entries are found by table
 * name and key; read_simple_entry turns one into text fields, and put_simple_entry parses those
 * fields and writes them back. simple_entry_fault rehearses the same edit on copies and returns
 * the complaint as text. house_rule_text gives the whole document as TOML, and storing it is left
 * to the caller.
 */
#include "config/house_rule_edit.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "config/folders.h"
#include "config/house_rules.h"

namespace rolk {
namespace {

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Spaces and tabs around the number are allowed, and so is a leading plus, which from_chars would
// refuse: " +5 " gives 5. "5x" stops before the end of the text and throws, as do an empty text
// and a number too large for 64 bits.
std::int64_t whole_number(const std::string& text, const std::string& field) {
  const std::string t = trimmed(text);
  std::int64_t value = 0;
  const char* first = t.data() + (t.starts_with('+') ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw std::invalid_argument(field + " must be a whole number");
  return value;
}

// An entry without a text key counts as having an empty one.
std::string key_of(const toml::table& entry) { return entry["key"].value_or(std::string()); }

// The text of a per-language field in `lang`: a plain text serves every language.
std::string text_in(const toml::node* node, const std::string& lang) {
  if (node == nullptr) return {};
  if (const auto* text = node->as_string()) return text->get();
  // A language that has no text of its own gives an empty result, with no fallback to another
  // language.
  if (const auto* by_code = node->as_table()) return (*by_code)[lang].value_or(std::string());
  return {};
}

// Sets the text of `lang` in a per-language field, keeping the other languages' texts. A plain
// text stays one (it serves every language); an empty text removes the language's own.
void set_text_in(toml::table& entry, const char* field, const std::string& text, const std::string& lang) {
  toml::node* node = entry.get(field);
  if (node != nullptr && node->is_string()) {
    if (text.empty()) {
      entry.erase(field);
    } else {
      *node->as_string() = text;
    }
    return;
  }
  // Starts from a copy of the texts already there, or from nothing when the field is absent.
  // Clearing de in {en = "A", de = "B"} leaves {en = "A"}.
  toml::table by_code;
  if (node != nullptr && node->is_table()) by_code = *node->as_table();
  if (text.empty()) {
    by_code.erase(lang);
  } else {
    by_code.insert_or_assign(lang, text);
  }
  // Once the last text is gone the field goes too, so no empty table stays behind.
  if (by_code.empty()) {
    entry.erase(field);
    return;
  }
  // Inline form keeps the texts on the field's own line instead of under a header of their own.
  by_code.is_inline(true);
  entry.insert_or_assign(field, std::move(by_code));
}

// Returns the first match, as a pointer into the document, so assigning through it edits the
// document. Elements that are not tables are passed over.
toml::table* find_entry(toml::table& doc, const std::string& table, const std::string& key) {
  toml::array* entries = doc[table].as_array();
  if (entries == nullptr) return nullptr;
  for (toml::node& node : *entries)
    if (toml::table* entry = node.as_table(); entry && key_of(*entry) == key) return entry;
  return nullptr;
}

}  // namespace

bool is_weighted_table(const std::string& table) {
  return table == "weapon_advantages" || table == "weapon_defects";
}

std::vector<HouseEntryView> house_rule_entries(const toml::table& doc) {
  std::vector<HouseEntryView> out;
  for (const char* table : HOUSE_RULE_TABLES) {
    const toml::array* entries = doc[table].as_array();
    if (entries == nullptr) continue;
    for (const toml::node& node : *entries) {
      if (const toml::table* entry = node.as_table())
        out.push_back({table, key_of(*entry), (*entry)["remove"].value_or(false), node.source().begin.line});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
  return out;
}

std::optional<SimpleEntry> read_simple_entry(const toml::table& doc, const std::string& table,
                                             const std::string& key, const std::string& lang) {
  // The cast lets one search serve reading and editing; the entry is only read here.
  const toml::table* entry = find_entry(const_cast<toml::table&>(doc), table, key);
  if (entry == nullptr) return std::nullopt;
  SimpleEntry out;
  out.table = table;
  out.key = key;
  out.name = text_in(entry->get("name"), lang);
  out.desc = text_in(entry->get("desc"), lang);
  out.remove = (*entry)["remove"].value_or(false);
  if (const toml::node* costs = entry->get("costs")) {
    if (const auto* one = costs->as_integer()) out.costs = std::to_string(one->get());
    // A list is joined as "2, 4", the form that put_simple_entry splits again at the commas.
    if (const auto* many = costs->as_array()) {
      for (const toml::node& cost : *many)
        out.costs += (out.costs.empty() ? "" : ", ") + std::to_string(cost.value_or(std::int64_t{0}));
    }
  }
  if (const toml::table* mod = (*entry)["modifies"].as_table()) {
    out.stat = (*mod)["stat"].value_or(std::string());
    if (const auto per_level = (*mod)["per_level"].value<std::int64_t>())
      out.per_level = std::to_string(*per_level);
  }
  // An absent weight leaves the text empty, so the form can tell it from a weight of 0.
  if (const auto weight = (*entry)["weight"].value<std::int64_t>()) out.weight = std::to_string(*weight);
  out.levelled = (*entry)["levelled"].value_or(false);
  return out;
}

// Builds the new entry completely before touching the document, so a number that does not parse
// throws and leaves the document as it was.
void put_simple_entry(toml::table& doc, const SimpleEntry& form, const std::string& lang) {
  const std::string key = trimmed(form.key);
  if (key.empty()) throw std::invalid_argument("the key must not be empty");
  toml::table entry;
  if (const toml::table* old = find_entry(doc, form.table, key)) entry = *old;
  // The form owns every field it shows; other fields the file gives stay.
  for (const char* field : {"remove", "costs", "modifies", "weight", "levelled"}) entry.erase(field);
  entry.insert_or_assign("key", key);
  if (form.remove) {
    entry.erase("name");
    entry.erase("desc");
    entry.insert_or_assign("remove", true);
  } else {
    set_text_in(entry, "name", trimmed(form.name), lang);
    set_text_in(entry, "desc", trimmed(form.desc), lang);
    if (is_weighted_table(form.table)) {
      // An empty weight leaves the field out, whereas levelled is always written.
      if (!trimmed(form.weight).empty())
        entry.insert_or_assign("weight", whole_number(form.weight, "The weight"));
      entry.insert_or_assign("levelled", form.levelled);
    } else {
      toml::array costs;
      std::stringstream list(form.costs);
      // "2, 4" gives 2 and 4, and an empty text gives no costs field at all. An empty item between
      // commas, as in "2,,4", throws.
      for (std::string cost; std::getline(list, cost, ',');) costs.push_back(whole_number(cost, "Each cost"));
      // A single cost is stored as a plain number and not as an array of one.
      if (costs.size() == 1) {
        entry.insert_or_assign("costs", *costs.get(0)->as_integer());
      } else if (!costs.empty()) {
        entry.insert_or_assign("costs", std::move(costs));
      }
      // Without a stat there is no modifier, and per_level is then not even parsed.
      if (!trimmed(form.stat).empty()) {
        toml::table mod{{"stat", trimmed(form.stat)},
                        {"per_level", whole_number(form.per_level, "Per level")}};
        mod.is_inline(true);
        entry.insert_or_assign("modifies", std::move(mod));
      }
    }
  }
  // An existing entry is replaced where it stands, keeping its place in the array. A form whose
  // key was changed matches no old entry, so it is appended as a new one and the old one stays
  // until erase_entry removes it.
  if (toml::table* old = find_entry(doc, form.table, key)) {
    *old = std::move(entry);
    return;
  }
  if (doc.get(form.table) == nullptr) doc.insert(form.table, toml::array{});
  toml::array* entries = doc[form.table].as_array();
  if (entries == nullptr)
    throw std::invalid_argument("'" + form.table + "' in this file is not a list of entries");
  entries->push_back(std::move(entry));
}

bool erase_entry(toml::table& doc, const std::string& table, const std::string& key) {
  toml::array* entries = doc[table].as_array();
  if (entries == nullptr) return false;
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    if (const toml::table* entry = it->as_table(); entry && key_of(*entry) == key) {
      entries->erase(it);
      // Drops the array with its last entry. Both `it` and `entries` may be invalid by now, so the
      // function returns at once.
      if (entries->empty()) doc.erase(table);
      return true;
    }
  }
  return false;
}

// Runs the real edit and then the real rule application on copies, so the form is judged by the
// same code that will later apply it. No value means both steps passed; the caller's document and
// configuration stay unchanged either way.
std::optional<std::string> simple_entry_fault(const Config& before, const toml::table& doc,
                                              const SimpleEntry& entry) {
  try {
    toml::table edited = doc;
    put_simple_entry(edited, entry, before.lang);
    Config copy = before;
    apply_house_rule(copy, edited, "");
    return std::nullopt;
  } catch (const HouseRuleError& e) {
    return e.cause();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
}

// toml++ does not keep comments when it parses, so this heading is written afresh each time and is
// the only comment in the result.
std::string house_rule_text(const toml::table& doc) {
  std::ostringstream out;
  out << "# House rules, applied over every language. Every field is explained in\n# "
      << house_rule_example().string() << "\n\n"
      << doc << '\n';
  return out.str();
}

}  // namespace rolk
