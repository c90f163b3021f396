#pragma once
// What a house-rule file does to a configuration, said before it is installed: the keys of the
// entries, formulas and settings it adds, changes and removes.
#include <toml++/toml.h>

#include <string>
#include <vector>

#include "config/config.h"

namespace rolk {

struct HouseRuleSummary {
  std::vector<std::string> added;
  std::vector<std::string> changed;
  std::vector<std::string> removed;
};

// The summary of the parsed house-rule file `doc` over `cfg` (which it is not applied to). An
// entry without a key is left out: applying the file names that fault.
HouseRuleSummary summarize_house_rule(const Config& cfg, const toml::table& doc);

}  // namespace rolk
