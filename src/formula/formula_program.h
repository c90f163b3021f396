#pragma once
// The compiled form of a formula: a tree of small node objects, each evaluating its part on
// the bound values. Evaluation does no parsing, no text handling and no lookup by name.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula.h"
#include "formula/formula_ast.h"
#include "formula/formula_fast_path.h"

namespace rolk {

// A node of the general form: it follows every rule of the language on Values. (Formulas on
// whole numbers that fit 64 bits usually run in the fast form instead, formula_fast_path.h.)
class ExprNode {
 public:
  virtual ~ExprNode() = default;
  virtual Value eval(const Value* args) const = 0;
  // The truth of the value; comparisons and `not` answer without building a Value.
  virtual bool test(const Value* args) const { return eval(args).truthy(); }

  // The value as an operand: bound names and literals are read in place, without a virtual
  // call or a copy; anything else is evaluated into `scratch`.
  const Value& operand(const Value* args, Value& scratch) const {
    if (arg_index_ >= 0) return args[arg_index_];
    if (constant_ != nullptr) return *constant_;
    scratch = eval(args);
    return scratch;
  }

 protected:
  int arg_index_ = -1;
  const Value* constant_ = nullptr;
};

class StmtNode {
 public:
  virtual ~StmtNode() = default;
  // Runs the statement; true when a `return` was reached, its value in `result`.
  virtual bool exec(const Value* args, Value& result) const = 0;
};

using ExprPtr = std::unique_ptr<ExprNode>;
using StmtPtr = std::unique_ptr<StmtNode>;
using Block = std::vector<StmtPtr>;

ExprPtr make_constant(Value v);
ExprPtr make_argument(std::size_t index);
// `op` is one of the whitelisted operator kinds (Add ... Pow; UAdd, USub, Not; And, Or).
ExprPtr make_binary(NodeKind op, ExprPtr left, ExprPtr right);
ExprPtr make_unary(NodeKind op, ExprPtr operand);
ExprPtr make_bool_op(NodeKind op, std::vector<ExprPtr> values);
// operands has one more element than ops (Eq ... GtE).
ExprPtr make_compare(std::vector<NodeKind> ops, std::vector<ExprPtr> operands);
ExprPtr make_conditional(ExprPtr test, ExprPtr body, ExprPtr orelse);
// `function` is one of the six; a wrong number of arguments fails when evaluated.
ExprPtr make_call(std::string_view function, std::vector<ExprPtr> args);

StmtPtr make_return(ExprPtr value);  // value may be null: `return` alone
StmtPtr make_expression_statement(ExprPtr value);
StmtPtr make_if(ExprPtr test, Block body, Block orelse);

// `fast` is the formula's fast form, when it has one.
FormulaPtr make_expression_formula(std::string name, ExprPtr body, std::size_t param_count,
                                   std::optional<FastProgram> fast);
FormulaPtr make_body_formula(std::string name, Block body, std::size_t param_count,
                             std::optional<FastProgram> fast);

}  // namespace rolk
