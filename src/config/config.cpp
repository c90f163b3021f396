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

std::string display_name(const std::string& eng_key) {
  if (const auto* name = slot()->NAMES.find(eng_key)) return *name;
  return eng_key;
}

}  // namespace rolk
