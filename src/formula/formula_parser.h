#pragma once
// Recursive-descent parser from formula text to a syntax tree (formula_ast.h).
#include <string_view>

#include "formula/formula_ast.h"
#include "formula/formula_lexer.h"

namespace rolk {

enum class FormulaForm {
  Expression,  // one expression (it may continue over several lines inside brackets)
  Body,        // a block of statements: return, if/elif/else, pass, expression statements
};

// Bounds that keep hostile input from exhausting the stack while parsing, compiling or
// evaluating: nested constructs in the parser, and the height of the finished tree.
inline constexpr int kMaxParseDepth = 800;
inline constexpr int kMaxTreeHeight = 1000;

// Parses already-stripped formula text. Throws FormulaSyntaxError.
NodePtr parse_formula(std::string_view text, FormulaForm form);

}  // namespace rolk
