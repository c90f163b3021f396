#include "model/character_fields.h"

#include "model/character_state.h"
#include "model/mecha_state.h"

namespace rolk {

// In document order. An old or hand-made document predates the new-character values, hence the
// different budgets and stats for an absent member.
const std::array<CharacterField, 16> CHARACTER_FIELDS = {{
    {"name", &CharacterState::char_name, "New Character", "New Character"},
    {"cp_total", &CharacterState::cp_total, "20", "30"},
    {"stat_formula", &CharacterState::stat_formula, "Default", "Default"},
    {"attr_formula", &CharacterState::attr_formula, "Default", "Default"},
    {"body", &CharacterState::body, "1", "4"},
    {"mind", &CharacterState::mind, "1", "4"},
    {"soul", &CharacterState::soul, "1", "4"},
    {"hp_mod", &CharacterState::hp_mod, "0", "0"},
    {"ep_mod", &CharacterState::ep_mod, "0", "0"},
    {"acv_mod", &CharacterState::acv_mod, "0", "0"},
    {"dcv_mod", &CharacterState::dcv_mod, "0", "0"},
    {"sv_mod", &CharacterState::sv_mod, "0", "0"},
    {"sp_total", &CharacterState::sp_total, "20", "30"},
    {"char_details", &CharacterState::char_details, "", "", true},
    {"equip_notes", &CharacterState::equip_notes, "", "", true},
    {"skill_setting", &CharacterState::skill_setting, nullptr, nullptr},
}};

// The row count is part of the type here and in the header. An extra row does not compile, but a
// missing one leaves a zeroed row whose null member pointer the loops would follow.
const std::array<MechaField, 3> MECHA_FIELDS = {{
    {"name", &MechaState::name, "New Mecha"},
    {"mp_total", &MechaState::mp_total, "40"},
    {"details", &MechaState::details, ""},
}};

const CharacterField* character_field_of(const CharacterState& cs, const ObservableBase& var) {
  for (const CharacterField& f : CHARACTER_FIELDS) {
    // Identity decides, not the text: body and mind both start at "4" and are still told apart.
    if ((cs.*f.var).get() == &var) {
      return &f;
    }
  }
  // Null is an ordinary answer: skill variables and the portrait have no row, and the
  // CharacterState constructor relies on that.
  return nullptr;
}

const MechaField* mecha_field_of(const MechaState& ms, const ObservableBase& var) {
  for (const MechaField& f : MECHA_FIELDS) {
    if ((ms.*f.var).get() == &var) {
      return &f;
    }
  }
  return nullptr;
}

}  // namespace rolk
