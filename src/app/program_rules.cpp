/*
 * Takes the program's own house rules from its configuration folder.
 */
#include "app/program_rules.h"

#include "config/folders.h"

namespace rolk {

HouseRuleFiles program_house_rules() { return house_rule_files(CONFIG_DIR()); }

}  // namespace rolk
