#pragma once
// One weapon of a character or of a mecha, with its chosen advantages and defects.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/observable.h"
#include "formula/value.h"

namespace rolk {

// A chosen weapon advantage or defect: its English key and level. Documents from before levels
// existed hold bare keys; such an entry (like a pair that lacks its level) has no level here and
// counts as level 1 everywhere.
struct KeyLevel {
  std::string key;
  std::optional<Value> level;  // a whole number of any size
  Value level_or_1() const { return level.value_or(Value(1)); }
  bool operator==(const KeyLevel& other) const {
    return key == other.key && level.has_value() == other.level.has_value() &&
           (!level || level->same_as(*other.level));
  }
};

using KeyLevels = std::vector<KeyLevel>;

struct WeaponRecord {
  explicit WeaponRecord(std::string name_ = {}, std::string level_ = "1", std::string modifier_ = "0",
                        bool gear_ = false, std::string desc_ = {})
      : name(make_text(std::move(name_))),
        level(make_text(std::move(level_))),
        modifier(make_text(std::move(modifier_))),
        gear(make_bool(gear_)),
        desc(make_text(std::move(desc_))) {}

  // Widgets bind to these, so they are created once and never replaced.
  const TextVarPtr name;
  const TextVarPtr level;
  const TextVarPtr modifier;
  const BoolVarPtr gear;  // gear is costed and damaged differently
  const TextVarPtr desc;
  KeyLevels advantages;
  KeyLevels defects;
};

using WeaponRecordPtr = std::shared_ptr<WeaponRecord>;
using WeaponRecords = std::vector<WeaponRecordPtr>;

}  // namespace rolk
