/*
 * Builds a character's variables from the configuration, watches them so that edits raise the
 * unsaved flag and run `notify`, and attaches them to the edit history. The constructor works in a
 * fixed order: initial values, then watches, then history. on_var() can only raise the flag, while
 * undo() and redo() derive it from the history's saved mark. Watches are tagged with `this`, and
 * the destructor walks the same lists as the constructor to take them off.
 */
#include "model/character_state.h"

#include <algorithm>
#include <stdexcept>

#include "config/config.h"
#include "model/character_fields.h"
#include "model/document.h"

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

std::string first_setting(const Config& cfg) {
  return cfg.SETTINGS.empty() ? std::string() : cfg.SETTINGS.front();
}

}  // namespace

std::shared_ptr<CharacterState> CharacterState::create(ConfigPtr cfg, std::function<void()> notify_cb) {
  return std::make_shared<CharacterState>(Passkey{}, std::move(cfg), std::move(notify_cb));
}

// Members are initialised in the order the class declares them, whatever this list says. config_
// must stay declared after the skill maps, because it moves from the `cfg` that they read.
CharacterState::CharacterState(Passkey, ConfigPtr cfg, std::function<void()> notify_cb)
    : notify(std::move(notify_cb)),
      skill_levels(skill_map<IntVar>(cfg->SKILLS, "0")),
      skill_descs(skill_map<TextVar>(cfg->SKILLS, "")),
      skill_mods(skill_map<IntVar>(cfg->SKILLS, "0")),
      combat_levels(skill_map<IntVar>(cfg->COMBAT_SKILLS, "0")),
      combat_descs(skill_map<TextVar>(cfg->COMBAT_SKILLS, "")),
      combat_mods(skill_map<IntVar>(cfg->COMBAT_SKILLS, "0")),
      config_(std::move(cfg)) {
  // The values go in before any watch exists, so filling a new character neither marks it unsaved
  // nor notifies. A null `initial` stands for the configuration's first setting.
  for (const CharacterField& f : CHARACTER_FIELDS) {
    (this->*f.var)->set(f.initial != nullptr ? std::string(f.initial) : first_setting(*config_));
  }
  // Every watch is tagged with `this`: the variables may outlive the state inside widgets, and
  // the destructor takes the watches off again.
  for (const CharacterField& f : CHARACTER_FIELDS) {
    const TextVar* var = (this->*f.var).get();
    if (f.free_text) {
      // The watch captures an index rather than a reference, since later additions to saved_texts_
      // may move its elements.
      const std::size_t slot = saved_texts_.size();
      saved_texts_.emplace_back(var, var->get());
      // Only a text that differs from the saved one counts as a change.
      (this->*f.var)
          ->watch(
              [this, slot] {
                if (saved_texts_[slot].first->get() != saved_texts_[slot].second) {
                  on_var();
                }
              },
              this);
    }
  }
  for (ObservableBase* var : watched_vars()) {
    var->watch([this] { on_var(); }, this);
  }
  for (const CharacterField& f : CHARACTER_FIELDS) {
    history->adopt(*(this->*f.var));
  }
  // watched_vars() also lists fields attached by the loop above; the null test leaves those out,
  // so none is adopted twice.
  for (ObservableBase* var : watched_vars()) {
    if (character_field_of(*this, *var) == nullptr) {
      history->adopt(*var);
    }
  }
}

void CharacterState::set_config(ConfigPtr cfg) {
  if (cfg != nullptr) config_ = std::move(cfg);
}

CharacterState::~CharacterState() {
  // The history is held by shared_ptr and can outlive this object.
  history->name_field = nullptr;
  // This pass also reaches the free texts, which watched_vars() leaves out.
  for (const CharacterField& f : CHARACTER_FIELDS) {
    (this->*f.var)->unwatch_owner(this);
  }
  for (ObservableBase* var : watched_vars()) {
    var->unwatch_owner(this);
  }
  drop_kept_levels();
}

namespace {

const char* kept_levels_member(bool combat) { return combat ? "combat_levels" : "skill_levels"; }

}  // namespace

std::vector<std::string> CharacterState::kept_skill_keys(bool combat) const {
  std::vector<std::string> keys;
  const auto levels = kept_skills.find(kept_levels_member(combat));
  if (levels == kept_skills.end()) return keys;
  for (const auto& [key, value] : levels->items()) keys.push_back(key);
  return keys;
}

// A second call for the same flag and key returns the same variable, so its users see each other's
// writes.
IntVarPtr CharacterState::kept_level(const std::string& key, bool combat) {
  if (const auto it = kept_levels_.find({combat, key}); it != kept_levels_.end()) return it->second;
  const char* member = kept_levels_member(combat);
  const auto levels = kept_skills.find(member);
  if (levels == kept_skills.end()) return nullptr;
  const auto value = levels->find(key);
  if (value == levels->end()) return nullptr;
  // A kept value that is neither text nor number, such as true, starts as "0". The watch below
  // holds a plain pointer, as a shared one would make the variable keep itself alive.
  auto var = make_int(doc::as_text(*value).value_or("0"));
  // The document holds a whole number as a number, anything else as the text typed.
  var->watch(
      [this, member, key, raw = var.get()] {
        if (const auto small = raw->int_value()) {
          kept_skills[member][key] = *small;
        } else {
          kept_skills[member][key] = raw->get();
        }
        on_var();
      },
      this);
  history->adopt(*var);
  kept_levels_.emplace(std::pair{combat, key}, var);
  return var;
}

void CharacterState::drop_kept_levels() {
  // Others may still hold these variables, and their watches write into kept_skills through
  // `this`, so the watches must go before the map is cleared.
  for (const auto& [which, var] : kept_levels_) var->unwatch_owner(this);
  kept_levels_.clear();
}

// The variables whose every write is an edit: the fields but the free texts, and the skills.
std::vector<ObservableBase*> CharacterState::watched_vars() const {
  std::vector<ObservableBase*> vars;
  for (const CharacterField& f : CHARACTER_FIELDS) {
    if (!f.free_text) {
      vars.push_back((this->*f.var).get());
    }
  }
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
  // A variable outside CHARACTER_FIELDS and the skill maps is reported and recorded only if it is
  // pushed here.
  vars.push_back(portrait.get());
  vars.push_back(current_hp.get());
  vars.push_back(current_ep.get());
  return vars;
}

void CharacterState::on_var() {
  unsaved_ = true;
  if (notify) {
    notify();
  }
}

void CharacterState::mark_clean() {
  unsaved_ = false;
  // The free-text watches compare against these copies from now on. Typing a text back to its
  // saved form reports nothing, but does not lower a flag already raised.
  for (auto& [var, saved] : saved_texts_) {
    saved = var->get();
  }
  history->mark_saved();
  if (notify) {
    notify();
  }
}

MechaStatePtr CharacterState::new_mecha() { return std::make_shared<MechaState>(notify, weak_from_this()); }

bool CharacterState::undo() {
  if (!history->undo()) {
    return false;
  }
  // Assigned after the step, so it overrides whatever the watches did to the flag meanwhile:
  // undoing back to the saved mark leaves the character clean.
  unsaved_ = !history->at_saved();
  return true;
}

bool CharacterState::redo() {
  if (!history->redo()) {
    return false;
  }
  unsaved_ = !history->at_saved();
  return true;
}

void CharacterState::reset_history() {
  // Steps may refer to the kept-level variables, so they are forgotten before those are dropped.
  // The character's own variables stay attached from construction; only those of the list items
  // need adopting again.
  history->clear();
  drop_kept_levels();
  for (const auto& seq : {&attributes, &defects}) {
    for (const LevelledEntryPtr& e : *seq) {
      adopt_vars(*history, *e);
    }
  }
  for (const WeaponRecordPtr& w : weapons) {
    adopt_vars(*history, *w);
  }
  for (const MechaStatePtr& m : mechas) {
    adopt_vars(*history, *m);
  }
  for (const AwardPtr& a : advancement) {
    adopt_vars(*history, *a);
  }
  for (const ConditionPtr& c : conditions) {
    adopt_vars(*history, *c);
  }
}

}  // namespace rolk
