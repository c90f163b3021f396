/*
 * Keeps a log of awards in step with two point budgets that are held as text, and converts the log
 * to and from JSON. The add, change and delete commands work inside one_step, so the log edit and
 * both budget moves form a single history step. New values go through checked before that step
 * opens, so refused input throws with nothing recorded. The JSON functions handle the log alone
 * and leave the budgets as they are.
 */
#include "model/advancement.h"

#include <array>
#include <chrono>
#include <ctime>

#include "common/int_or.h"
#include "config/config.h"
#include "formula/typed_value.h"
#include "model/history.h"

namespace rolk {
namespace {

// An amount in its plain form ("+05" -> "5"); nothing when it is no whole number.
std::optional<std::string> amount_text(const std::string& text) {
  if (const auto small = parse_int_text(text)) {
    return std::to_string(*small);
  }
  // Reached for numbers too large for 64 bits as well as for text that is no number, so this
  // second parse decides between them.
  if (const auto big = parse_big_int_text(text)) {
    return big->get_str();
  }
  return std::nullopt;
}

Value amount(const TextVarPtr& var) { return int_value_or(var); }

// The budget moved by `delta`, written as the one number display writes it.
void move_budget(const TextVarPtr& budget, const Value& delta) {
  // A zero amount leaves the budget's text exactly as it stands, with no write at all.
  if (delta.is_int() && delta.small_int() != nullptr && *delta.small_int() == 0) {
    return;
  }
  // The budget is read, moved and written back as text: "10" moved by 3 becomes "13", and a
  // negative delta lowers it.
  budget->set(add(int_value_or(budget), delta).text());
}

// Returns the values with both amounts in plain form, or throws. The dereferences below rely on
// award_problem having already refused any amount that amount_text cannot read.
AwardValues checked(const AwardValues& values) {
  if (const auto problem = award_problem(values)) {
    throw DocumentError(*problem);
  }
  return {values.date, *amount_text(values.cp), *amount_text(values.sp), values.note};
}

// One step of the history around `change`, however it ends.
template <typename Fn>
void one_step(CharacterState& cs, Fn&& change) {
  cs.history->break_merge();
  cs.history->begin();
  try {
    change();
  } catch (...) {
    // The step must be closed on this path too, or the begin above would stay unmatched. The
    // exception then goes on to the caller, and on_var is not called.
    cs.history->end();
    throw;
  }
  cs.history->end();
  cs.on_var();
}

}  // namespace

void adopt_vars(History& history, const Award& award) {
  for (const auto& var : {award.date, award.cp, award.sp, award.note}) {
    history.adopt(*var);
  }
}

std::string item_name(const Award& award) {
  const std::string& note = award.note->get();
  return note.empty() ? award.date->get() : award.date->get() + " " + note;
}

std::string today_text() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 16> buf{};
  std::strftime(buf.data(), buf.size(), "%Y-%m-%d", &local);
  return buf.data();
}

// The length, dash and digit checks come first, so each stoi below gets only digits. The calendar
// check then refuses dates such as 2023-02-29, while 2024-02-29 passes.
bool is_date_text(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  const std::chrono::year_month_day ymd{
      std::chrono::year(std::stoi(text.substr(0, 4))),
      std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
      std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
  return ymd.ok();
}

std::optional<std::string> award_problem(const AwardValues& values) {
  if (!is_date_text(values.date)) {
    return t("msg_award_date", "The date must be written YYYY-MM-DD.");
  }
  if (!amount_text(values.cp) || !amount_text(values.sp)) {
    return t("msg_award_amount", "CP and SP must be whole numbers.");
  }
  return std::nullopt;
}

void add_award(CharacterState& cs, const AwardValues& values) {
  const AwardValues v = checked(values);
  one_step(cs, [&] {
    auto award = std::make_shared<Award>(v.date, v.cp, v.sp, v.note);
    cs.history->insert(list_ptr(cs.advancement), cs.advancement.size(), award);
    move_budget(cs.cp_total, amount(award->cp));
    move_budget(cs.sp_total, amount(award->sp));
  });
}

void change_award(CharacterState& cs, std::size_t index, const AwardValues& values) {
  // An index past the end is ignored before the values are checked, so even bad values do not
  // throw here.
  if (index >= cs.advancement.size()) {
    return;
  }
  const AwardValues v = checked(values);
  const AwardPtr award = cs.advancement[index];
  one_step(cs, [&] {
    // The old amounts must be read before the writes below replace them. Changing cp from 5 to 8
    // moves the budget by 3, and from 8 to 5 by -3.
    const Value cp_before = amount(award->cp);
    const Value sp_before = amount(award->sp);
    award->date->set(v.date);
    award->cp->set(v.cp);
    award->sp->set(v.sp);
    award->note->set(v.note);
    move_budget(cs.cp_total, sub(amount(award->cp), cp_before));
    move_budget(cs.sp_total, sub(amount(award->sp), sp_before));
  });
}

void delete_award(CharacterState& cs, std::size_t index) {
  if (index >= cs.advancement.size()) {
    return;
  }
  // This shared pointer keeps the award alive after the erase, since its amounts are still needed
  // for the budgets.
  const AwardPtr award = cs.advancement[index];
  one_step(cs, [&] {
    cs.history->erase(list_ptr(cs.advancement), index);
    // Subtracting from zero gives the negative move: an award of 5 turns a budget of 12 into 7.
    move_budget(cs.cp_total, sub(Value(0), amount(award->cp)));
    move_budget(cs.sp_total, sub(Value(0), amount(award->sp)));
  });
}

// Sums the log itself rather than reading the budgets, so an empty log gives 0 for both.
Earned earned(const Awards& awards) {
  Earned sum;
  for (const AwardPtr& a : awards) {
    sum.cp = add(sum.cp, amount(a->cp));
    sum.sp = add(sum.sp, amount(a->sp));
  }
  return sum;
}

Json awards_to_json(const Awards& awards) {
  Json arr = Json::array();
  for (const AwardPtr& a : awards) {
    Json obj = Json::object();
    obj["date"] = a->date->get();
    for (const auto& [key, var] : {std::pair{"cp", &a->cp}, std::pair{"sp", &a->sp}}) {
      if (const auto small = parse_int_text((*var)->get())) {
        obj[key] = *small;
      } else {
        // Text that is no whole number is written as "0", so read_awards accepts the result.
        obj[key] = amount_text((*var)->get()).value_or("0");
      }
    }
    obj["note"] = a->note->get();
    arr.push_back(std::move(obj));
  }
  return arr;
}

Awards read_awards(const Json& data, const char* member) {
  Awards awards;
  const Json* arr = doc::array_member(data, member, "");
  if (arr == nullptr) {
    return awards;
  }
  awards.reserve(arr->size());
  for (std::size_t i = 0; i < arr->size(); ++i) {
    const std::string where = doc::element(member, i);
    const Json& obj = (*arr)[i];
    if (!obj.is_object()) {
      doc::fail(where, "must be an object");
    }
    const auto date = doc::text_member(obj, "date", where);
    if (!date || !is_date_text(*date)) {
      doc::fail(where, "date must be a date written YYYY-MM-DD");
    }
    std::array<std::string, 2> amounts;
    for (std::size_t k = 0; k < 2; ++k) {
      const char* key = k == 0 ? "cp" : "sp";
      const auto it = obj.find(key);
      std::optional<std::string> text;
      // A missing amount counts as 0. One that is present but neither an integer nor whole-number
      // text, such as 2.5 or null, leaves text empty and is refused below.
      if (it == obj.end()) {
        text = "0";
      } else if (it->is_number_integer()) {
        text = doc::as_text(*it);
      } else if (it->is_string()) {
        // A whole number beyond 64 bits comes as its decimal text.
        text = amount_text(it->get<std::string>());
      }
      if (!text) {
        doc::fail(where, std::string(key) + " must be a whole number");
      }
      amounts[k] = std::move(*text);
    }
    awards.push_back(std::make_shared<Award>(*date, amounts[0], amounts[1],
                                             doc::text_member(obj, "note", where).value_or("")));
  }
  return awards;
}

}  // namespace rolk
