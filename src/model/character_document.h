#pragma once
// The character document: everything in a CharacterState except its edit history and unsaved
// flag, its mecha included.
#include "model/character_state.h"
#include "model/document.h"

namespace rolk {

// The document of the character's current values, with the rules in force recorded when there
// are house rules or a campaign. Throws DocumentError when a skill level or
// skill adjustment holds no whole number (the user emptied the field).
Json to_dict(const CharacterState& cs);

// Reads a character document into the existing state. The whole document is checked first;
// when any of it does not fit, DocumentError says where and the state is left exactly as it
// was. Otherwise the simple members are written (absent ones from the document defaults), the
// skill maps are merged by key, the entries and mecha are replaced, and the edit history
// is emptied: its steps belong to the character that was there before.
void from_dict(CharacterState& cs, const Json& data);

}  // namespace rolk
