#pragma once
// A small configuration built in code, so the model tests depend on no language file, and a
// character that uses most of what a document can hold.
#include <memory>

#include "config/config.h"
#include "model/character_state.h"

namespace rolk::test {

// Attribute formulas "Default" (base_cost * level), "Half" (floating-point) and "Broken"
// (divides by zero); stat formulas "Default" (v * 2) and "Triple"; settings "Modern" and
// "Fantasy"; skills "Driving", "Riding", "Élan"; combat skills "Melee", "Dodge".
std::shared_ptr<Config> fixture_config();
void install_fixture_config();

// A character with non-ASCII texts, every kind of entry and two mecha.
std::shared_ptr<CharacterState> rich_character();

}  // namespace rolk::test
