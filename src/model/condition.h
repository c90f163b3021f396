#pragma once
// A condition a character is under during play (stunned, bleeding...): a name, an optional note
// and an optional count of rounds left.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/observable.h"

namespace rolk {

class History;

struct Condition {
  Condition(std::string name_, std::string note_, std::string rounds_)
      : name(make_text(std::move(name_))),
        note(make_text(std::move(note_))),
        rounds(make_text(std::move(rounds_))) {}

  // Written only by the play commands; the edit history records their writes.
  const TextVarPtr name;  // the English key of a listed condition, or any text typed
  const TextVarPtr note;
  const TextVarPtr rounds;  // rounds left as a whole number of at least 0; empty: not counted
};

using ConditionPtr = std::shared_ptr<Condition>;
using Conditions = std::vector<ConditionPtr>;

void adopt_vars(History& history, const Condition& condition);
std::string item_name(const Condition& condition);

// The conditions offered for picking: the English key stored in the document and the interface
// key of its shown name.
struct ListedCondition {
  std::string_view key;
  std::string_view ui_key;
};
extern const std::array<ListedCondition, 10> LISTED_CONDITIONS;

// The shown name of a condition: a listed one in the language in force, any other as typed.
std::string condition_name(const std::string& name);
// The English key of a condition name as shown or stored (a listed condition picked by its
// shown name); the text itself when it names no listed condition.
std::string condition_key(const std::string& shown);

}  // namespace rolk
