#pragma once
// One weapon of the arsenal: plain fields as read from a file, and the observable variables that
// the window's row binds to once the weapon has been shown. While the variables exist they hold
// the current values; the window copies them back into the plain fields on every write.
#include <memory>
#include <string>
#include <vector>

#include "common/observable.h"
#include "config/config.h"
#include "formula/value.h"
#include "model/history.h"
#include "model/weapon_record.h"

namespace rolk {

struct ArsenalWeapon {
  std::string name;
  std::string level = "1";
  std::string modifier = "0";
  bool gear = false;
  std::string desc;
  KeyLevels advantages;
  KeyLevels defects;

  // Null until the weapon is first shown in a row; then created together and never replaced.
  TextVarPtr name_var;
  TextVarPtr level_var;
  TextVarPtr mod_var;
  TextVarPtr desc_var;
  BoolVarPtr gear_var;

  bool has_vars() const { return name_var != nullptr; }
  // Creates the bound variables from the plain fields (once; later calls keep the existing ones).
  void make_vars();
  // Copies the bound values into the plain fields.
  void store_vars();

  // The current values: the bound variables when they exist, otherwise the plain fields.
  std::string cur_name() const;
  std::string cur_level() const;
  std::string cur_modifier() const;
  bool cur_gear() const;
  std::string cur_desc() const;
};

using ArsenalWeaponPtr = std::shared_ptr<ArsenalWeapon>;
using ArsenalWeapons = std::vector<ArsenalWeaponPtr>;

// Cost of the weapon at its current level and modifier, always by the "Default" attribute
// formula (the arsenal belongs to no character) under `cfg`. A level or modifier that is not a whole number
// counts as 0. Throws as weapon_cost() does when a formula fails.
Value arsenal_cost(const Config& cfg, const ArsenalWeapon& weapon);
// Damage at the current level, at least 0.
Value arsenal_damage(const Config& cfg, const ArsenalWeapon& weapon);

// What the edit history needs of an arsenal weapon: its variables (those made so far) and its
// name.
void adopt_vars(History& history, const ArsenalWeapon& weapon);
std::string item_name(const ArsenalWeapon& weapon);

// An independent character weapon with the current values: nothing is shared with the entry.
WeaponRecordPtr to_weapon_record(const ArsenalWeapon& weapon);

}  // namespace rolk
