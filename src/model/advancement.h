#pragma once
// The advancement log of a character. Awarding points raises the CP and SP budgets by the
// award's amounts at once, so the budgets stay what any reader of the document takes them for;
// changing or deleting an award takes its amounts back out. Each command is one step of the
// character's history.
#include <optional>
#include <string>

#include "formula/value.h"
#include "model/award.h"
#include "model/character_state.h"
#include "model/document.h"

namespace rolk {

// What the user enters for an award. `cp` and `sp` are whole numbers of any size.
struct AwardValues {
  std::string date;
  std::string cp;
  std::string sp;
  std::string note;
};

// Today's date as "YYYY-MM-DD" (local time).
std::string today_text();
// Whether `text` is a date written "YYYY-MM-DD" that exists in the calendar.
bool is_date_text(const std::string& text);
// Why these values cannot make an award ("CP must be a whole number"), or nothing when they can.
std::optional<std::string> award_problem(const AwardValues& values);

// Appends an award and adds its amounts to the budgets. Throws DocumentError for values that
// award_problem refuses; the character is then unchanged.
void add_award(CharacterState& cs, const AwardValues& values);
// Replaces award `index` and moves the budgets by the difference.
void change_award(CharacterState& cs, std::size_t index, const AwardValues& values);
// Deletes award `index` and takes its amounts off the budgets.
void delete_award(CharacterState& cs, std::size_t index);

// The sums of the log.
struct Earned {
  Value cp{0};
  Value sp{0};
};
Earned earned(const Awards& awards);

// The log as its document member: an array of {"date", "cp", "sp", "note"}, amounts as JSON
// integers (beyond 64 bits as their decimal text, which reads back the same).
Json awards_to_json(const Awards& awards);
// Reads the member; throws DocumentError naming the element and member that do not fit.
Awards read_awards(const Json& data, const char* member);

}  // namespace rolk
