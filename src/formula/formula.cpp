#include "formula/formula.h"

#include "common/unicode.h"
#include "formula/formula_checker.h"
#include "formula/formula_compiler.h"
#include "formula/formula_parser.h"

namespace rolk {
namespace {

const std::vector<std::string> kStatParams = {"v"};
const std::vector<std::string> kAttrParams = {"base_cost", "level"};

// True when a line, leading white space ignored, begins with the keyword `return`.
bool has_return_line(std::string_view text) {
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    const std::size_t first = line.find_first_not_of(" \t\f");
    if (first != std::string_view::npos) {
      line.remove_prefix(first);
      if (line.starts_with("return")) {
        const char next = line.size() > 6 ? line[6] : ' ';
        const bool ident = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                           (next >= '0' && next <= '9') || next == '_' ||
                           static_cast<unsigned char>(next) >= 0x80;
        if (!ident) return true;
      }
    }
    pos = end + 1;
  }
  return false;
}

struct Parsed {
  std::string text;  // stripped
  FormulaForm form;
  NodePtr tree;
};

// Strips the text, chooses the form (a statement body when some line begins with `return`,
// else one expression), parses and checks.
Parsed parse_and_check(std::string_view name, std::string_view expr, std::span<const std::string> params) {
  Parsed p;
  p.text = strip_unicode_space(expr);
  p.form = has_return_line(p.text) ? FormulaForm::Body : FormulaForm::Expression;
  try {
    p.tree = parse_formula(p.text, p.form);
  } catch (const FormulaSyntaxError& e) {
    throw FormulaCheckError("Formula '" + std::string(name) + "': syntax error — " + e.description +
                            " (line " + std::to_string(e.line) + ", col " + std::to_string(e.col) + ")");
  }
  check_formula_tree(name, p.text, *p.tree, params);
  return p;
}

}  // namespace

Value CompiledFormula::call(const Value* const* args, std::size_t count) const {
  std::vector<Value> values;
  values.reserve(count);
  for (std::size_t i = 0; i < count; ++i) values.push_back(*args[i]);
  return (*this)(std::span<const Value>(values));
}

void sanitise_formula(std::string_view name, std::string_view expr, const std::vector<std::string>& params) {
  parse_and_check(name, expr, params);
}

// A stat formula is compiled in the form it was checked in. A one-line formula that begins
// with `return` therefore runs as a statement body, and a formula continued over several
// lines inside parentheses without `return` as one expression.
FormulaPtr compile_stat_formula(std::string_view name, std::string_view expr) {
  const Parsed p = parse_and_check(name, expr, kStatParams);
  return compile_formula_tree(name, *p.tree, kStatParams, "a stat formula");
}

FormulaPtr compile_attr_formula(std::string_view name, std::string_view expr) {
  const Parsed p = parse_and_check(name, expr, kAttrParams);
  if (p.form == FormulaForm::Body)
    throw FormulaCheckError(
        "Formula '" + std::string(name) +
        "': an attribute formula is a single expression — 'return' belongs only in stat formulas.");
  return compile_formula_tree(name, *p.tree, kAttrParams, "an attribute formula");
}

}  // namespace rolk
