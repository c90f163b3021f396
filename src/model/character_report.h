#pragma once
// Every figure that a view of a character shows, computed once from the state and the
// configuration in force into plain rows: the summary page, the text summary, the PDF sheet,
// the status line, the skills page and the list rows lay these out and compute nothing
// themselves.
//
// A figure that a rule cannot compute (a formula that fails, a sum out of range) keeps the
// rule's error instead of a number, so one broken formula hides only its own figures: a view
// shows "error" in its place, or asks for the number and gets the rule's exception.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formula/value.h"
#include "model/character_state.h"
#include "model/mecha_state.h"
#include "model/rules.h"
#include "model/weapon_record.h"

namespace rolk {

// The outcome of one computation by the rules: its result, or the exception that stopped it.
template <typename T>
class Computed {
 public:
  Computed() : state_(T{}) {}
  explicit Computed(T value) : state_(std::move(value)) {}

  // Runs `compute`; an exception it throws is kept, not passed on.
  template <typename Fn>
  static Computed of(Fn&& compute) {
    try {
      return Computed(compute());
    } catch (const std::exception&) {
      Computed failed;
      failed.state_ = std::current_exception();
      return failed;
    }
  }

  bool ok() const { return std::holds_alternative<T>(state_); }
  // The result; throws again what stopped the computation.
  const T& value() const {
    if (const auto* error = std::get_if<std::exception_ptr>(&state_)) {
      std::rethrow_exception(*error);
    }
    return std::get<T>(state_);
  }
  // The result, or null when the computation failed.
  const T* get() const { return std::get_if<T>(&state_); }
  // The message of what stopped the computation; empty when it succeeded.
  std::string error() const {
    if (const auto* error = std::get_if<std::exception_ptr>(&state_)) {
      try {
        std::rethrow_exception(*error);
      } catch (const std::exception& e) {
        return e.what();
      }
    }
    return {};
  }
  // The number as the one number display writes it, or "error".
  std::string text() const requires std::same_as<T, Value> {
    return ok() ? std::get<T>(state_).text() : std::string("error");
  }

 private:
  std::variant<T, std::exception_ptr> state_;
};

using Figure = Computed<Value>;

// An unnamed weapon is called by its place in its list: "Weapon 3".
std::string weapon_label(const std::string& name, std::size_t position);
// An unnamed mecha likewise: "Mecha 2".
std::string mecha_label(const std::string& name, std::size_t position);

// A bought attribute or a taken defect.
struct EntryLine {
  std::string key;   // English key
  std::string name;  // shown name in the configuration costed under
  std::string desc;
  Value level;
  // What the entry costs (an attribute) or gives back (a defect), its modifier included.
  Figure cost;
};
// Attributes cost by `formula`; defects (`refund`) always by "Default", whatever was chosen.
EntryLine entry_line(const Config& cfg, const LevelledEntry& entry, const std::string& formula, bool refund);
// Only the cost of an entry by `formula`, its modifier included (a list row's figure).
Figure entry_cost(const Config& cfg, const LevelledEntry& entry, const std::string& formula);

struct WeaponLine {
  std::string name;   // as typed, possibly empty
  std::string label;  // the name, or "Weapon N"
  std::string desc;
  Value level;
  bool gear = false;
  Figure cost;
  Figure damage;
  KeyLevels advantages;
  KeyLevels defects;
};
// The weapon at 1-based `position` of its list, costed by `formula`.
WeaponLine weapon_line(const Config& cfg, const WeaponRecord& weapon, std::size_t position,
                       const std::string& formula);
// Cost and damage of a weapon held in another form (the arsenal's).
Figure weapon_cost_figure(const Config& cfg, const WeaponShape& weapon, const Value& level,
                          const Value& modifier, const std::string& formula);
Figure weapon_damage_figure(const Config& cfg, const WeaponShape& weapon, const Value& level);
// A weapon's cost and damage at its own level and modifier (a list row's figures).
Figure weapon_cost_figure(const Config& cfg, const WeaponRecord& weapon, const std::string& formula);
Figure weapon_damage_figure(const Config& cfg, const WeaponRecord& weapon);
// The summed weights of a weapon's advantages and of its defects.
std::pair<Figure, Figure> weapon_weights(const Config& cfg, const KeyLevels& advantages,
                                         const KeyLevels& defects);

struct SkillLine {
  std::string key;
  std::string name;
  std::string desc;
  Value level;
  std::int64_t price = 0;  // SP per level in the setting; 0 when the setting prices it not
  Figure cost;             // level x price + modifier
  // Combat skills: whether the skill counts with ACV (else DCV), and level + that value.
  bool attack = true;
  Figure combat_value;
  // A skill the rules in force lack, kept with its level (CharacterState::kept_skills).
  bool kept = false;
};
// A skill of the character in `setting`, bought or not; `combat` picks the combat skill table.
// A combat skill's value is worked out from `derived` when given (the skills page needs none).
SkillLine skill_line(const CharacterState& cs, const std::string& key, bool combat,
                     const std::string& setting, const Computed<Derived>* derived = nullptr);

// A budget: what is spent of a total.
struct Budget {
  Figure total;
  Figure spent;
  // Spent beyond the total; false while either figure is unknown.
  bool over() const;
  // The total less what is spent; unknown while either figure is.
  Figure remaining() const;
};

// The character's CP: stats, attributes and weapons less defects, against its CP total.
Budget cp_budget(const CharacterState& cs);
// The character's SP in its setting, against its base SP plus what attributes add.
Budget sp_budget(const CharacterState& cs);

// The largest maximum a pool of play is counted against; a larger one, or one a formula could
// not compute, is shown but not tracked.
inline constexpr std::int64_t POOL_LIMIT = 1'000'000'000;

// A pool of play (current HP or EP, a mecha's current HP) against the build's maximum. The
// current value is within [-max, max]; one kept from before a build change lowered the maximum
// reads as the new maximum.
struct PoolLine {
  Figure maximum;
  bool tracked = false;
  std::int64_t max = 0;      // the maximum as a whole number of at least 0
  std::int64_t current = 0;  // max when nothing was taken
  bool full() const { return current == max; }
  std::int64_t taken() const { return max - current; }
};
// The pool whose current value is kept as `stored` (empty: full) against `maximum`.
PoolLine pool_line(const Figure& maximum, const std::string& stored);

// A condition the character is under.
struct ConditionLine {
  std::string key;   // as stored: a listed condition's English key, or the text typed
  std::string name;  // shown name in the language in force
  std::string note;
  std::optional<std::int64_t> rounds;  // rounds left; none when not counted
};

std::vector<ConditionLine> condition_lines(const Conditions& conditions);
// "2 rd left", "rounds over", or nothing for a condition whose rounds are not counted.
std::string rounds_left_text(const ConditionLine& line);

struct MechaReport {
  std::string name;   // as typed
  std::string label;  // the name, or "Mecha N"
  std::string details;
  Budget mp;
  Figure hp;
  PoolLine hp_now;
  std::vector<EntryLine> attributes;
  std::vector<EntryLine> defects;
  std::vector<WeaponLine> weapons;
};
// The mecha at 1-based `position`, costed by its character's attribute formula.
MechaReport mecha_report(const Config& cfg, const MechaState& mecha, std::size_t position,
                         const std::string& attr_formula);
// Only its MP and HP, for the mecha editor's own line.
Budget mp_budget(const Config& cfg, const MechaState& mecha, const std::string& attr_formula);
Figure mecha_hp_figure(const Config& cfg, const MechaState& mecha);

struct StatLine {
  const char* key;  // "Body", "Mind", "Soul"
  Value value;
  // The stat formula's result as it gives it (it may give no value).
  Figure cost;
};
// The three stats, each costed by the character's stat formula.
std::array<StatLine, 3> stat_lines(const CharacterState& cs);
// What the three stats cost together; unknown when a stat's cost is (also when it gave no value).
Figure stat_total(const std::array<StatLine, 3>& stats);
Computed<Derived> derived_figures(const CharacterState& cs);

// An award of the advancement log.
struct AwardLine {
  std::string date;  // "YYYY-MM-DD"
  Value cp;
  Value sp;
  std::string note;
};

struct CharacterReport {
  ConfigPtr config;  // the configuration the figures were costed under; its names name the keys
  std::string name;  // as typed, possibly empty
  std::string stat_formula;
  std::string attr_formula;
  std::string setting;
  std::string details;
  std::string equip_notes;

  std::array<StatLine, 3> stats;
  Computed<Derived> derived;
  Budget cp;
  Value sp_base;
  Budget sp;  // its total includes what attributes add to SP

  std::vector<EntryLine> attributes;
  std::vector<EntryLine> defects;
  std::vector<WeaponLine> weapons;
  std::vector<SkillLine> skills;         // bought ones (level above 0), in the character's order
  std::vector<SkillLine> combat_skills;  // the same
  std::vector<MechaReport> mechas;

  std::vector<AwardLine> awards;  // the advancement log, oldest first
  Value earned_cp{0};             // its sums, already part of the budgets
  Value earned_sp{0};
  std::string portrait;  // the image's bytes, empty for none

  // Play: current HP and EP against the derived ones, and the conditions.
  PoolLine hp_now;
  PoolLine ep_now;
  std::vector<ConditionLine> conditions;
  // Something was taken or a condition holds: the summaries show the state of play.
  bool in_play() const { return !hp_now.full() || !ep_now.full() || !conditions.empty(); }
};

// A key's display name, its house-rule mark and the language code, of the configuration the
// report was costed under (the one in force for a report without one).
std::string name_in(const CharacterReport& report, const std::string& key);
std::string house_mark_in(const CharacterReport& report, const std::string& key);
std::string lang_of(const CharacterReport& report);

// "Earned: N CP, M SP" in the language in force.
std::string earned_text(const Value& cp, const Value& sp);

CharacterReport character_report(const CharacterState& cs);

}  // namespace rolk
