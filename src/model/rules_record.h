#pragma once
// The rules a character file records: the `rules` member, written only when the character was
// saved under house rules or in a campaign. It names the campaign, the language and the version
// of its rules, and holds the whole text of every house-rule file applied, so a character carries
// what it needs to be costed as it was built wherever it is opened.
#include <optional>

#include "config/config.h"
#include "model/document.h"

namespace rolk {

// The member's value.
Json rules_to_json(const RulesOrigin& rules);
// The member of `data`, nothing when absent. Throws DocumentError naming what does not fit (a
// file name that is no house-rule file name, a text that is not a text).
std::optional<RulesOrigin> read_rules(const Json& data, const char* member);

}  // namespace rolk
