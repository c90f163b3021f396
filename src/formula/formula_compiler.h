#pragma once
// Turns a checked syntax tree into the form that is evaluated: a tree of small node objects
// that work on Values alone (no text, no lookups by name; whole numbers that fit 64 bits
// are never allocated). Rejects at load what passes the check but could never evaluate.
#include <span>
#include <string>
#include <string_view>

#include "formula/formula.h"
#include "formula/formula_ast.h"

namespace rolk {

// `params` are the bound names in call order; `kind_label` names the kind of formula in
// messages ("stat formula", "attribute formula"). Throws FormulaCheckError.
FormulaPtr compile_formula_tree(std::string_view key, const Node& root, std::span<const std::string> params,
                                std::string_view kind_label);

}  // namespace rolk
