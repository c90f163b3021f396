#pragma once
// Play at the table: a character's current HP and EP, a mecha's current HP, and the conditions
// the character is under. The build's figures give the maximums and nothing here changes a cost;
// every command is one named step of the character's history ("Damage 7 HP").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/character_report.h"
#include "model/character_state.h"
#include "model/condition.h"
#include "model/document.h"

namespace rolk {

// What the play panel and the table window show of a character: its part of the report.
struct MechaPool {
  std::string label;  // the name, or "Mecha N"
  PoolLine hp;
};
struct PlayReport {
  std::string name;
  Computed<Derived> derived;
  PoolLine hp;
  PoolLine ep;
  std::vector<ConditionLine> conditions;
  std::vector<MechaPool> mechas;
};
PlayReport play_report(const CharacterState& cs);

// What a pool's field takes: "-7" takes 7, "+3" gives 3, "12" sets the value.
struct PoolEntry {
  enum class Kind : std::uint8_t { Damage, Heal, Set } kind = Kind::Set;
  std::int64_t amount = 0;  // at least 0 for damage and healing
};
std::optional<PoolEntry> parse_pool_entry(std::string_view text);

// Applies `entry` to the pool kept in `current` (the character's current HP or EP, or one of its
// mecha's current HP), as one step named after `pool_name` ("HP"). False when the pool is not
// tracked or nothing changed; nothing is recorded then.
bool apply_to_pool(CharacterState& cs, const TextVarPtr& current, const PoolLine& line,
                   const PoolEntry& entry, const std::string& pool_name);

// Full HP and EP, and the conditions whose rounds ran out are gone. False when all was so.
bool rest(CharacterState& cs);
// A round passes: every counted condition has one round less, down to 0. False when none counts.
bool next_round(CharacterState& cs);

// "" (not counted) or the plain text of a whole number of rounds from 0 up; nothing otherwise.
std::optional<std::string> rounds_text(std::string_view text);
// Adds a condition at the end: `name` as shown (a listed one is kept by its key), `rounds` as
// rounds_text takes it. Throws DocumentError for rounds it refuses or an empty name.
void add_condition(CharacterState& cs, const std::string& name, const std::string& note,
                   const std::string& rounds);
void remove_condition(CharacterState& cs, std::size_t index);

// Whether a step of the history happened in play (a current value, a condition), which views
// show where play is shown rather than on a page of the build.
bool is_play_place(const CharacterState& cs, const StepPlace& place);

// The document members. A current value is a JSON integer; `conditions` an array of
// {"name", "note", "rounds"} with `rounds` null when not counted.
Json conditions_to_json(const Conditions& conditions);
// Throw DocumentError naming the element and member that do not fit.
Conditions read_conditions(const Json& data, const char* member);
// The kept current value of member `member` ("" when absent: full).
std::string read_current(const Json& obj, const char* member, const std::string& where);
// Writes the current value into `obj` when the pool is not full.
void write_current(Json& obj, const char* member, const TextVar& current);

}  // namespace rolk
