#pragma once
// The house rules the program costs its characters under: the house-rule files of its
// configuration folder. A campaign with rules of its own builds its configuration from the same
// language with other files.
#include "config/house_rules.h"

namespace rolk {

HouseRuleFiles program_house_rules();

}  // namespace rolk
