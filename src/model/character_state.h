#pragma once
// The character being edited in one tab: observable variables that the editor widgets bind to,
// sequences of bought entries, the character's mecha, its unsaved flag and its edit history.
// The rules that cost it are in rules.h, its document form in character_document.h.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/observable.h"
#include "common/ordered_map.h"
#include "config/config.h"
#include "model/award.h"
#include "model/condition.h"
#include "model/history.h"
#include "model/levelled_entry.h"
#include "model/mecha_state.h"
#include "model/weapon_record.h"

namespace rolk {

class CharacterState : public std::enable_shared_from_this<CharacterState> {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // Characters live behind shared_ptr so their mecha can refer back to them weakly.
  // `cfg` is the configuration the character is costed under; its skill keys become the
  // character's skill variables.
  static std::shared_ptr<CharacterState> create(ConfigPtr cfg, std::function<void()> notify_cb);
  CharacterState(Passkey, ConfigPtr cfg, std::function<void()> notify_cb);
  ~CharacterState();
  CharacterState(const CharacterState&) = delete;
  CharacterState& operator=(const CharacterState&) = delete;

  // The configuration the rules and the report cost this character under. A language switch or
  // new house rules put another in place; the skill key sets stay those it was created with.
  const ConfigPtr& config() const { return config_; }
  void set_config(ConfigPtr cfg);

  // Called after every change. A load or a language switch puts a no-op here while it refills
  // the state and restores the tab's refresh afterwards.
  std::function<void()> notify;

  // Widgets bind to the variables, so they are created once and never replaced. Their values
  // for a new character, their document keys and their pages are in CHARACTER_FIELDS.
  const TextVarPtr char_name = make_text();
  const TextVarPtr attr_formula = make_text();
  const TextVarPtr cp_total = make_text();
  const TextVarPtr stat_formula = make_text();
  const TextVarPtr body = make_text();
  const TextVarPtr mind = make_text();
  const TextVarPtr soul = make_text();
  const TextVarPtr hp_mod = make_text();
  const TextVarPtr ep_mod = make_text();
  const TextVarPtr acv_mod = make_text();
  const TextVarPtr dcv_mod = make_text();
  const TextVarPtr sv_mod = make_text();
  const TextVarPtr char_details = make_text();
  const TextVarPtr equip_notes = make_text();
  LevelledEntries attributes;
  WeaponRecords weapons;
  LevelledEntries defects;
  std::vector<MechaStatePtr> mechas;
  const TextVarPtr sp_total = make_text();
  const TextVarPtr skill_setting = make_text();
  // One variable per skill key of the configuration in force when the character was created,
  // in its order; a later language switch does not change the key sets.
  const OrderedMap<IntVarPtr> skill_levels;
  const OrderedMap<TextVarPtr> skill_descs;
  const OrderedMap<IntVarPtr> skill_mods;
  const OrderedMap<IntVarPtr> combat_levels;
  const OrderedMap<TextVarPtr> combat_descs;
  const OrderedMap<IntVarPtr> combat_mods;
  // Skill values of keys the configuration lacks (a skill of another group's house rules, or one
  // a house rule removed), by document member ("skill_levels", ...) and key, as the document
  // holds them: shown, costed as the rules allow and saved again unchanged. An object of objects.
  nlohmann::ordered_json kept_skills = nlohmann::ordered_json::object();
  // The keys of the kept skill (`combat`: combat skill) levels, in the document's order.
  std::vector<std::string> kept_skill_keys(bool combat) const;
  // The level of kept skill `key` as a variable to edit, made on first use from the value kept:
  // its writes go back into kept_skills and into the history like any edit. Null when no level
  // of that key is kept. New rules keep it (the history may hold its writes); reset_history()
  // drops it, as kept_skills is then read anew.
  IntVarPtr kept_level(const std::string& key, bool combat);
  // Points awarded between sessions; the budgets above already include them.
  Awards advancement;
  // The rules the character's file says it was saved under; none for a file that records none.
  std::optional<RulesOrigin> recorded_rules;
  // The bytes of a PNG or JPEG image, empty for none (model/portrait.h).
  const TextVarPtr portrait = make_text();
  // Play at the table (model/play.h), outside every cost: current HP and EP as whole numbers,
  // empty for full, and the conditions the character is under.
  const TextVarPtr current_hp = make_text();
  const TextVarPtr current_ep = make_text();
  Conditions conditions;

  // The change report: marks the character unsaved, then notifies. List editors call it after
  // they add, delete, move or change entries.
  void on_var();
  // Clears the unsaved flag and takes the current free texts (details, notes) as the saved ones.
  void mark_clean();
  bool unsaved() const { return unsaved_; }

  // A new mecha owned by this character, with the current notification. Not yet in `mechas`.
  MechaStatePtr new_mecha();

  // Every change made to the character through the program. Its variables are attached from
  // the start; list changes go through it (list_ptr() names the character's own lists).
  const std::shared_ptr<History> history = History::create();
  // Undoes (redoes) the newest step: false when there was none. The unsaved flag follows the
  // saved mark. Notifies nobody: the caller shows the lists again, then notifies.
  bool undo();
  bool redo();
  // Forgets every step and attaches the variables of every entry, weapon and mecha now held
  // (after a load or a language switch refilled the state).
  void reset_history();

 private:
  std::vector<ObservableBase*> watched_vars() const;
  void drop_kept_levels();

  ConfigPtr config_;
  bool unsaved_ = false;
  // The free-text fields with the text last saved of each.
  std::vector<std::pair<const TextVar*, std::string>> saved_texts_;
  // kept_level()'s variables by combat flag and key.
  std::map<std::pair<bool, std::string>, IntVarPtr> kept_levels_;
};

using CharacterStatePtr = std::shared_ptr<CharacterState>;

}  // namespace rolk
