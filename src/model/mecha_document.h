#pragma once
// The JSON form of a mecha: the mecha object inside a character document, and the standalone
// document in which a single mecha is saved and imported.
#include <array>
#include <string>

#include "model/document.h"
#include "model/mecha_state.h"

namespace rolk {

// A mecha object as read and checked, before anything is written into a mecha.
struct MechaData {
  std::array<std::string, 3> fields;  // the values of MECHA_FIELDS, in order
  LevelledEntries attributes;
  WeaponRecords weapons;
  LevelledEntries defects;
  std::string current_hp;  // empty: full
};

// Checks a mecha object (`path` names it in messages, "" for a document of its own). The MP
// total comes from `mp_total`, else from `cp_total` (standalone documents written before they
// carried `mp_total`), else "40". Throws DocumentError.
MechaData read_mecha(const Json& value, const std::string& path);
// Writes name, MP total and details (each write reports the change) and replaces the entries.
void apply_mecha(MechaState& ms, MechaData data);

Json to_dict(const MechaState& ms);
// Reads a mecha object or a standalone mecha document into the mecha; all or nothing.
void from_dict(MechaState& ms, const Json& data);

// The document that saving a single mecha writes: a new character's document holding the
// mecha's name, its MP total as `cp_total`, its owner's skill setting and the mecha's entries,
// followed by `mp_total` and `details` so that nothing of the mecha is lost.
Json standalone_mecha_document(const MechaState& ms, const CharacterState& owner);

}  // namespace rolk
