#pragma once
// What a character's variable is called in the language in force: the step labels of the edit
// history ("change 'Level of Tough'") name fields by it.
#include <string>

#include "common/observable.h"
#include "model/character_state.h"

namespace rolk {

// The caption of a scalar field of a character or a mecha by its document key, without the
// colon of its label ("Character Name"); empty for an unknown key.
std::string character_field_caption(const std::string& key);
// The key of the tab page that edits the character field of document key `key`.
const char* character_field_page(const std::string& key);
std::string mecha_field_caption(const std::string& key);

// The name of a variable of `cs`; empty when it holds no such variable.
std::string field_name(const CharacterState& cs, const ObservableBase& var);

}  // namespace rolk
