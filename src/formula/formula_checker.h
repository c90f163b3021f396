#pragma once
// The whitelist check of a parsed formula: every construct, name and call must belong to the
// language. The first offender in breadth-first order decides the message, so a fault near
// the top of a formula is reported before one buried deeper in it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_ast.h"

namespace rolk {

// The six functions a formula may call.
bool is_formula_function(std::string_view name);

// The names a formula may use, sorted: the bound names of both kinds, the constants, the six
// functions, and `params`.
std::vector<std::string> allowed_formula_names(std::span<const std::string> params);

// Throws FormulaCheckError with the message for the first construct outside the language.
// `source` is the formula text the tree was parsed from (a forbidden call quotes its callee).
void check_formula_tree(std::string_view key, std::string_view source, const Node& root,
                        std::span<const std::string> params);

}  // namespace rolk
