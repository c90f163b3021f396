#pragma once
// The tables of a configuration that follow from others, recomputed whenever those change.
#include "config/config.h"

namespace rolk {

// Recomputes the formula names, the weapon maps and the mecha lists, after a load or after
// house rules changed the tables they come from.
void derive_tables(Config& cfg);

}  // namespace rolk
