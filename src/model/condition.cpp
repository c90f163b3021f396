/*
 * Translates condition names between the English key that is stored and the name shown in the
 * language in force, using one table for both directions. A name outside the table passes through
 * unchanged either way.
 */
#include "model/condition.h"

#include "config/config.h"
#include "model/history.h"

namespace rolk {

const std::array<ListedCondition, 10> LISTED_CONDITIONS = {{
    {"Stunned", "cond_stunned"},
    {"Prone", "cond_prone"},
    {"Grappled", "cond_grappled"},
    {"Blinded", "cond_blinded"},
    {"Bleeding", "cond_bleeding"},
    {"Poisoned", "cond_poisoned"},
    {"Frightened", "cond_frightened"},
    {"Exhausted", "cond_exhausted"},
    {"Unconscious", "cond_unconscious"},
    {"Dying", "cond_dying"},
}};

void adopt_vars(History& history, const Condition& condition) {
  for (const auto& var : {condition.name, condition.note, condition.rounds}) {
    history.adopt(*var);
  }
}

std::string item_name(const Condition& condition) { return condition_name(condition.name->get()); }

std::string condition_name(const std::string& name) {
  for (const ListedCondition& c : LISTED_CONDITIONS) {
    if (c.key == name) {
      return t(std::string(c.ui_key), std::string(c.key));
    }
  }
  return name;
}

std::string condition_key(const std::string& shown) {
  for (const ListedCondition& c : LISTED_CONDITIONS) {
    // Testing the key as well as the shown name lets a stored "Prone" come back as itself in any
    // language. The comparison is exact, including case.
    if (c.key == shown || t(std::string(c.ui_key), std::string(c.key)) == shown) {
      return std::string(c.key);
    }
  }
  return shown;
}

}  // namespace rolk
