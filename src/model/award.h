#pragma once
// One entry of a character's advancement log: points awarded between sessions.
#include <memory>
#include <string>
#include <vector>

#include "common/observable.h"

namespace rolk {

class History;

struct Award {
  Award(std::string date_, std::string cp_, std::string sp_, std::string note_)
      : date(make_text(std::move(date_))),
        cp(make_text(std::move(cp_))),
        sp(make_text(std::move(sp_))),
        note(make_text(std::move(note_))) {}

  // Written only by the advancement commands, which keep the budgets in step with them; the
  // edit history records their writes like any other variable's.
  const TextVarPtr date;  // "YYYY-MM-DD"
  const TextVarPtr cp;    // a whole number of any size, as its decimal text
  const TextVarPtr sp;
  const TextVarPtr note;
};

using AwardPtr = std::shared_ptr<Award>;
using Awards = std::vector<AwardPtr>;

void adopt_vars(History& history, const Award& award);
std::string item_name(const Award& award);

}  // namespace rolk
