/*
 * Holds the configuration in force behind one atomic shared pointer and answers text lookups from
 * it. A lookup takes its own reference first, so a swap in the middle neither frees nor changes
 * what it is reading. The overloads without a configuration argument use the one in force.
 */
#include "config/config.h"

#include <atomic>

namespace rolk {
namespace {

// Atomic: the sheet preview draws on a thread of its own while a language switch may swap it.
std::atomic<ConfigPtr>& current() {
  // Starts with an empty Config, not null, so lookups before the first load can dereference it and
  // fall back to their keys.
  static std::atomic<ConfigPtr> held{std::make_shared<const Config>()};
  return held;
}

ConfigPtr slot() { return current().load(std::memory_order_acquire); }

}  // namespace

ConfigPtr config() { return slot(); }

// The release store pairs with the acquire load in slot(): a thread that sees the new pointer also
// sees the finished object behind it.
void set_config(ConfigPtr cfg) { current().store(std::move(cfg), std::memory_order_release); }

std::string current_lang() {
  const ConfigPtr cfg = slot();
  return cfg->lang.empty() ? "eng" : cfg->lang;
}

std::string t(const std::string& key, const std::optional<std::string>& fallback) {
  const ConfigPtr cfg = slot();  // held while its text is copied
  if (const auto* text = cfg->UI.find(key)) return *text;
  return fallback ? *fallback : key;
}

std::string display_name(const Config& cfg, const std::string& eng_key) {
  if (const auto* name = cfg.NAMES.find(eng_key)) return *name;
  return eng_key;
}

// The temporary pointer lives until the whole expression ends, by which time the name has been
// copied.
std::string display_name(const std::string& eng_key) { return display_name(*slot(), eng_key); }

std::string describe(const OrderedMap<std::string>& descs, const std::string& eng_key) {
  const auto* text = descs.find(eng_key);
  return text ? *text : std::string();
}

std::string house_mark(const Config& cfg, const std::string& eng_key) {
  return cfg.HOUSE_KEYS.count(eng_key) ? HOUSE_MARK : "";
}

std::string house_mark(const std::string& eng_key) { return house_mark(*slot(), eng_key); }

std::string description(const std::string& eng_key) { return describe(slot()->DESCS.entries, eng_key); }

// An absent description and an empty one count alike, since describe returns an empty text for
// both. A key on two of the lists is counted twice.
std::size_t entries_without_description(const Config& cfg) {
  std::size_t missing = 0;
  auto count = [&missing](const OrderedMap<std::string>& descs, const std::string& key) {
    if (describe(descs, key).empty()) ++missing;
  };
  for (const auto* rows : {&cfg.ATTRIBUTES, &cfg.DEFECTS, &cfg.MECHA_ATTRIBUTES, &cfg.MECHA_DEFECTS})
    for (const CostedRow& row : *rows) count(cfg.DESCS.entries, row.key);
  for (const auto* rows : {&cfg.WEAPON_ADVANTAGES, &cfg.WEAPON_DEFECTS})
    for (const WeightedEntry& row : *rows) count(cfg.DESCS.entries, row.key);
  for (const auto* skills : {&cfg.SKILLS, &cfg.COMBAT_SKILLS})
    for (const auto& [key, prices] : *skills) count(cfg.DESCS.entries, key);
  for (const std::string& key : cfg.FORMULA_NAMES) count(cfg.DESCS.stat_formulas, key);
  for (const std::string& key : cfg.ATTR_FORMULAS) count(cfg.DESCS.attr_formulas, key);
  for (const std::string& setting : cfg.SETTINGS) count(cfg.DESCS.settings, setting);
  return missing;
}

}  // namespace rolk
