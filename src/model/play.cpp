/*
 * Runs play at the table on top of a character's state: reads typed pool entries, changes current
 * HP and EP, counts conditions down and moves both to and from JSON. Each command first works out
 * whether anything would change or is invalid, and only then opens a history step through
 * named_step, so a refused or idle command records nothing. Current values and rounds are kept as
 * text, where empty means a full pool or an uncounted condition. The readers and writers at the
 * end keep that convention by leaving the member out or writing null.
 */
#include "model/play.h"

#include <algorithm>

#include "common/int_or.h"
#include "config/config.h"
#include "config/placeholders.h"
#include "model/history.h"

namespace rolk {
namespace {

// One step of the history named `name` around `change`, however it ends.
template <typename Fn>
void named_step(CharacterState& cs, const std::string& name, Fn&& change) {
  // Closes any running merge first, so that earlier typing and this step are not joined into one.
  cs.history->break_merge();
  cs.history->begin(name);
  try {
    change();
  } catch (...) {
    // begin and end must stay paired even when the change throws, or later edits would land in a
    // step that was never closed. The exception goes on to the caller and on_var is not reached.
    cs.history->end();
    throw;
  }
  cs.history->end();
  cs.on_var();
}

// Compares text, not numbers, so rounds must be stored in plain form; rounds_text and
// read_conditions ensure this by printing the parsed number. An empty text is not counted and so
// has not run out.
bool ran_out(const Condition& c) { return c.rounds->get() == "0"; }

}  // namespace

PlayReport play_report(const CharacterState& cs) {
  PlayReport r;
  r.name = cs.char_name->get();
  // Must be set before the two pools, whose figures read it instead of deriving everything again.
  r.derived = derived_figures(cs);
  r.hp = pool_line(Figure::of([&] { return r.derived.value().hp; }), cs.current_hp->get());
  r.ep = pool_line(Figure::of([&] { return r.derived.value().ep; }), cs.current_ep->get());
  r.conditions = condition_lines(cs.conditions);
  r.mechas.reserve(cs.mechas.size());
  for (std::size_t i = 0; i < cs.mechas.size(); ++i) {
    const MechaState& m = *cs.mechas[i];
    r.mechas.push_back({mecha_label(m.name->get(), i + 1),
                        pool_line(mecha_hp_figure(*cs.config(), m), m.current_hp->get())});
  }
  return r;
}

std::optional<PoolEntry> parse_pool_entry(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  // The minus sign the buttons show (U+2212) takes damage like the hyphen.
  constexpr std::string_view MINUS = "\u2212";
  // Gives the length in bytes of a leading sign: 1 for "-" or "+", 3 for U+2212 in UTF-8, 0 for
  // none.
  const auto sign = [&]() -> std::size_t {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      return 1;
    }
    return text.starts_with(MINUS) ? MINUS.size() : 0;
  };
  PoolEntry entry;
  if (const std::size_t n = sign(); n > 0) {
    entry.kind = text.front() == '+' ? PoolEntry::Kind::Heal : PoolEntry::Kind::Damage;
    text.remove_prefix(n);
    // A second sign is refused here, so "--5" or "+-3" does not reach the number parser, which
    // could read the inner sign as part of the number. "-7" gives Damage 7, "+3" Heal 3 and "12"
    // Set 12.
    if (sign() > 0) {
      return std::nullopt;
    }
  }
  const auto amount = parse_int_text(text);
  if (!amount || (entry.kind != PoolEntry::Kind::Set && *amount < 0)) {
    return std::nullopt;
  }
  // Anything beyond a pool's whole range does the same as the range's end.
  entry.amount = std::min(*amount, 2 * POOL_LIMIT);
  return entry;
}

// `line` must be the current reading of the same pool as `current`: the new value is computed from
// line.current, while the comparison and the write use the variable. The step goes into the
// history of `cs` even when the pool belongs to a mecha.
bool apply_to_pool(CharacterState& cs, const TextVarPtr& current, const PoolLine& line,
                   const PoolEntry& entry, const std::string& pool_name) {
  if (!line.tracked || !current) {
    return false;
  }
  std::int64_t value = line.current;
  std::string label;
  // The step's label shows the amount as entered, not the part left after clamping.
  const std::string amount = std::to_string(entry.amount);
  switch (entry.kind) {
    case PoolEntry::Kind::Damage:
      value -= entry.amount;
      label = fill_placeholders(t("step_damage", "Damage {amount} {pool}"),
                                {{"amount", amount}, {"pool", pool_name}});
      break;
    case PoolEntry::Kind::Heal:
      value += entry.amount;
      label = fill_placeholders(t("step_heal", "Heal {amount} {pool}"),
                                {{"amount", amount}, {"pool", pool_name}});
      break;
    case PoolEntry::Kind::Set:
      value = entry.amount;
      label = fill_placeholders(t("step_set_pool", "Set {pool} to {amount}"),
                                {{"amount", amount}, {"pool", pool_name}});
      break;
  }
  // A pool runs from -max to max, so line.max must not be negative here. With a max of 40 and 5
  // left, 60 damage gives -55 and is kept as "-40"; healing 50 gives 55, becomes 40 and is stored
  // as empty text.
  value = std::clamp(value, -line.max, line.max);
  // A full pool is kept as nothing, so a document of a character at full strength stays as it was.
  const std::string text = value == line.max ? std::string() : std::to_string(value);
  if (text == current->get()) {
    return false;
  }
  named_step(cs, label, [&] { current->set(text); });
  return true;
}

// Touches only the character's own pools and conditions; the current HP of the mechas stays as it
// is.
bool rest(CharacterState& cs) {
  const bool any_out = std::any_of(cs.conditions.begin(), cs.conditions.end(),
                                   [](const ConditionPtr& c) { return ran_out(*c); });
  if (cs.current_hp->get().empty() && cs.current_ep->get().empty() && !any_out) {
    return false;
  }
  named_step(cs, t("step_rest", "Rest"), [&] {
    cs.current_hp->set("");
    cs.current_ep->set("");
    const auto list = list_ptr(cs.conditions);
    // Goes from the back, so that erasing one entry does not shift the indexes still to be
    // visited.
    for (std::size_t i = cs.conditions.size(); i-- > 0;) {
      if (ran_out(*cs.conditions[i])) {
        cs.history->erase(list, i);
      }
    }
  });
  return true;
}

bool next_round(CharacterState& cs) {
  // The new values are collected before the step opens, so a round in which nothing counts leaves
  // no trace. "3" becomes "2" and "1" becomes "0"; a condition at 0 is skipped from then on and
  // stays listed until rest removes it.
  std::vector<std::pair<TextVarPtr, std::int64_t>> counted;
  for (const ConditionPtr& c : cs.conditions) {
    if (const auto left = parse_int_text(c->rounds->get()); left && *left > 0) {
      counted.emplace_back(c->rounds, *left - 1);
    }
  }
  if (counted.empty()) {
    return false;
  }
  named_step(cs, t("step_next_round", "Next round"), [&] {
    for (const auto& [var, left] : counted) {
      var->set(std::to_string(left));
    }
  });
  return true;
}

std::optional<std::string> rounds_text(std::string_view text) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) {
    return std::string();
  }
  const auto rounds = parse_int_text(text);
  if (!rounds || *rounds < 0) {
    return std::nullopt;
  }
  return std::to_string(*rounds);
}

void add_condition(CharacterState& cs, const std::string& name, const std::string& note,
                   const std::string& rounds) {
  // Rounds and name are both checked before named_step, so a throw leaves the list and the history
  // unchanged.
  const auto left = rounds_text(rounds);
  if (!left) {
    throw DocumentError(t("msg_condition_rounds", "Rounds must be a whole number from 0 up, or left empty."));
  }
  const std::string key = condition_key(name);
  if (key.find_first_not_of(" \t") == std::string::npos) {
    throw DocumentError(t("msg_condition_name", "A condition needs a name."));
  }
  auto condition = std::make_shared<Condition>(key, note, *left);
  named_step(cs, {}, [&] { cs.history->insert(list_ptr(cs.conditions), cs.conditions.size(), condition); });
}

// An index past the end is ignored without a step.
void remove_condition(CharacterState& cs, std::size_t index) {
  if (index >= cs.conditions.size()) {
    return;
  }
  named_step(cs, {}, [&] { cs.history->erase(list_ptr(cs.conditions), index); });
}

// Matches by address, not by content. The list itself covers adding and removing, the item and its
// three variables cover edits of a condition still listed, and of a mecha only its current HP
// counts as play.
bool is_play_place(const CharacterState& cs, const StepPlace& place) {
  if (place.list == &cs.conditions ||
      (place.var != nullptr && (place.var == cs.current_hp.get() || place.var == cs.current_ep.get()))) {
    return true;
  }
  for (const ConditionPtr& c : cs.conditions) {
    if (c.get() == place.item || place.var == c->name.get() || place.var == c->note.get() ||
        place.var == c->rounds.get()) {
      return true;
    }
  }
  return std::any_of(cs.mechas.begin(), cs.mechas.end(), [&](const MechaStatePtr& m) {
    return place.var != nullptr && place.var == m->current_hp.get();
  });
}

Json conditions_to_json(const Conditions& conditions) {
  Json arr = Json::array();
  for (const ConditionPtr& c : conditions) {
    Json obj = Json::object();
    obj["name"] = c->name->get();
    obj["note"] = c->note->get();
    if (const auto left = parse_int_text(c->rounds->get())) {
      obj["rounds"] = *left;
    } else {
      obj["rounds"] = nullptr;
    }
    arr.push_back(std::move(obj));
  }
  return arr;
}

// The conditions are gathered in a local list, so a bad element throws before the caller receives
// anything. An absent array gives an empty list.
Conditions read_conditions(const Json& data, const char* member) {
  Conditions conditions;
  const Json* arr = doc::array_member(data, member, "");
  if (arr == nullptr) {
    return conditions;
  }
  conditions.reserve(arr->size());
  for (std::size_t i = 0; i < arr->size(); ++i) {
    const std::string where = doc::element(member, i);
    const Json& obj = (*arr)[i];
    if (!obj.is_object()) {
      doc::fail(where, "must be an object");
    }
    auto name = doc::text_member(obj, "name", where);
    if (!name || name->empty()) {
      doc::fail(where, "name must be a text that is not empty");
    }
    std::string rounds;
    // Absent and null both mean not counted and leave the text empty; 3 becomes "3" and -1 is
    // refused.
    if (const auto it = obj.find("rounds"); it != obj.end() && !it->is_null()) {
      const auto left = doc::as_whole(*it);
      if (!left || *left < 0) {
        doc::fail(where, "rounds must be a whole number from 0 up, or null");
      }
      rounds = std::to_string(*left);
    }
    conditions.push_back(std::make_shared<Condition>(
        std::move(*name), doc::text_member(obj, "note", where).value_or(""), rounds));
  }
  return conditions;
}

std::string read_current(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return {};
  }
  const auto value = doc::as_whole(*it);
  if (!value) {
    doc::fail(where, std::string(member) + " must be a whole number");
  }
  // Bounds the kept number however large the document's integer is. The pool's real maximum is not
  // known here, so this is only an outer limit.
  return std::to_string(std::clamp(*value, -2 * POOL_LIMIT, 2 * POOL_LIMIT));
}

void write_current(Json& obj, const char* member, const TextVar& current) {
  // The empty text of a full pool is no number, so the member is left out, which read_current
  // turns back into empty text.
  if (const auto value = parse_int_text(current.get())) {
    obj[member] = *value;
  }
}

}  // namespace rolk
