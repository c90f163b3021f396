#include "model/character_state.h"

#include <algorithm>
#include <stdexcept>

#include "config/config.h"

namespace rolk {
namespace {

template <typename Var, typename Prices>
OrderedMap<std::shared_ptr<Var>> skill_map(const OrderedMap<Prices>& skills, const std::string& initial) {
  OrderedMap<std::shared_ptr<Var>> map;
  for (const auto& [key, prices] : skills) {
    map.set(key, std::make_shared<Var>(initial));
  }
  return map;
}

std::string first_setting() {
  const auto cfg = config();
  return cfg->SETTINGS.empty() ? std::string() : cfg->SETTINGS.front();
}

}  // namespace

std::shared_ptr<CharacterState> CharacterState::create(std::function<void()> notify_cb) {
  return std::make_shared<CharacterState>(Passkey{}, std::move(notify_cb));
}

CharacterState::CharacterState(Passkey, std::function<void()> notify_cb)
    : notify(std::move(notify_cb)),
      skill_setting(make_text(first_setting())),
      skill_levels(skill_map<IntVar>(config()->SKILLS, "0")),
      skill_descs(skill_map<TextVar>(config()->SKILLS, "")),
      skill_mods(skill_map<IntVar>(config()->SKILLS, "0")),
      combat_levels(skill_map<IntVar>(config()->COMBAT_SKILLS, "0")),
      combat_descs(skill_map<TextVar>(config()->COMBAT_SKILLS, "")),
      combat_mods(skill_map<IntVar>(config()->COMBAT_SKILLS, "0")) {
  // Every watch is tagged with `this`: the variables may outlive the state inside widgets, and
  // the destructor takes the watches off again.
  for (ObservableBase* var : watched_vars()) {
    var->watch([this] { on_var(); }, this);
  }
  char_details->watch([this] { on_char_details_change(); }, this);
  equip_notes->watch([this] { on_equip_notes_change(); }, this);
}

CharacterState::~CharacterState() {
  for (ObservableBase* var : watched_vars()) {
    var->unwatch_owner(this);
  }
  char_details->unwatch_owner(this);
  equip_notes->unwatch_owner(this);
}

std::vector<ObservableBase*> CharacterState::watched_vars() const {
  std::vector<ObservableBase*> vars = {
      char_name.get(), cp_total.get(), stat_formula.get(), attr_formula.get(), body.get(),
      mind.get(),      soul.get(),     hp_mod.get(),       ep_mod.get(),       acv_mod.get(),
      dcv_mod.get(),   sv_mod.get(),   sp_total.get(),     skill_setting.get()};
  auto add = [&vars](const auto& map) {
    for (const auto& [key, var] : map) {
      vars.push_back(var.get());
    }
  };
  add(skill_levels);
  add(skill_descs);
  add(skill_mods);
  add(combat_levels);
  add(combat_descs);
  add(combat_mods);
  return vars;
}

void CharacterState::on_var() {
  unsaved_ = true;
  if (notify) {
    notify();
  }
}

// Details and notes are multi-line texts whose box writes on every keystroke; only a text that
// differs from the saved one counts as a change.
void CharacterState::on_char_details_change() {
  if (char_details->get() != last_char_details_saved_) {
    on_var();
  }
}

void CharacterState::on_equip_notes_change() {
  if (equip_notes->get() != last_equip_notes_saved_) {
    on_var();
  }
}

void CharacterState::mark_clean() {
  unsaved_ = false;
  last_char_details_saved_ = char_details->get();
  last_equip_notes_saved_ = equip_notes->get();
  if (notify) {
    notify();
  }
}

MechaStatePtr CharacterState::new_mecha() { return std::make_shared<MechaState>(notify, weak_from_this()); }

void CharacterState::push_undo(const ListRef& list, std::size_t index, UndoItem item) {
  undo_stack_.push({list, index, std::move(item)});
}

namespace {

template <typename Ptr>
void insert_at(std::vector<Ptr>& seq, std::size_t index, const UndoItem& item) {
  const auto pos = seq.begin() + static_cast<std::ptrdiff_t>(std::min(index, seq.size()));
  seq.insert(pos, std::get<Ptr>(item));
}

}  // namespace

bool CharacterState::pop_undo() {
  while (auto entry = undo_stack_.pop()) {
    LevelledEntries* attrs = &attributes;
    WeaponRecords* weaps = &weapons;
    LevelledEntries* defs = &defects;
    if (entry->list.in_mecha) {
      // A row of a mecha that has been deleted, or that a load replaced, has nowhere to go.
      const auto mecha = entry->list.mecha.lock();
      if (!mecha || std::find(mechas.begin(), mechas.end(), mecha) == mechas.end()) {
        continue;
      }
      attrs = &mecha->attributes;
      weaps = &mecha->weapons;
      defs = &mecha->defects;
    }
    switch (entry->list.kind) {
      case ListKind::Attributes:
        insert_at(*attrs, entry->index, entry->item);
        break;
      case ListKind::Weapons:
        insert_at(*weaps, entry->index, entry->item);
        break;
      case ListKind::Defects:
        insert_at(*defs, entry->index, entry->item);
        break;
    }
    return true;
  }
  return false;
}

}  // namespace rolk
