/*
 * Carries a weapon's values between its plain fields and its observable variables, and derives
 * cost, damage and a character weapon from them. The calculations and the copy read through the
 * cur_ methods, so they give the same result whether or not the weapon has been shown. Advantages
 * and defects are read straight from the fields.
 */
#include "arsenal/core/arsenal_weapon.h"

#include "formula/typed_value.h"
#include "model/character_report.h"

namespace rolk {

// has_vars() looks at name_var alone, and the cur_ methods then dereference the other pointers on
// its word, so all of them must be made together here.
void ArsenalWeapon::make_vars() {
  if (has_vars()) {
    return;
  }
  name_var = make_text(name);
  level_var = make_text(level);
  mod_var = make_text(modifier);
  desc_var = make_text(desc);
  gear_var = make_bool(gear);
}

// The variables stay in place and remain the current values afterwards. Without them the plain
// fields are already current.
void ArsenalWeapon::store_vars() {
  if (!has_vars()) {
    return;
  }
  name = name_var->get();
  level = level_var->get();
  modifier = mod_var->get();
  gear = gear_var->get();
  desc = desc_var->get();
}

std::string ArsenalWeapon::cur_name() const { return has_vars() ? name_var->get() : name; }
std::string ArsenalWeapon::cur_level() const { return has_vars() ? level_var->get() : level; }
std::string ArsenalWeapon::cur_modifier() const { return has_vars() ? mod_var->get() : modifier; }
bool ArsenalWeapon::cur_gear() const { return has_vars() ? gear_var->get() : gear; }
std::string ArsenalWeapon::cur_desc() const { return has_vars() ? desc_var->get() : desc; }

Value arsenal_cost(const Config& cfg, const ArsenalWeapon& weapon) {
  const WeaponShape shape{weapon.cur_gear(), weapon.advantages, weapon.defects};
  return weapon_cost_figure(cfg, shape, int_value_of(weapon.cur_level(), false),
                            int_value_of(weapon.cur_modifier(), false), "Default")
      .value();
}

// The modifier plays no part: two weapons that differ only in it have the same damage.
Value arsenal_damage(const Config& cfg, const ArsenalWeapon& weapon) {
  const WeaponShape shape{weapon.cur_gear(), weapon.advantages, weapon.defects};
  return weapon_damage_figure(cfg, shape, int_value_of(weapon.cur_level(), false)).value();
}

WeaponRecordPtr to_weapon_record(const ArsenalWeapon& weapon) {
  auto record = std::make_shared<WeaponRecord>(weapon.cur_name(), weapon.cur_level(), weapon.cur_modifier(),
                                               weapon.cur_gear(), weapon.cur_desc());
  record->advantages = weapon.advantages;
  record->defects = weapon.defects;
  return record;
}

// A weapon without variables adds nothing to the history, so make_vars() has to come first for its
// edits to be followed.
void adopt_vars(History& history, const ArsenalWeapon& weapon) {
  if (!weapon.has_vars()) {
    return;
  }
  for (const auto& var : {weapon.name_var, weapon.level_var, weapon.mod_var, weapon.desc_var}) {
    history.adopt(*var);
  }
  history.adopt(*weapon.gear_var);
}

std::string item_name(const ArsenalWeapon& weapon) { return weapon.cur_name(); }

}  // namespace rolk
