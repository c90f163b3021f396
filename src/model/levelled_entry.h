#pragma once
// One bought attribute or taken defect, of a character or of a mecha.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/observable.h"
#include "formula/value.h"

namespace rolk {

struct LevelledEntry {
  explicit LevelledEntry(std::string name_, Value base_cost_ = 0, std::string level_ = "1",
                         std::string desc_ = {}, std::string modifier_ = "0")
      : name(std::move(name_)),
        base_cost(std::move(base_cost_)),
        level(make_text(std::move(level_))),
        desc(make_text(std::move(desc_))),
        modifier(make_text(std::move(modifier_))) {}

  std::string name;     // English key of the attribute or defect
  Value base_cost = 0;  // whole cost per level, of any size; the list editor may change it later
  // Widgets bind to these, so they are created once and never replaced.
  const TextVarPtr level;
  const TextVarPtr desc;
  const TextVarPtr modifier;  // added to the computed cost
};

using LevelledEntryPtr = std::shared_ptr<LevelledEntry>;
using LevelledEntries = std::vector<LevelledEntryPtr>;

}  // namespace rolk
