#include "config/config.h"

namespace rolk {
namespace {

ConfigPtr& slot() {
  static ConfigPtr current = std::make_shared<const Config>();
  return current;
}

}  // namespace

ConfigPtr config() { return slot(); }

void set_config(ConfigPtr cfg) { slot() = std::move(cfg); }

std::string current_lang() {
  const auto& cfg = slot();
  return cfg->lang.empty() ? "eng" : cfg->lang;
}

std::string t(const std::string& key, const std::optional<std::string>& fallback) {
  if (const auto* text = slot()->UI.find(key)) return *text;
  return fallback ? *fallback : key;
}

std::string display_name(const Config& cfg, const std::string& eng_key) {
  if (const auto* name = cfg.NAMES.find(eng_key)) return *name;
  return eng_key;
}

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
