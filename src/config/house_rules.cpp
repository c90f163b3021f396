/*
 * Finds house-rule files, reads and parses them, and overlays their entries on a configuration.
 * Each file is applied to a copy of the Config that replaces the caller's only when the whole file
 * went through, so a fault leaves no half-applied entries and a file sees the results of those
 * before it. Inside Overlay, apply checks the table names, sends settings and then the other
 * tables through apply_entry, which picks the handler for the table, and ends with derive_tables.
 * Handlers report a fault by throwing HouseRuleError; apply_house_rules turns it into a message in
 * HOUSE_ISSUES and goes on with the next file.
 */
#include "config/house_rules.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/files.h"
#include "config/derived_tables.h"
#include "config/toml_order.h"
#include "config/toml_reading.h"
#include "formula/formula.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = "rolk2nd_house_";
constexpr std::string_view kSuffix = ".toml";
// The stats 'modifies' may name; the message in costed spells out the same list and has to follow
// any change here.
constexpr std::array<std::string_view, 7> kStats = {"CV", "ACV", "DCV", "HP", "EP", "SP", "SV"};

std::size_t line_of(const toml::node& node) { return node.source().begin.line; }

// Applies the entries of one file to a copy of the configuration; every fault names its line.
class Overlay {
 public:
  Overlay(Config& cfg, std::string file) : cfg_(cfg), file_(std::move(file)) {}

  void apply(const toml::table& doc) {
    const auto items = in_file_order(doc);
    // All table names are checked before any entry is applied, so an unknown table is the fault
    // reported even when an entry above it is wrong too.
    for (const auto& [name, node] : items) {
      if (std::find(std::begin(HOUSE_RULE_TABLES), std::end(HOUSE_RULE_TABLES), name) ==
          std::end(HOUSE_RULE_TABLES))
        fail(*node, "'" + name + "' is not a table house rules can change");
    }
    // Settings first, so skills of the same file may give costs for a setting it adds.
    if (const toml::node* settings = doc.get("settings")) each_entry(*settings, "settings");
    for (const auto& [name, node] : items)
      if (name != "settings") each_entry(*node, name);
    derive_tables(cfg_);
  }

 private:
  // Pass the most specific node at hand as `at`: its line is the one the message sends the user
  // to.
  [[noreturn]] void fail(const toml::node& at, const std::string& cause, bool formula = false) const {
    throw HouseRuleError(file_, line_of(at), cause, formula);
  }

  // [[defects]] parses to an array of tables, while [defects] with single brackets gives a table
  // and is refused here.
  void each_entry(const toml::node& node, const std::string& table) {
    const toml::array* entries = node.as_array();
    if (entries == nullptr) fail(node, "'" + table + "' must be written as [[" + table + "]] entries");
    for (const toml::node& item : *entries) {
      const toml::table* entry = item.as_table();
      if (entry == nullptr) fail(item, "each entry of '" + table + "' must be a table");
      apply_entry(table, *entry);
    }
  }

  // text, integer and boolean need the field to be there: they use the node without a null check,
  // so callers test entry.get or call require first.
  std::string text(const toml::table& entry, const char* field) const {
    const toml::node* node = entry.get(field);
    if (!node->is_string()) fail(*node, std::string("'") + field + "' must be a text");
    return node->as_string()->get();
  }
  std::int64_t integer(const toml::table& entry, const std::string& field) const {
    const toml::node* node = entry.get(field);
    if (!node->is_integer()) fail(*node, "'" + field + "' must be a whole number");
    return node->as_integer()->get();
  }
  bool boolean(const toml::table& entry, const char* field) const {
    const toml::node* node = entry.get(field);
    if (!node->is_boolean()) fail(*node, std::string("'") + field + "' must be true or false");
    return node->as_boolean()->get();
  }
  void require(const toml::table& entry, const std::string& field, const std::string& key) const {
    if (entry.get(field) == nullptr) fail(entry, "the new entry '" + key + "' needs '" + field + "'");
  }

  // A text for every language, or a table of texts by language code; the text for this
  // configuration's language, or none.
  std::optional<std::string> per_language(const toml::table& entry, const char* field) const {
    const toml::node* node = entry.get(field);
    if (node == nullptr) return std::nullopt;
    if (node->is_string()) return node->as_string()->get();
    const toml::table* by_code = node->as_table();
    if (by_code == nullptr)
      fail(*node, std::string("'") + field + "' must be a text or a table of texts by language code");
    // Every language's text is checked, not just the one in use, so a wrong value shows up
    // whichever language is loaded.
    for (const auto& [code, value] : *by_code)
      if (!value.is_string())
        fail(value, std::string("'") + field + "." + std::string(code.str()) + "' must be a text");
    if (const toml::node* mine = by_code->get(cfg_.lang)) return mine->as_string()->get();
    return std::nullopt;
  }

  // `allowed` holds the fields particular to the table; those common to all entries are added
  // here. Skills also accept each setting by name as a cost field, which is why the settings of
  // the file must already be in cfg_.
  void check_fields(const toml::table& entry, const std::string& table, std::set<std::string> allowed) const {
    allowed.insert({"key", "name", "desc", "remove"});
    if (table == "skills" || table == "combat_skills")
      allowed.insert(cfg_.SETTINGS.begin(), cfg_.SETTINGS.end());
    for (const auto& [field, value] : entry) {
      if (!allowed.count(std::string(field.str())))
        fail(value, "'" + std::string(field.str()) + "' is not a field of '" + table + "' entries");
    }
  }

  void apply_entry(const std::string& table, const toml::table& entry) {
    if (entry.get("key") == nullptr)
      fail(entry, "an entry of '" + table + "' needs a 'key' (its English key)");
    const std::string key = text(entry, "key");
    if (key.empty()) fail(*entry.get("key"), "'key' must not be empty");
    const bool remove = entry.get("remove") != nullptr && boolean(entry, "remove");
    // 'key' and 'remove' are both present at this point, so a third field is one too many. With
    // remove = false the entry counts as an ordinary change or addition.
    if (remove && entry.size() > 2)
      fail(entry, "an entry that removes '" + key + "' takes only 'key' and 'remove'");

    bool added = false;
    // Formulas and settings keep their descriptions in maps of their own, so a formula with the
    // same key as an attribute does not overwrite the attribute's text. Names have no such split:
    // cfg_.NAMES serves all tables.
    OrderedMap<std::string>* descs = &cfg_.DESCS.entries;
    if (table == "attributes" || table == "mecha_attributes") {
      added = costed(entry, table, key, remove,
                     table == "attributes" ? cfg_.ATTRIBUTES : cfg_.MECHA_ATTRIBUTES, cfg_.ATTR_MODIFIES);
    } else if (table == "defects" || table == "mecha_defects") {
      added = costed(entry, table, key, remove, table == "defects" ? cfg_.DEFECTS : cfg_.MECHA_DEFECTS,
                     cfg_.DEFECT_MODIFIES);
    } else if (table == "weapon_advantages" || table == "weapon_defects") {
      added = weighted(entry, table, key, remove,
                       table == "weapon_advantages" ? cfg_.WEAPON_ADVANTAGES : cfg_.WEAPON_DEFECTS);
    } else if (table == "skills" || table == "combat_skills") {
      added = skill(entry, table, key, remove, table == "skills" ? cfg_.SKILLS : cfg_.COMBAT_SKILLS);
    } else if (table == "stat_formulas") {
      added = stat_formula(entry, key, remove);
      descs = &cfg_.DESCS.stat_formulas;
    } else if (table == "attr_formulas") {
      added = attr_formula(entry, key, remove);
      descs = &cfg_.DESCS.attr_formulas;
    } else {
      added = setting(entry, key, remove);
      descs = &cfg_.DESCS.settings;
    }
    if (remove) {
      cfg_.HOUSE_KEYS.erase(key);
      return;
    }
    // Changing an existing entry does not make it a house key; adding back one that was removed
    // before does.
    if (added) cfg_.HOUSE_KEYS.insert(key);
    // An empty name falls back to the key. With no name for this language the stored one stays,
    // and a new entry gets none here.
    if (auto name = per_language(entry, "name")) cfg_.NAMES.set(key, name->empty() ? key : *name);
    if (auto desc = per_language(entry, "desc")) descs->set(key, *desc);
  }

  [[noreturn]] void missing(const toml::table& entry, const std::string& table,
                            const std::string& key) const {
    fail(entry, "'" + table + "' has no entry '" + key + "' to remove");
  }

  template <typename Row>
  bool has_key(const std::vector<Row>& rows, const std::string& key) const {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.key == key; });
  }
  template <typename Row>
  void erase_key(std::vector<Row>& rows, const std::string& key) const {
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key == key; }),
               rows.end());
  }

  // Like the other handlers, returns true when it added the key and false when it changed or
  // removed it; apply_entry uses that to keep HOUSE_KEYS.
  bool costed(const toml::table& entry, const std::string& table, const std::string& key, bool remove,
              std::vector<CostedRow>& rows, OrderedMap<ModifierTable>& mods) {
    check_fields(entry, table, {"costs", "modifies"});
    const bool exists = has_key(rows, key);
    if (remove) {
      if (!exists) missing(entry, table, key);
      erase_key(rows, key);
      // Characters start from the first attribute and defect: the lists must keep one.
      if (rows.empty() && (table == "attributes" || table == "defects"))
        fail(entry, "the last entry of '" + table + "' cannot be removed");
      return false;
    }
    if (!exists) require(entry, "costs", key);
    // Without 'costs' an existing row keeps its own, so an entry can change the modifier or the
    // texts alone. A given list replaces the old one whole: costs = 3 over {1, 2} leaves {3}.
    if (entry.get("costs") != nullptr) {
      const auto costs = read_costs(*entry.get("costs"));
      if (exists) {
        for (auto& row : rows)
          if (row.key == key) row.costs = costs;
      } else {
        rows.push_back({key, costs});
      }
    }
    if (const toml::node* node = entry.get("modifies")) {
      const toml::table* mod = node->as_table();
      if (mod == nullptr) fail(*node, "'modifies' must be a table: { stat = \"DCV\", per_level = 1 }");
      // An empty table, modifies = {}, takes the modifier away; leaving 'modifies' out keeps it.
      if (mod->empty()) {
        mods.erase(key);
      } else {
        for (const auto& [field, value] : *mod)
          if (field.str() != "stat" && field.str() != "per_level")
            fail(value, "'" + std::string(field.str()) + "' is not a field of 'modifies'");
        if (mod->get("stat") == nullptr || mod->get("per_level") == nullptr)
          fail(*node, "'modifies' needs both 'stat' and 'per_level'");
        const std::string stat = text(*mod, "stat");
        if (std::find(kStats.begin(), kStats.end(), stat) == kStats.end())
          fail(*mod->get("stat"), "'stat' must be one of CV, ACV, DCV, HP, EP, SP, SV");
        mods.set(key, {stat, integer(*mod, "per_level")});
      }
    }
    return !exists;
  }

  // Both spellings end as a list: costs = 2 gives {2} and costs = [1, 2] gives {1, 2}. An empty
  // array is refused so that the row has at least one cost.
  std::vector<std::int64_t> read_costs(const toml::node& node) const {
    if (node.is_integer()) return {node.as_integer()->get()};
    const toml::array* arr = node.as_array();
    if (arr == nullptr || arr->empty())
      fail(node, "'costs' must be a whole number or an array of at least one whole number");
    std::vector<std::int64_t> costs;
    for (const toml::node& cost : *arr) {
      if (!cost.is_integer()) fail(cost, "'costs' must hold whole numbers only");
      costs.push_back(cost.as_integer()->get());
    }
    return costs;
  }

  bool weighted(const toml::table& entry, const std::string& table, const std::string& key, bool remove,
                std::vector<WeightedEntry>& rows) {
    check_fields(entry, table, {"weight", "levelled"});
    const bool exists = has_key(rows, key);
    auto& removed = table == "weapon_advantages" ? cfg_.REMOVED_WA : cfg_.REMOVED_WD;
    if (remove) {
      if (!exists) missing(entry, table, key);
      for (const auto& row : rows)
        if (row.key == key) removed.set(key, {row.weight, row.levelled});
      erase_key(rows, key);
      return false;
    }
    // A key that is added back must not stay listed as removed as well.
    removed.erase(key);
    if (!exists) {
      require(entry, "weight", key);
      require(entry, "levelled", key);
      rows.push_back({key, 0, false});
    }
    for (auto& row : rows) {
      if (row.key != key) continue;
      if (entry.get("weight") != nullptr) row.weight = integer(entry, "weight");
      if (entry.get("levelled") != nullptr) row.levelled = boolean(entry, "levelled");
    }
    return !exists;
  }

  bool skill(const toml::table& entry, const std::string& table, const std::string& key, bool remove,
             OrderedMap<SkillPrices>& skills) {
    const bool combat = table == "combat_skills";
    check_fields(entry, table, combat ? std::set<std::string>{"is_attack"} : std::set<std::string>{});
    const bool exists = skills.contains(key);
    auto& removed = combat ? cfg_.REMOVED_COMBAT_SKILLS : cfg_.REMOVED_SKILLS;
    if (remove) {
      if (!exists) missing(entry, table, key);
      removed.set(key, *skills.find(key));
      skills.erase(key);
      return false;
    }
    removed.erase(key);
    // Starts from the skill's current prices, so settings the entry does not mention keep their
    // cost. A new skill starts blank and must price each setting: with settings "city" and
    // "space", an entry giving only city = 4 fails on "space".
    SkillPrices prices = exists ? *skills.find(key) : SkillPrices{};
    for (const std::string& setting : cfg_.SETTINGS) {
      if (entry.get(setting) != nullptr) {
        prices.costs.set(setting, integer(entry, setting));
      } else if (!exists) {
        missing_cost(entry, key, setting);
      }
    }
    if (combat) {
      if (!exists) require(entry, "is_attack", key);
      if (entry.get("is_attack") != nullptr) prices.is_attack = boolean(entry, "is_attack");
    }
    skills.set(key, std::move(prices));
    return !exists;
  }

  [[noreturn]] void missing_cost(const toml::table& entry, const std::string& key,
                                 const std::string& setting) const {
    fail(entry, "the new skill '" + key + "' needs its cost in the setting '" + setting + "'");
  }

  // Compiling here reports a bad formula at its line in the file. The true passed to fail marks
  // the error as a formula fault, which HouseRuleError::formula() hands on.
  FormulaPtr compiled(const toml::table& entry, const std::string& key, bool stat) const {
    const std::string expr = text(entry, "expression");
    try {
      return stat ? compile_stat_formula(key, expr) : compile_attr_formula(key, expr);
    } catch (const FormulaCheckError& e) {
      fail(*entry.get("expression"), e.what(), true);
    }
  }

  bool stat_formula(const toml::table& entry, const std::string& key, bool remove) {
    check_fields(entry, "stat_formulas", {"expression"});
    const bool exists = cfg_.STAT_FORMULAS.contains(key);
    if (remove) {
      if (!exists) missing(entry, "stat_formulas", key);
      if (cfg_.STAT_FORMULAS.size() == 1) fail(entry, "the last stat formula cannot be removed");
      cfg_.STAT_FORMULAS.erase(key);
      return false;
    }
    if (!exists) require(entry, "expression", key);
    if (entry.get("expression") != nullptr) cfg_.STAT_FORMULAS.set(key, compiled(entry, key, true));
    return !exists;
  }

  // The keys live twice, as a list in ATTR_FORMULAS and with the compiled formula in
  // attr_formula_fns; adding and removing must touch both. A formula that fails to compile after
  // the push_back leaves no trace, because the exception discards the whole copy.
  bool attr_formula(const toml::table& entry, const std::string& key, bool remove) {
    check_fields(entry, "attr_formulas", {"expression"});
    const bool exists = cfg_.attr_formula_fns.contains(key);
    if (remove) {
      if (!exists) missing(entry, "attr_formulas", key);
      if (key == "Default") fail(entry, "the attribute formula \"Default\" cannot be removed");
      cfg_.attr_formula_fns.erase(key);
      std::erase(cfg_.ATTR_FORMULAS, key);
      return false;
    }
    if (!exists) {
      require(entry, "expression", key);
      cfg_.ATTR_FORMULAS.push_back(key);
    }
    if (entry.get("expression") != nullptr) cfg_.attr_formula_fns.set(key, compiled(entry, key, false));
    return !exists;
  }

  bool setting(const toml::table& entry, const std::string& key, bool remove) {
    check_fields(entry, "settings", {"skill_cost"});
    const bool exists = std::find(cfg_.SETTINGS.begin(), cfg_.SETTINGS.end(), key) != cfg_.SETTINGS.end();
    if (remove) {
      if (!exists) missing(entry, "settings", key);
      if (cfg_.SETTINGS.size() == 1) fail(entry, "the last setting cannot be removed");
      std::erase(cfg_.SETTINGS, key);
      // Removed skills are cleaned as well, so that none of the four maps keeps a cost for a
      // setting that is gone.
      for (auto* skills :
           {&cfg_.SKILLS, &cfg_.COMBAT_SKILLS, &cfg_.REMOVED_SKILLS, &cfg_.REMOVED_COMBAT_SKILLS})
        for (auto& [name, prices] : *skills) prices.costs.erase(key);
      return false;
    }
    if (exists) {
      if (entry.get("skill_cost") != nullptr)
        fail(*entry.get("skill_cost"),
             "'skill_cost' is for a new setting; change a skill's cost in its own entry");
      return false;
    }
    require(entry, "skill_cost", key);
    const std::int64_t cost = integer(entry, "skill_cost");
    cfg_.SETTINGS.push_back(key);
    // The new setting starts with the same cost for every skill: skill_cost = 3 prices them all at
    // 3, and skill entries of the same file, applied later, can then set their own.
    for (auto* skills : {&cfg_.SKILLS, &cfg_.COMBAT_SKILLS})
      for (auto& [name, prices] : *skills) prices.costs.set(key, cost);
    return true;
  }

  Config& cfg_;
  std::string file_;
};

}  // namespace

// The base class is built first, so the message uses `file` and `cause` before they are moved into
// the members.
HouseRuleError::HouseRuleError(std::string file, std::size_t line, std::string cause, bool formula)
    : std::runtime_error(file + ", line " + std::to_string(line) + ": " + cause),
      file_(std::move(file)),
      line_(line),
      cause_(std::move(cause)),
      formula_(formula) {}

bool is_house_rule_file_name(const std::string& file_name) {
  // A sync tool's conflict copy of a house-rule file (a shared campaign folder) is not applied
  // beside the file itself: Syncthing "x.sync-conflict-<date>-<id>.toml", Nextcloud and Dropbox
  // "x (conflicted copy ...).toml".
  if (file_name.find(".sync-conflict-") != std::string::npos ||
      file_name.find("conflicted copy") != std::string::npos)
    return false;
  // The size test asks for at least one character between prefix and suffix: they take 14 and 5,
  // so the 19 characters of "rolk2nd_house_.toml" are refused and a name needs 20.
  return file_name.size() > kPrefix.size() + kSuffix.size() && file_name.starts_with(kPrefix) &&
         file_name.ends_with(kSuffix);
}

HouseRuleFiles house_rule_files(const fs::path& folder) {
  HouseRuleFiles files;
  // A missing folder gives an empty list, since the error goes to ec instead of being thrown; an
  // error midway ends the loop with the files found so far.
  std::error_code ec;
  // Whatever the name stands for: reading refuses a pipe, a folder or a broken link, naming it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (is_house_rule_file_name(it->path().filename().string())) files.push_back(it->path());
  // Directory order is unspecified and later files override earlier ones, so the order is fixed
  // here. It compares text, not numbers: rolk2nd_house_10.toml comes before rolk2nd_house_2.toml.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  return files;
}

void apply_house_rule(Config& cfg, const toml::table& doc, const std::string& file_name) {
  Config next = cfg;
  Overlay(next, file_name).apply(doc);
  cfg = std::move(next);
}

void apply_house_rules(Config& cfg, const HouseRuleTexts& files) {
  for (const HouseRuleText& file : files) {
    try {
      apply_house_rule(cfg, parse_toml_text(file.text, file.file_name), file.file_name);
      // Reached only when the file applied, so ORIGIN lists the files in effect and not those
      // skipped.
      cfg.ORIGIN.house_rules.push_back(file);
    } catch (const std::exception& e) {
      // A TOML syntax error names file and line itself, as a HouseRuleError does.
      cfg.HOUSE_ISSUES.push_back(e.what());
    }
  }
}

void apply_house_rules(Config& cfg, const HouseRuleFiles& files) {
  HouseRuleTexts texts;
  for (const fs::path& file : files) {
    try {
      texts.push_back({file.filename().string(), read_text_file(file)});
    } catch (const FileError& e) {
      cfg.HOUSE_ISSUES.push_back(e.what());
    }
  }
  // All files are read before the first is applied, so messages about unreadable files precede
  // those about faults inside files.
  apply_house_rules(cfg, texts);
}

}  // namespace rolk
