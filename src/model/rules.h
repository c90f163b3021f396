#pragma once
// The game's cost and derived-value rules: pure computations over a character or a mecha and
// the configuration they are costed under (a character's own, CharacterState::config(); the
// owner's for a mecha or a weapon). Nothing is cached; callers recompute whenever they show a
// number.
//
// Numbers held as text (levels, modifiers, stats, budgets) count as 0 unless they are whole
// numbers. Results are numbers of the formula language: whole (of any size) or, as soon as a
// formula returned one, floating-point.
//
// Errors: a formula that fails while being evaluated (or that yields no value, or that the
// configuration lacks) throws FormulaError; a sum that leaves the floating-point range throws
// ArithmeticError. Both are std::runtime_error and carry a message to show in place of a figure.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "formula/value.h"
#include "model/character_state.h"
#include "model/mecha_state.h"
#include "model/weapon_record.h"

namespace rolk {

// The stat formula of `key`; for an unknown key "Default", or the first one without "Default".
// Throws FormulaError when the configuration has no stat formula at all.
const CompiledFormula& stat_formula_fn(const Config& cfg, const std::string& key);

// The attribute formula an entry is costed by: a defect (a refund) always by "Default", whatever
// the character chose; an attribute by `attr_formula`.
const std::string& costing_formula(const std::string& attr_formula, bool refund);

// The cumulative cost of `level` levels at `base_cost` each, by the attribute formula `formula`
// ("Default" when the configuration has no formula of that key). Level 0 or less costs 0.
Value attr_cost(const Config& cfg, const Value& base_cost, const Value& level,
                const std::string& formula = "Default");

// The sum of weight x level over a weapon's advantages (defects); an unknown key weighs 1.
Value weap_adv_weight(const Config& cfg, const KeyLevels& entries);
Value weap_def_weight(const Config& cfg, const KeyLevels& entries);

// What the weapon rules need of a weapon. The arsenal keeps weapons in a form of its own and
// costs them through this view.
struct WeaponShape {
  bool gear = false;
  const KeyLevels& advantages;
  const KeyLevels& defects;
};
WeaponShape shape_of(const WeaponRecord& weap);

// The level of the first "Devastating" advantage ("Ineffective" defect), capped at 3; 0 without.
Value devastating_level(const KeyLevels& advantages);
Value ineffective_level(const KeyLevels& defects);
inline Value devastating_level(const WeaponRecord& weap) { return devastating_level(weap.advantages); }
inline Value ineffective_level(const WeaponRecord& weap) { return ineffective_level(weap.defects); }

// Cost in CP (or MP for a mecha) of a weapon at `level` with `modifier`; gear costs its modifier.
Value weapon_cost(const Config& cfg, const WeaponShape& weap, const Value& level, const Value& modifier,
                  const std::string& attr_formula = "Default");
Value weapon_cost(const Config& cfg, const WeaponRecord& weap, const Value& level, const Value& modifier,
                  const std::string& attr_formula = "Default");
// Damage of a weapon at `level`, at least 0. Whole number.
Value weapon_damage(const Config& cfg, const WeaponShape& weap, const Value& level);
Value weapon_damage(const Config& cfg, const WeaponRecord& weap, const Value& level);

// Hit points of a mecha: 40 plus what its attributes add, less what its defects take.
Value mecha_hp(const Config& cfg, const MechaState& ms);
// MP spent by a mecha; callers pass the owning character's attribute formula.
Value mp_spent(const Config& cfg, const MechaState& ms, const std::string& attr_formula = "Default");

// The derived values of a character. All whole numbers.
struct Derived {
  Value acv, dcv, hp, ep, sv;
  Value body, mind, soul;
  Value sp_bonus;
  // By the keys "ACV", "DCV", "HP", "EP", "SV", "Body", "Mind", "Soul" and "SP_bonus";
  // throws std::out_of_range for any other key.
  const Value& at(std::string_view key) const;
};
Derived derived(const CharacterState& cs);

// The SP budget with the bonus that attributes give; pass a derived() result already computed
// in the same refresh to avoid computing it twice.
Value sp_total_effective(const CharacterState& cs, const Derived* derived_cache = nullptr);
// CP spent on stats, attributes and weapons, less the refund of defects. Mecha are not included.
Value cp_spent(const CharacterState& cs);
// What one level of skill `key` costs in `setting`: 0 for a skill the table lacks or that the
// setting does not price.
std::int64_t skill_price(const OrderedMap<SkillPrices>& table, const std::string& key,
                         const std::string& setting);
// What one level of skill (`combat`: combat skill) `key` costs in `setting` under `cfg`: its price
// in force, else its last price when a house rule removed it, else 0 (a skill these rules never had).
std::int64_t skill_price(const Config& cfg, const std::string& key, bool combat, const std::string& setting);
// A skill's SP: `level` levels at `price` each plus its modifier.
Value skill_cost(const Value& level, std::int64_t price, const Value& modifier);
// A skill the character keeps although the rules in force lack it (see CharacterState::kept_skills).
struct KeptSkill {
  std::string key;
  Value level;
  Value modifier;
  std::string desc;
};
// What the character keeps of skill (`combat`: combat skill) `key`; level 0 when nothing.
KeptSkill kept_skill(const CharacterState& cs, const std::string& key, bool combat);
// The kept skills (combat skills) with a level above 0, in the document's order.
std::vector<KeptSkill> kept_skills(const CharacterState& cs, bool combat);
// SP spent on skills and combat skills in the character's setting, kept skills included at the
// price the rules give them.
Value sp_spent(const CharacterState& cs);

}  // namespace rolk
