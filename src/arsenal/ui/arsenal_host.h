#pragma once
// What the weapon library window needs of the main window.
#include <optional>
#include <string>

#include "model/weapon_record.h"

namespace rolk {

class ArsenalHost {
 public:
  virtual ~ArsenalHost() = default;
  // Appends a copy of `weapon` to the character shown and returns that character's name, or
  // returns nothing when no character is shown.
  virtual std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr weapon) = 0;
  // Told after every change of the weapons and after each save or load.
  virtual void arsenal_changed() {}
};

}  // namespace rolk
