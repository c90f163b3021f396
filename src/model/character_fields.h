#pragma once
// The scalar fields of a character and of a mecha, listed once each: member, document key and
// value. Watches, documents and the edit history go by these tables; the interface captions a
// field, and finds the page that edits it, by its key.
//
// A new scalar field of a character: declare the member in CharacterState, add its line to
// CHARACTER_FIELDS (in document order) and its caption key to the interface's field captions.
#include <array>

#include "common/observable.h"

namespace rolk {

class CharacterState;
class MechaState;

struct CharacterField {
  const char* key;  // the document member
  const TextVarPtr CharacterState::*var;
  const char* initial;  // a new character's value; null: the first setting of the configuration
  const char* absent;   // what a document without the member reads as; null: the same
  // A multi-line text: its box writes on every keystroke, so only a text that differs from the
  // saved one marks the character unsaved.
  bool free_text = false;
};

struct MechaField {
  const char* key;
  const TextVarPtr MechaState::*var;
  const char* initial;  // a new mecha's value, and what a document without the member reads as
};

extern const std::array<CharacterField, 16> CHARACTER_FIELDS;
extern const std::array<MechaField, 3> MECHA_FIELDS;

// The field of `cs` (of `ms`) held in `var`, or null.
const CharacterField* character_field_of(const CharacterState& cs, const ObservableBase& var);
const MechaField* mecha_field_of(const MechaState& ms, const ObservableBase& var);

}  // namespace rolk
