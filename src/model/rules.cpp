/*
 * Prices stats, attributes, weapons, defects and skills and works out the figures that follow from
 * them, without changing the character, mecha or configuration it reads. Attributes, weapons and
 * defects meet in add_purchases, which cp_spent starts from the cost of the three stats and
 * mp_spent from 0. derived() fills its figures in a fixed order, because ACV feeds DCV and HP
 * feeds SV. SP is summed apart, from the skills in the character's lists and those it merely
 * keeps. Amounts stay Value throughout, so sums follow the formula language's arithmetic instead
 * of that of C++ integers.
 */
#include "model/rules.h"

#include <algorithm>
#include <stdexcept>

#include "config/config.h"
#include "formula/formula.h"
#include "formula/typed_value.h"
#include "model/document.h"

namespace rolk {
namespace {

const std::string DEFAULT_FORMULA = "Default";

// A formula that yields no value (a statement body that ends without `return`) cannot be
// summed; say which one it was instead of failing later inside a sum.
Value checked_result(Value v, const CompiledFormula& f) {
  if (v.is_none()) {
    throw FormulaError("Formula '" + f.name() + "': gave no value");
  }
  return v;
}

const CompiledFormula& attr_formula_fn(const Config& cfg, const std::string& key) {
  // A key that is present but holds a null formula counts as missing and falls through to
  // "Default".
  if (const FormulaPtr* f = cfg.attr_formula_fns.find(key); f != nullptr && *f) {
    return **f;
  }
  if (const FormulaPtr* f = cfg.attr_formula_fns.find(DEFAULT_FORMULA); f != nullptr && *f) {
    return **f;
  }
  throw FormulaError("Formula 'Default': the configuration has no attribute formula of that key");
}

Value attr_cost_in(const Config& cfg, const Value& base_cost, const Value& level,
                   const std::string& formula) {
  // Returns before the formula is looked up, so an entry at level 0 costs 0 even under a
  // configuration that has no usable attribute formula.
  if (!less(Value(0), level)) {
    return Value(0);
  }
  const CompiledFormula& f = attr_formula_fn(cfg, formula);
  return checked_result(f(base_cost, level), f);
}

Value weight_sum(const OrderedMap<WeightInfo>& table, const KeyLevels& entries) {
  Value total(0);
  for (const KeyLevel& e : entries) {
    const WeightInfo* info = table.find(e.key);
    // The same fallback of 1 is repeated in the weight texts of rules_comparison.cpp; the two must
    // agree, or a comparison would show a weight that was not used here.
    const std::int64_t weight = info != nullptr ? info->weight : 1;
    total = add(total, mul(Value(weight), e.level_or_1()));
  }
  return total;
}

// The first entry with the key decides, and a second one is ignored here. weight_sum still counts
// both, at their uncapped levels.
Value capped_level(const KeyLevels& entries, const std::string& key) {
  for (const KeyLevel& e : entries) {
    if (e.key == key) {
      Value level = e.level_or_1();
      return less(level, Value(3)) ? level : Value(3);
    }
  }
  return Value(0);
}

Value weapon_cost_in(const Config& cfg, const WeaponShape& weap, const Value& level, const Value& modifier,
                     const std::string& attr_formula) {
  if (weap.gear) {
    return modifier;
  }
  // A weapon is priced like an attribute with a base cost of 4, by the same formula. The special
  // levels are added afterwards, 1 CP or MP each: with a formula that gives 12 for the level, a
  // modifier of -1, "Devastating" at 2 and no "Ineffective", the cost is 12 - 1 + 2 = 13.
  const Value cost = add(attr_cost_in(cfg, 4, level, attr_formula), modifier);
  return sub(add(cost, devastating_level(weap.advantages)), ineffective_level(weap.defects));
}

Value weapon_damage_in(const Config& cfg, const WeaponShape& weap, const Value& level) {
  const Value zero(0);
  const Value multiplier(weap.gear ? 5 : 15);
  // Advantages use up weapon levels and defects give them back. "Devastating" and "Ineffective"
  // are ordinary entries here too, so they count in this sum as well as in the bonus below.
  const Value net =
      add(sub(level, weight_sum(cfg.WA_DICT, weap.advantages)), weight_sum(cfg.WD_DICT, weap.defects));
  const Value bonus =
      mul(sub(devastating_level(weap.advantages), ineffective_level(weap.defects)), Value(weap.gear ? 1 : 4));
  // The net level is raised to 0 before the bonus is added, so heavy advantages cannot eat into
  // the bonus. For a weapon that is not gear, level 4 with a single "Devastating" at level 1 and
  // weight 1 gives 15 x 3 + 4 = 49; if the net level were -2, the result would be 0 + 4 = 4.
  const Value damage = add(mul(multiplier, less(net, zero) ? zero : net), bonus);
  return less(damage, zero) ? zero : damage;
}

// Adds to `total`, one entry after the other: attributes and weapons by `formula`, then
// subtracts defects (refunds, costed as costing_formula says).
Value add_purchases(const Config& cfg, Value total, const LevelledEntries& attributes,
                    const WeaponRecords& weapons, const LevelledEntries& defects,
                    const std::string& formula) {
  for (const auto& e : attributes) {
    // The modifier counts even when the level is 0 and the formula part is therefore 0, unlike the
    // modifier of a skill in skills_spent.
    total = add(total, add(attr_cost_in(cfg, e->base_cost, int_value_or(e->level), formula),
                           int_value_or(e->modifier)));
  }
  for (const auto& w : weapons) {
    total = add(
        total, weapon_cost_in(cfg, shape_of(*w), int_value_or(w->level), int_value_or(w->modifier), formula));
  }
  for (const auto& e : defects) {
    // Cost and modifier are subtracted together: a defect costed at 4 with a modifier of 1 takes 5
    // off the total, and a modifier of -1 shrinks the refund to 3.
    total = sub(total,
                add(attr_cost_in(cfg, e->base_cost, int_value_or(e->level), costing_formula(formula, true)),
                    int_value_or(e->modifier)));
  }
  return total;
}

Value skills_spent(const OrderedMap<IntVarPtr>& levels, const OrderedMap<IntVarPtr>& mods, const Config& cfg,
                   bool combat, const std::string& setting) {
  Value total(0);
  for (const auto& [key, var] : levels) {
    const Value level = int_value_or(var);
    if (!less(Value(0), level)) {
      continue;  // its SP adjustment does not count either
    }
    // A skill without an entry in mods is costed with a modifier of 0.
    const IntVarPtr* mod = mods.find(key);
    total = add(total, skill_cost(level, skill_price(cfg, key, combat, setting),
                                  mod != nullptr ? int_value_or(*mod) : Value(0)));
  }
  return total;
}

}  // namespace

const std::string& costing_formula(const std::string& attr_formula, bool refund) {
  return refund ? DEFAULT_FORMULA : attr_formula;
}

// The stat formula of `key`; for an unknown key "Default", or the first one without "Default".
const CompiledFormula& stat_formula_fn(const Config& cfg, const std::string& key) {
  if (const FormulaPtr* f = cfg.STAT_FORMULAS.find(key); f != nullptr && *f) {
    return **f;
  }
  // This and the next fallback return without an error, so a character whose formula key is
  // unknown is still costed, just by another formula.
  if (cfg.formula_default) {
    return *cfg.formula_default;
  }
  if (!cfg.STAT_FORMULAS.empty() && cfg.STAT_FORMULAS.begin()->second) {
    return *cfg.STAT_FORMULAS.begin()->second;
  }
  throw FormulaError("The configuration has no stat formula");
}

Value attr_cost(const Config& cfg, const Value& base_cost, const Value& level, const std::string& formula) {
  return attr_cost_in(cfg, base_cost, level, formula);
}

Value weap_adv_weight(const Config& cfg, const KeyLevels& entries) {
  return weight_sum(cfg.WA_DICT, entries);
}
Value weap_def_weight(const Config& cfg, const KeyLevels& entries) {
  return weight_sum(cfg.WD_DICT, entries);
}

WeaponShape shape_of(const WeaponRecord& weap) {
  // The view refers to the weapon's own lists, so it must not outlive the record. A weapon with no
  // gear variable counts as not being gear.
  return {weap.gear && weap.gear->get(), weap.advantages, weap.defects};
}

Value devastating_level(const KeyLevels& advantages) { return capped_level(advantages, "Devastating"); }
Value ineffective_level(const KeyLevels& defects) { return capped_level(defects, "Ineffective"); }

Value weapon_cost(const Config& cfg, const WeaponShape& weap, const Value& level, const Value& modifier,
                  const std::string& attr_formula) {
  return weapon_cost_in(cfg, weap, level, modifier, attr_formula);
}

Value weapon_cost(const Config& cfg, const WeaponRecord& weap, const Value& level, const Value& modifier,
                  const std::string& attr_formula) {
  return weapon_cost_in(cfg, shape_of(weap), level, modifier, attr_formula);
}

Value weapon_damage(const Config& cfg, const WeaponShape& weap, const Value& level) {
  return weapon_damage_in(cfg, weap, level);
}
Value weapon_damage(const Config& cfg, const WeaponRecord& weap, const Value& level) {
  return weapon_damage_in(cfg, shape_of(weap), level);
}

Value mecha_hp(const Config& cfg, const MechaState& ms) {
  Value hp(40);
  // Looks entries up by name in the modifier table; one that is missing there or modifies another
  // stat adds nothing. An attribute at level 3 with 10 HP per level turns the base of 40 into 70.
  auto hp_of = [](const OrderedMap<ModifierTable>& table, const LevelledEntryPtr& e) -> Value {
    const ModifierTable* mod = table.find(e->name);
    if (mod == nullptr || mod->stat != "HP") {
      return Value(0);
    }
    return mul(int_value_or(e->level), Value(mod->per_level));
  };
  for (const auto& e : ms.attributes) {
    hp = add(hp, hp_of(cfg.ATTR_MODIFIES, e));
  }
  for (const auto& e : ms.defects) {
    hp = sub(hp, hp_of(cfg.DEFECT_MODIFIES, e));
  }
  return hp;
}

Value mp_spent(const Config& cfg, const MechaState& ms, const std::string& attr_formula) {
  return add_purchases(cfg, Value(0), ms.attributes, ms.weapons, ms.defects, attr_formula);
}

// An unknown key raises a std::logic_error, not one of the std::runtime_error types the rules
// throw for failing figures, so a handler for those does not catch it.
const Value& Derived::at(std::string_view key) const {
  if (key == "ACV") {
    return acv;
  }
  if (key == "DCV") {
    return dcv;
  }
  if (key == "HP") {
    return hp;
  }
  if (key == "EP") {
    return ep;
  }
  if (key == "SV") {
    return sv;
  }
  if (key == "Body") {
    return body;
  }
  if (key == "Mind") {
    return mind;
  }
  if (key == "Soul") {
    return soul;
  }
  if (key == "SP_bonus") {
    return sp_bonus;
  }
  throw std::out_of_range("no derived value named " + std::string(key));
}

Derived derived(const CharacterState& cs) {
  const Config& cfg = *cs.config();
  const Value b = int_value_or(cs.body), m = int_value_or(cs.mind), s = int_value_or(cs.soul);
  Derived d;
  d.body = b;
  d.mind = m;
  d.soul = s;
  // The average of the three stats is rounded down: 4, 4 and 6 sum to 14 and give 4. The ACV
  // modifier goes in at once, so it also reaches the DCV derived below.
  d.acv = add(floordiv(add(add(b, m), s), Value(3)), int_value_or(cs.acv_mod));
  d.dcv = d.hp = d.ep = d.sv = d.sp_bonus = Value(0);
  Value acv_only(0);  // counts for ACV but not for the DCV derived from it

  auto apply = [&](const OrderedMap<ModifierTable>& table, const LevelledEntries& entries, bool refund) {
    for (const auto& e : entries) {
      // Entries of the same name each apply in turn. A name without a modifier table, or a stat
      // not listed below, changes no figure.
      const ModifierTable* mod = table.find(e->name);
      if (mod == nullptr) {
        continue;
      }
      const Value x = mul(int_value_or(e->level), Value(mod->per_level));
      Value* target = nullptr;
      if (mod->stat == "CV") {
        // "CV" raises ACV before DCV is taken from it, so it moves both; "ACV" is held back in
        // acv_only and moves ACV alone.
        target = &d.acv;
      } else if (mod->stat == "ACV") {
        target = &acv_only;
      } else if (mod->stat == "DCV") {
        target = &d.dcv;
      } else if (mod->stat == "HP") {
        target = &d.hp;
      } else if (mod->stat == "EP") {
        target = &d.ep;
      } else if (mod->stat == "SP") {
        target = &d.sp_bonus;
      } else if (mod->stat == "SV") {
        target = &d.sv;
      }
      if (target != nullptr) {
        *target = refund ? sub(*target, x) : add(*target, x);
      }
    }
  };
  apply(cfg.ATTR_MODIFIES, cs.attributes, false);
  apply(cfg.DEFECT_MODIFIES, cs.defects, true);

  d.hp = add(d.hp, add(mul(add(b, s), Value(5)), int_value_or(cs.hp_mod)));
  d.ep = add(d.ep, add(mul(add(m, s), Value(5)), int_value_or(cs.ep_mod)));
  // Must come after the "CV" modifiers and before acv_only is added. With an average of 5, a "CV"
  // gain of 1, an "ACV" gain of 2 and no modifiers, d.acv is 6 here, DCV becomes 4 and ACV ends at
  // 8.
  d.dcv = add(d.dcv, add(sub(d.acv, Value(2)), int_value_or(cs.dcv_mod)));
  d.acv = add(d.acv, acv_only);
  // Uses the finished HP, with entries and modifier included, so whatever changes HP moves SV as
  // well: 47 HP give 9 before SV's own gains.
  d.sv = add(d.sv, add(floordiv(d.hp, Value(5)), int_value_or(cs.sv_mod)));
  return d;
}

Value sp_total_effective(const CharacterState& cs, const Derived* derived_cache) {
  const Value base = int_value_or(cs.sp_total);
  // The cached figures must come from the same state of cs, as nothing here checks that the bonus
  // still fits.
  if (derived_cache != nullptr) {
    return add(base, derived_cache->sp_bonus);
  }
  return add(base, derived(cs).sp_bonus);
}

Value cp_spent(const CharacterState& cs) {
  const Config& cfg = *cs.config();
  const CompiledFormula& stat = stat_formula_fn(cfg, cs.stat_formula->get());
  // The three stats are costed one by one, not by their sum, so a formula that is not linear
  // prices 4 + 4 differently from 8. A stat formula without a value throws here.
  auto stat_cost = [&stat](const TextVarPtr& var) { return checked_result(stat(int_value_or(var)), stat); };
  const Value stats = add(add(stat_cost(cs.body), stat_cost(cs.mind)), stat_cost(cs.soul));
  return add_purchases(cfg, stats, cs.attributes, cs.weapons, cs.defects, cs.attr_formula->get());
}

std::int64_t skill_price(const OrderedMap<SkillPrices>& table, const std::string& key,
                         const std::string& setting) {
  if (const SkillPrices* p = table.find(key); p != nullptr) {
    if (const std::int64_t* c = p->costs.find(setting); c != nullptr) {
      return *c;
    }
  }
  return 0;
}

Value skill_cost(const Value& level, std::int64_t price, const Value& modifier) {
  return add(mul(level, Value(price)), modifier);
}

std::int64_t skill_price(const Config& cfg, const std::string& key, bool combat, const std::string& setting) {
  const auto& table = combat ? cfg.COMBAT_SKILLS : cfg.SKILLS;
  // A skill in force never falls back to the removed table, even when the setting has no price for
  // it; it then costs 0.
  if (table.contains(key)) return skill_price(table, key, setting);
  return skill_price(combat ? cfg.REMOVED_COMBAT_SKILLS : cfg.REMOVED_SKILLS, key, setting);
}

KeptSkill kept_skill(const CharacterState& cs, const std::string& key, bool combat) {
  auto text_of = [&cs, &key](const char* member) {
    // Reads one text from the kept document members, where a missing member, a missing key and a
    // value that is not text all give the empty string.
    const auto values = cs.kept_skills.find(member);
    if (values == cs.kept_skills.end()) return std::string();
    const auto value = values->find(key);
    return value == values->end() ? std::string() : doc::as_text(*value).value_or(std::string());
  };
  return {key, int_value_of(text_of(combat ? "combat_levels" : "skill_levels"), true, 0),
          int_value_of(text_of(combat ? "combat_mods" : "skill_mods"), true, 0),
          text_of(combat ? "combat_descs" : "skill_descs")};
}

std::vector<KeptSkill> kept_skills(const CharacterState& cs, bool combat) {
  std::vector<KeptSkill> skills;
  for (const std::string& key : cs.kept_skill_keys(combat)) {
    KeptSkill skill = kept_skill(cs, key, combat);
    // Dropping level 0 here also drops the modifier, as skills_spent does for the skills in the
    // tables.
    if (less(Value(0), skill.level)) skills.push_back(std::move(skill));
  }
  return skills;
}

Value sp_spent(const CharacterState& cs) {
  const Config& cfg = *cs.config();
  const std::string& setting = cs.skill_setting->get();
  Value total = add(skills_spent(cs.skill_levels, cs.skill_mods, cfg, false, setting),
                    skills_spent(cs.combat_levels, cs.combat_mods, cfg, true, setting));
  for (const bool combat : {false, true}) {
    for (const KeptSkill& skill : kept_skills(cs, combat)) {
      // A kept skill the configuration no longer prices still counts its modifier: level 3 at
      // price 0 with a modifier of 2 costs 2 SP.
      total =
          add(total, skill_cost(skill.level, skill_price(cfg, skill.key, combat, setting), skill.modifier));
    }
  }
  return total;
}

}  // namespace rolk
