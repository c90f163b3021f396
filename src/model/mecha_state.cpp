#include "model/mecha_state.h"

#include "model/character_fields.h"
#include "model/character_state.h"

namespace rolk {

MechaState::MechaState(std::function<void()> notify_cb, std::weak_ptr<CharacterState> char_state)
    : notify(std::move(notify_cb)), char_state_(std::move(char_state)), has_owner_(!char_state_.expired()) {
  // Tagged with `this` so the destructor can take them off variables that widgets may still hold.
  for (const MechaField& f : MECHA_FIELDS) {
    (this->*f.var)->set(f.initial);
    (this->*f.var)->watch([this] { on_change(); }, this);
  }
  current_hp->watch([this] { on_change(); }, this);
}

MechaState::~MechaState() {
  for (const MechaField& f : MECHA_FIELDS) {
    (this->*f.var)->unwatch_owner(this);
  }
  current_hp->unwatch_owner(this);
}

void MechaState::on_change() {
  if (has_owner_) {
    // An owner that is gone gets no report, and neither does its tab through `notify`.
    if (auto owner = char_state_.lock()) {
      owner->on_var();
    }
    return;
  }
  if (notify) {
    notify();
  }
}

}  // namespace rolk
