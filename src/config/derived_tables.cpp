/*
 * Rebuilds the lists and maps of a Config that combine its primary tables, replacing their old
 * contents, so it can run again after each change without piling up rows.
 */
#include "config/derived_tables.h"

namespace rolk {

void derive_tables(Config& cfg) {
  cfg.FORMULA_NAMES = cfg.STAT_FORMULAS.keys();
  const auto* f = cfg.STAT_FORMULAS.find("Default");
  // Null when no stat formula has the key "Default".
  cfg.formula_default = f ? *f : nullptr;
  // Removed weapon entries keep their weight for the weapons that have them.
  cfg.WA_DICT = cfg.REMOVED_WA;
  for (const auto& e : cfg.WEAPON_ADVANTAGES) cfg.WA_DICT.set(e.key, {e.weight, e.levelled});
  cfg.WD_DICT = cfg.REMOVED_WD;
  for (const auto& e : cfg.WEAPON_DEFECTS) cfg.WD_DICT.set(e.key, {e.weight, e.levelled});

  const std::string separator_text = [&] {
    const auto* text = cfg.UI.find("separator_mecha_only");
    return text ? *text : std::string("── Mecha Only ──");
  }();
  cfg.MECHA_ALL_ATTRIBUTES.clear();
  for (const auto& row : cfg.ATTRIBUTES)
    if (!cfg.MECHA_BANNED_ATTRS.count(row.key)) cfg.MECHA_ALL_ATTRIBUTES.push_back(row);
  // The separator has no value where other rows hold costs, which tells it apart. Attributes A, B
  // and C with B banned, and mecha attribute M, give A, C, separator, M.
  cfg.MECHA_ALL_ATTRIBUTES.push_back({separator_text, std::nullopt});
  cfg.MECHA_ALL_ATTRIBUTES.insert(cfg.MECHA_ALL_ATTRIBUTES.end(), cfg.MECHA_ATTRIBUTES.begin(),
                                  cfg.MECHA_ATTRIBUTES.end());
  cfg.MECHA_ALL_DEFECTS = cfg.DEFECTS;
  cfg.MECHA_ALL_DEFECTS.push_back({separator_text, std::nullopt});
  cfg.MECHA_ALL_DEFECTS.insert(cfg.MECHA_ALL_DEFECTS.end(), cfg.MECHA_DEFECTS.begin(),
                               cfg.MECHA_DEFECTS.end());
}

}  // namespace rolk
