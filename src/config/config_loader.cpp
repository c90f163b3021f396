/*
 * Turns a parsed TOML language document into the tables of a Config and, on request, puts the
 * result in force. build_base_config drives the work: a Reader checks that fields are present and
 * of the right type, and the read_ and build_ helpers each fill one group of tables from it. Later
 * steps lean on earlier ones: skills are priced by the settings read before them, and
 * derive_tables comes last. build_config then lays the house rules over that base. The hash from
 * rules_version is stored beside the tables, so the rules a Config was built from can be told
 * apart later.
 */
#include "config/config_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "config/derived_tables.h"
#include "config/folders.h"
#include "config/house_rules.h"

namespace rolk {
namespace {

// Where a value sits in the file, for messages: "attributes[3].costs".
std::string at(const std::string& path, const std::string& field) { return path + "." + field; }
std::string at(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Each accessor takes a node pointer that may be null, which is what a toml++ lookup gives for a
// missing key, so callers pass the lookup straight in. Missing and mistyped fields get different
// messages. The table and array references it returns point into the document, which must outlive
// them.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Never returning is what lets the accessors dereference right after their checks. With source
  // "x.toml", a missing cost reads: Invalid configuration 'x.toml': attributes[3].costs is missing
  // (...).
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw ConfigError("Invalid configuration '" + source_ + "': " + where + " " + what);
  }

  const toml::table& table(const toml::node* node, const std::string& where) const {
    if (node == nullptr) fail(where, "is missing (a table is required)");
    if (!node->is_table()) fail(where, "must be a table");
    return *node->as_table();
  }
  const toml::array& array(const toml::node* node, const std::string& where) const {
    if (node == nullptr) fail(where, "is missing (an array is required)");
    if (!node->is_array()) fail(where, "must be an array");
    return *node->as_array();
  }
  std::string text(const toml::node* node, const std::string& where) const {
    if (node == nullptr) fail(where, "is missing (a text is required)");
    if (!node->is_string()) fail(where, "must be a text");
    return node->as_string()->get();
  }
  std::int64_t integer(const toml::node* node, const std::string& where) const {
    if (node == nullptr) fail(where, "is missing (a whole number is required)");
    // The type test is strict: TOML reads 3.0 as a float, so it is refused here and not rounded or
    // converted.
    if (!node->is_integer()) fail(where, "must be a whole number");
    return node->as_integer()->get();
  }
  bool boolean(const toml::node* node, const std::string& where) const {
    if (node == nullptr) fail(where, "is missing (true or false is required)");
    if (!node->is_boolean()) fail(where, "must be true or false");
    return node->as_boolean()->get();
  }
  // An array of tables, each entry handed over with its location.
  template <typename Fn>
  void each_entry(const toml::array& entries, const std::string& where, Fn&& fn) const {
    // Indexes in messages count from zero, so the first entry is "attributes[0]". An element that
    // is not a table throws before fn sees it.
    for (std::size_t i = 0; i < entries.size(); ++i) fn(table(entries.get(i), at(where, i)), at(where, i));
  }

  // The key of a named entry: `key` when present and non-empty, else `name`.
  std::string entry_key(const toml::table& entry, const std::string& where) const {
    // An empty key falls through to the name, so key = "" with name = "Swift" gives "Swift". A key
    // that is not a text still throws.
    if (const auto* key = entry.get("key")) {
      std::string k = text(key, at(where, "key"));
      if (!k.empty()) return k;
    }
    // Tested apart from text() so that the message can offer both ways to satisfy it. An empty
    // name passes and is returned as it is, which is why build_names tests the key again.
    if (entry.get("name") == nullptr) fail(where, "needs a 'name' (or a non-empty 'key')");
    return text(entry.get("name"), at(where, "name"));
  }
  // The display name of a named entry: `name`, or the key when the name is absent or empty.
  std::string entry_name(const toml::table& entry, const std::string& key, const std::string& where) const {
    if (const auto* name = entry.get("name")) {
      std::string n = text(name, at(where, "name"));
      if (!n.empty()) return n;
    }
    return key;
  }

 private:
  std::string source_;
};

// toml++ keeps tables sorted by key; the file's order is recovered from source positions.
std::vector<std::pair<std::string, const toml::node*>> in_document_order(const toml::table& table) {
  // The keys are copies but the node pointers refer into `table`, so the list is usable only while
  // the document lives.
  std::vector<std::pair<std::string, const toml::node*>> items;
  for (const auto& [key, node] : table) items.emplace_back(std::string(key.str()), &node);
  // Positions compare by line, then by column, so the keys of an inline table on one line keep
  // their order too. Nodes that were built in code share an empty position, and the stable sort
  // leaves those in key order.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return a.second->source().begin < b.second->source().begin;
  });
  return items;
}

// Null means the section is absent, which the caller may accept; a section that is present but not
// an array still throws.
const toml::array* optional_array(const Reader& r, const toml::table& doc, const std::string& name) {
  const toml::node* node = doc.get(name);
  return node == nullptr ? nullptr : &r.array(node, name);
}

// Both spellings end as a list: costs = 4 gives {4}, and costs = [2, 4] gives {2, 4}. A wrong
// element is reported with its own index, such as "attributes[3].costs[1]".
std::vector<std::int64_t> read_costs(const Reader& r, const toml::table& entry, const std::string& where) {
  const std::string field = at(where, "costs");
  const toml::node* node = entry.get("costs");
  if (node == nullptr) r.fail(field, "is missing (a whole number or an array of them is required)");
  if (node->is_integer()) return {node->as_integer()->get()};
  if (!node->is_array()) r.fail(field, "must be a whole number or an array of whole numbers");
  std::vector<std::int64_t> costs;
  const auto& arr = *node->as_array();
  for (std::size_t i = 0; i < arr.size(); ++i) costs.push_back(r.integer(arr.get(i), at(field, i)));
  // With this check, a row read from the file holds at least one cost.
  if (costs.empty()) r.fail(field, "must hold at least one cost");
  return costs;
}

// The section itself must exist, but an empty array is accepted and gives no rows.
// build_base_config decides which lists may stay empty.
std::vector<CostedRow> read_costed(const Reader& r, const toml::table& doc, const std::string& name) {
  std::vector<CostedRow> rows;
  r.each_entry(r.array(doc.get(name), name), name, [&](const toml::table& entry, const std::string& where) {
    rows.push_back({r.entry_key(entry, where), read_costs(r, entry, where)});
  });
  return rows;
}

// Fills the ordered list and the lookup by key in one pass over the section, so both come from the
// same checked values.
void read_weighted(const Reader& r, const toml::table& doc, const std::string& name,
                   std::vector<WeightedEntry>& list, OrderedMap<WeightInfo>& dict) {
  r.each_entry(r.array(doc.get(name), name), name, [&](const toml::table& entry, const std::string& where) {
    WeightedEntry e{r.entry_key(entry, where), r.integer(entry.get("weight"), at(where, "weight")),
                    r.boolean(entry.get("levelled"), at(where, "levelled"))};
    // Must come before the push_back, which moves the key out of e.
    dict.set(e.key, {e.weight, e.levelled});
    list.push_back(std::move(e));
  });
}

// Each sub-table is named by the entry it modifies, and that TOML key is the map key. A sub-table
// with any content must give both stat and per_level.
OrderedMap<ModifierTable> read_modifiers(const Reader& r, const toml::table& doc, const std::string& name) {
  OrderedMap<ModifierTable> out;
  for (const auto& [key, node] : in_document_order(r.table(doc.get(name), name))) {
    const std::string where = at(name, key);
    const auto& mod = r.table(node, where);
    if (mod.empty()) continue;  // an empty table counts as no modifier
    out.set(key, {r.text(mod.get("stat"), at(where, "stat")),
                  r.integer(mod.get("per_level"), at(where, "per_level"))});
  }
  return out;
}

// Each skill must give a price under every name in `settings`, so that list has to be complete
// before this is called. With settings A and B, an entry that has only A fails at
// "skills.<sub>.B".
OrderedMap<SkillPrices> read_skills(const Reader& r, const toml::table& doc, const std::string& name,
                                    const std::vector<std::string>& settings, bool combat) {
  OrderedMap<SkillPrices> out;
  for (const auto& [sub, node] : in_document_order(r.table(doc.get(name), name))) {
    const std::string where = at(name, sub);
    const auto& entry = r.table(node, where);
    SkillPrices prices;
    for (const auto& setting : settings)
      prices.costs.set(setting, r.integer(entry.get(setting), at(where, setting)));
    // For other skills the field is not looked at, and is_attack keeps the default that
    // SkillPrices gives it.
    if (combat) prices.is_attack = r.boolean(entry.get("is_attack"), at(where, "is_attack"));
    // The skill is stored under the key or name inside the entry. The sub-table's own TOML name
    // serves only for order and messages.
    out.set(r.entry_key(entry, where), std::move(prices));
  }
  return out;
}

// Every named entry of the file, in the order later entries override earlier ones, with its
// optional description (an empty one counts as none).
void build_names(const Reader& r, const toml::table& doc, Config& cfg) {
  // Returns a callback tied to one description map, so the same naming code serves formulas and
  // entries. Names go to the single NAMES map whichever section they come from, while descriptions
  // stay apart. The callback holds references only, to objects that outlive the loops using it.
  auto adder = [&](OrderedMap<std::string>& descs) {
    return [&r, &cfg, &descs](const toml::table& entry, const std::string& where) {
      const std::string key = r.entry_key(entry, where);
      if (key.empty()) return;
      cfg.NAMES.set(key, r.entry_name(entry, key, where));
      if (const toml::node* desc = entry.get("desc")) {
        std::string text = r.text(desc, at(where, "desc"));
        if (!text.empty()) descs.set(key, std::move(text));
      }
    };
  };
  for (const auto& [section, descs] : {std::pair{"stat_formulas", &cfg.DESCS.stat_formulas},
                                       std::pair{"attr_formulas", &cfg.DESCS.attr_formulas}}) {
    const toml::node* node = doc.get(section);
    // A missing section is passed over here, but build_formulas asks for the same two sections
    // right afterwards and throws when one is absent.
    if (node == nullptr) continue;
    const auto& tbl = r.table(node, section);
    const std::string where = at(section, "entries");
    if (const toml::node* entries = tbl.get("entries"))
      r.each_entry(r.array(entries, where), where, adder(*descs));
  }
  const auto add = adder(cfg.DESCS.entries);
  for (const char* section : {"attributes", "defects", "weapon_advantages", "weapon_defects",
                              "mecha_attributes", "mecha_defects"}) {
    if (const auto* arr = optional_array(r, doc, section)) r.each_entry(*arr, section, add);
  }
  // Skills are sub-tables and not array elements, so they are walked in file order and their
  // messages name the sub-table instead of an index.
  for (const char* section : {"skills", "combat_skills"}) {
    const toml::node* node = doc.get(section);
    if (node == nullptr) continue;
    for (const auto& [sub, child] : in_document_order(r.table(node, section)))
      add(r.table(child, at(section, sub)), at(section, sub));
  }
  // Here the TOML key is itself the key and the value its display name, so entry_key and
  // entry_name play no part.
  if (const toml::node* node = doc.get("settings_names")) {
    for (const auto& [key, value] : in_document_order(r.table(node, "settings_names")))
      cfg.NAMES.set(key, r.text(value, at("settings_names", key)));
  }
  // Settings are plain names in their array: their descriptions have a table of their own.
  if (const toml::node* node = doc.get("settings_desc")) {
    for (const auto& [key, value] : in_document_order(r.table(node, "settings_desc"))) {
      std::string text = r.text(value, at("settings_desc", key));
      if (!text.empty()) cfg.DESCS.settings.set(key, std::move(text));
    }
  }
}

// Walks the "entries" array of a section and gives each key and expression to `compile`, which
// decides where the result is stored. The section and its array must exist but may be empty; the
// caller checks the count. An exception from `compile` passes straight through and ends the load.
template <typename Compile>
void build_formulas(const Reader& r, const toml::table& doc, const std::string& section, Compile&& compile) {
  const auto& tbl = r.table(doc.get(section), section);
  const std::string where = at(section, "entries");
  r.each_entry(r.array(tbl.get("entries"), where), where,
               [&](const toml::table& entry, const std::string& w) {
                 compile(r.entry_key(entry, w), r.text(entry.get("expression"), at(w, "expression")));
               });
}

}  // namespace

std::filesystem::path lang_file_path(const std::string& lang_code) {
  return CONFIG_DIR() / ("rolk2nd_config_" + lang_code + ".toml");
}

// Tables iterate in key order, so moving keys around in the file leaves the hash alone, while
// reordering an array changes it.
std::string rules_version(const toml::table& doc) {
  // FNV-1a over every key and value, walked with a stack of its own (the nesting is bounded at
  // parse time, the walk needs no call depth). The language's label, default marking and
  // interface texts are no rules.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto feed = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      // The cast keeps bytes above 127, common in UTF-8 text, from being sign-extended into the
      // upper bits, and gives the same hash where char is signed and where it is not.
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
    // No UTF-8 text contains this byte, so a key or value cannot imitate the end mark.
    hash ^= 0xff;  // ends each item, so "ab","c" and "a","bc" differ
    hash *= 0x100000001b3ULL;
  };
  std::vector<const toml::node*> pending;
  for (const auto& [key, node] : doc) {
    // Skipped at the top level only; a nested key with one of these names still counts.
    if (key == "lang" || key == "ui") continue;
    feed(key.str());
    pending.push_back(&node);
    // The stack runs empty before the next top-level key is fed, so sections are hashed one after
    // another. Children are taken last first, which does no harm because the order is the same on
    // each run.
    while (!pending.empty()) {
      const toml::node* n = pending.back();
      pending.pop_back();
      if (const toml::table* t = n->as_table()) {
        // The leading mark and the count keep different shapes apart: the text "1" is fed as "s1",
        // the number 1 as "i1", and a table of two keys starts with "{2".
        feed("{" + std::to_string(t->size()));
        for (const auto& [k, v] : *t) {
          feed(k.str());
          pending.push_back(&v);
        }
      } else if (const toml::array* a = n->as_array()) {
        feed("[" + std::to_string(a->size()));
        for (const toml::node& v : *a) pending.push_back(&v);
      } else if (const auto* text = n->as_string()) {
        feed("s" + text->get());
      } else if (const auto* whole = n->as_integer()) {
        feed("i" + std::to_string(whole->get()));
      } else if (const auto* real = n->as_floating_point()) {
        feed("f" + std::to_string(real->get()));
      } else if (const auto* flag = n->as_boolean()) {
        feed(flag->get() ? "t" : "f");
      } else {
        feed("d");  // dates and times: no rule holds one
      }
    }
  }
  // Sixteen digits and the closing null. Zero padding fixes the length even for a small hash, and
  // the cast matches %llx where uint64_t is another type of the same width.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

toml::table load_config(const std::string& lang_code) { return parse_toml_file(lang_file_path(lang_code)); }

// The house rules change the object while this function still holds the only handle to it, so
// nobody sees a half-changed configuration.
ConfigPtr build_config(const toml::table& doc, const std::string& lang_code, const std::string& source,
                       const HouseRuleFiles& house_rules) {
  auto cfg = build_base_config(doc, lang_code, source);
  apply_house_rules(*cfg, house_rules);
  return cfg;
}

// A throw at any step drops the unfinished Config with its shared_ptr, so callers get a complete
// one or none.
std::shared_ptr<Config> build_base_config(const toml::table& doc, const std::string& lang_code,
                                          const std::string& source) {
  const Reader r(source);
  auto cfg = std::make_shared<Config>();
  cfg->lang = lang_code;
  cfg->ORIGIN.language = lang_code;
  cfg->ORIGIN.language_version = rules_version(doc);

  // The interface texts are optional as a whole; derive_tables, for one, has its own separator
  // text for when none is given.
  if (const toml::node* ui = doc.get("ui")) {
    for (const auto& [key, value] : in_document_order(r.table(ui, "ui")))
      cfg->UI.set(key, r.text(value, at("ui", key)));
  }
  build_names(r, doc, *cfg);

  build_formulas(r, doc, "stat_formulas", [&](const std::string& key, const std::string& expr) {
    cfg->STAT_FORMULAS.set(key, compile_stat_formula(key, expr));
  });
  // The functions are looked up by key, and the list beside them records the keys in the order of
  // the file.
  build_formulas(r, doc, "attr_formulas", [&](const std::string& key, const std::string& expr) {
    cfg->attr_formula_fns.set(key, compile_attr_formula(key, expr));
    cfg->ATTR_FORMULAS.push_back(key);
  });
  // Costs are computed with these from the first edit on: missing ones are refused at load.
  if (cfg->STAT_FORMULAS.empty()) r.fail("stat_formulas.entries", "must hold at least one formula");
  // The stat formulas need no "Default" of their own: without one, derive_tables leaves
  // formula_default null.
  if (!cfg->attr_formula_fns.contains("Default"))
    r.fail("attr_formulas.entries", "must hold a formula whose key is \"Default\"");

  cfg->ATTRIBUTES = read_costed(r, doc, "attributes");
  cfg->DEFECTS = read_costed(r, doc, "defects");
  cfg->MECHA_ATTRIBUTES = read_costed(r, doc, "mecha_attributes");
  cfg->MECHA_DEFECTS = read_costed(r, doc, "mecha_defects");
  // Only attributes and defects must hold something. The two mecha lists must be present but may
  // be empty.
  if (cfg->ATTRIBUTES.empty()) r.fail("attributes", "must hold at least one entry");
  if (cfg->DEFECTS.empty()) r.fail("defects", "must hold at least one entry");
  cfg->ATTR_MODIFIES = read_modifiers(r, doc, "attr_modifies");
  cfg->DEFECT_MODIFIES = read_modifiers(r, doc, "defect_modifies");

  read_weighted(r, doc, "weapon_advantages", cfg->WEAPON_ADVANTAGES, cfg->WA_DICT);
  read_weighted(r, doc, "weapon_defects", cfg->WEAPON_DEFECTS, cfg->WD_DICT);

  const auto& mecha = r.table(doc.get("mecha"), "mecha");
  // The array is required but may be empty, which bans nothing. Its texts are compared with
  // attribute keys in derive_tables, so they must be spelled like the key and not the display
  // name.
  const auto& banned = r.array(mecha.get("banned_attributes"), "mecha.banned_attributes");
  for (std::size_t i = 0; i < banned.size(); ++i)
    cfg->MECHA_BANNED_ATTRS.insert(r.text(banned.get(i), at("mecha.banned_attributes", i)));

  const auto& skills_config = r.table(doc.get("skills_config"), "skills_config");
  const auto& settings = r.array(skills_config.get("settings"), "skills_config.settings");
  for (std::size_t i = 0; i < settings.size(); ++i)
    cfg->SETTINGS.push_back(r.text(settings.get(i), at("skills_config.settings", i)));
  // Without a setting, read_skills would have no price to ask for and would accept skills with no
  // cost at all.
  if (cfg->SETTINGS.empty()) r.fail("skills_config.settings", "must name at least one setting");
  cfg->SKILLS = read_skills(r, doc, "skills", cfg->SETTINGS, false);
  cfg->COMBAT_SKILLS = read_skills(r, doc, "combat_skills", cfg->SETTINGS, true);
  // Has to follow every read above, since it combines the formulas, the weapon lists, the
  // interface text, the banned set and the attribute and defect lists.
  derive_tables(*cfg);
  return cfg;
}

// Only the file name, without its folder, goes into error messages.
ConfigPtr build_config_from_file(const std::filesystem::path& path, const std::string& lang_code,
                                 const HouseRuleFiles& house_rules) {
  return build_config(parse_toml_file(path), lang_code, path.filename().string(), house_rules);
}

void apply_lang(const std::string& lang_code, const HouseRuleFiles& house_rules) {
  // The build runs to its end before set_config is called, so a file that fails to open, parse or
  // check never reaches it.
  set_config(build_config_from_file(lang_file_path(lang_code), lang_code, house_rules));
}

void apply_lang(const std::string& lang_code, const toml::table& doc, const HouseRuleFiles& house_rules) {
  // The path is computed only to name the file in messages; the file itself is not opened.
  set_config(build_config(doc, lang_code, lang_file_path(lang_code).filename().string(), house_rules));
}

}  // namespace rolk
