#pragma once
// One vehicle of a character, built from its own Mecha Points.
#include <functional>
#include <memory>

#include "common/observable.h"
#include "model/levelled_entry.h"
#include "model/weapon_record.h"

namespace rolk {

class CharacterState;

class MechaState {
 public:
  // A mecha with an owner reports changes of its name, MP total and details to that character;
  // `notify_cb` serves only a mecha without one. The owner is held weakly: the character owns
  // its mecha, and a mecha that outlives its character (a widget still holding it) must not
  // reach back into it.
  explicit MechaState(std::function<void()> notify_cb, std::weak_ptr<CharacterState> char_state = {});
  ~MechaState();
  MechaState(const MechaState&) = delete;
  MechaState& operator=(const MechaState&) = delete;

  // The owning character while it lives; null for a mecha without owner or after the owner died.
  std::shared_ptr<CharacterState> char_state() const { return char_state_.lock(); }
  bool has_owner() const { return has_owner_; }

  std::function<void()> notify;

  // Widgets bind to these, so they are created once and never replaced. Their values for a new
  // mecha and their document keys are in MECHA_FIELDS.
  const TextVarPtr name = make_text();
  const TextVarPtr mp_total = make_text();
  const TextVarPtr details = make_text();
  LevelledEntries attributes;  // ordinary and mecha-only
  WeaponRecords weapons;
  LevelledEntries defects;  // ordinary and mecha-only
  // Hit points left in play (model/play.h): a whole number, empty for full.
  const TextVarPtr current_hp = make_text();

 private:
  void on_change();

  std::weak_ptr<CharacterState> char_state_;
  bool has_owner_ = false;
};

using MechaStatePtr = std::shared_ptr<MechaState>;

}  // namespace rolk
