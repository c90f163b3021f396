#pragma once
// How the rules a character was saved under differ from those it is costed under now: house-rule
// files missing, changed or added, entries that cost or do something else, and what the character
// spends under each. Plain differences, for the character's tab to say in a player's words.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "model/character_report.h"
#include "model/character_state.h"

namespace rolk {

// An attribute or defect (of the character or of a mecha) whose cost per level the rules in force
// give otherwise.
struct PriceChange {
  LevelledEntryPtr entry;
  std::string key;
  std::string name;  // shown name under the rules in force
  Value saved;       // the cost per level the character holds
  // The cost per level the rules in force give for the same choice; none when the entry's costs
  // no longer list the saved one and nothing says which of theirs it became.
  std::optional<std::int64_t> current;
};

// An entry that does something else now: what it modifies, a weapon entry's weight, a skill's
// price per level in the character's setting. Figures as texts: "+2 SV" (empty for no effect), a
// weight "2", a price "3".
struct EffectChange {
  enum class Kind { Modifies, Weight, SkillPrice };
  Kind kind = Kind::Modifies;
  std::string key;
  std::string name;
  std::string saved;
  std::string current;
};

struct RulesDifferences {
  // The campaign the file names when it is not the one in force (by id); empty otherwise.
  std::string other_campaign;
  std::vector<std::string> missing_files;  // recorded house-rule files the rules in force lack
  std::vector<std::string> changed_files;  // in both, with another text
  std::vector<std::string> added_files;    // in force, not recorded
  bool language_changed = false;           // the same language with other rules (a new release)
  std::vector<PriceChange> prices;
  std::vector<EffectChange> effects;
  // The budgets under the saved rules, and under those in force once the current prices are taken.
  Budget cp_saved, cp_current;
  Budget sp_saved, sp_current;

  bool files_differ() const {
    return !other_campaign.empty() || !missing_files.empty() || !changed_files.empty() ||
           !added_files.empty();
  }
  bool figures_differ() const { return !prices.empty() || !effects.empty(); }
  bool empty() const { return !files_differ() && !language_changed && !figures_differ(); }
};

// Compares what `cs` records (`cs.recorded_rules`, none for a file saved without house rules) with
// the rules it is costed under (`cs.config()`). `saved` is the configuration the file was saved
// under, built by the caller from the language in force and the recorded house-rule texts.
RulesDifferences compare_rules(const CharacterState& cs, const ConfigPtr& saved);

// Gives each entry of `changes` that has a current price that price, as one step of the
// character's history. False when none had one.
bool use_current_prices(CharacterState& cs, const std::vector<PriceChange>& changes);

}  // namespace rolk
