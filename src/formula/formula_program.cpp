/*
 * Evaluates formulas as a tree of node objects over Values, and wraps each tree in a callable that
 * tries the whole-number form first. The make_ functions pick a node class for each construct and
 * hand it ownership of its children, so a tree is built from the leaves up. Evaluation runs down
 * from the formula: expressions answer eval with a Value or test with its truth, and statements
 * answer exec with whether a return was reached. The bound values travel down as a bare array,
 * whose length only the formula object checks. An ArithmeticError raised below leaves as a
 * FormulaError that carries the formula's name.
 */
#include "formula/formula_program.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace rolk {
namespace {

using BinaryFn = Value (*)(const Value&, const Value&);
using UnaryFn = Value (*)(const Value&);
using CompareFn = bool (*)(const Value&, const Value&);

// A literal, with its truth worked out once when it is built. The inherited constant_ points into
// this same object, so the node has to stay where it was made: a copy would keep pointing at the
// old one.
class Constant final : public ExprNode {
 public:
  // truth_ has to be read from value_, as v is already moved from by then. This relies on value_
  // being declared before truth_, because members are initialised in that order.
  explicit Constant(Value v) : value_(std::move(v)), truth_(value_.truthy()) { constant_ = &value_; }
  Value eval(const Value*) const override { return value_; }
  bool test(const Value*) const override { return truth_; }

 private:
  Value value_;
  bool truth_;
};

// Reads one bound value by position. The index is not checked here: args must hold more than
// index_ values, so the tree and the formula's param_count have to agree.
class Argument final : public ExprNode {
 public:
  explicit Argument(std::size_t index) : index_(index) { arg_index_ = static_cast<int>(index); }
  Value eval(const Value* args) const override { return args[index_]; }
  bool test(const Value* args) const override { return args[index_].truthy(); }

 private:
  std::size_t index_;
};

// The operation is a template argument, so each operator has its own class and calls its function
// directly instead of through a stored pointer.
template <BinaryFn Op>
class Binary final : public ExprNode {
 public:
  Binary(ExprPtr l, ExprPtr r) : l_(std::move(l)), r_(std::move(r)) {}
  Value eval(const Value* args) const override {
    // operand may return a reference into the scratch it is given, so each side has its own. With
    // one shared scratch, evaluating the right side could overwrite the left before Op reads it.
    Value left_scratch, right_scratch;
    const Value& left = l_->operand(args, left_scratch);  // the left operand is evaluated first
    return Op(left, r_->operand(args, right_scratch));
  }

 private:
  ExprPtr l_, r_;
};

template <UnaryFn Op>
class Unary final : public ExprNode {
 public:
  explicit Unary(ExprPtr operand) : operand_(std::move(operand)) {}
  Value eval(const Value* args) const override {
    Value scratch;
    return Op(operand_->operand(args, scratch));
  }

 private:
  ExprPtr operand_;
};

// Kept apart from Unary because only the operand's truth matters: asking test lets an operand with
// a shorter way to its truth use it, and the result is a bool whatever the operand's type.
class Not final : public ExprNode {
 public:
  explicit Not(ExprPtr operand) : operand_(std::move(operand)) {}
  Value eval(const Value* args) const override { return !operand_->test(args); }
  bool test(const Value* args) const override { return !operand_->test(args); }

 private:
  ExprPtr operand_;
};

// `and` gives the first false operand, else the last; `or` the first true one, else the last.
template <bool IsAnd>
class BoolChain final : public ExprNode {
 public:
  // values must not be empty, since the last operand is read with back().
  explicit BoolChain(std::vector<ExprPtr> values) : values_(std::move(values)) {}
  Value eval(const Value* args) const override {
    for (std::size_t i = 0; i + 1 < values_.size(); ++i) {
      Value v = values_[i]->eval(args);
      // An operand whose truth differs from IsAnd decides the chain and is returned as it is. In
      // `3 and 0 and 7`, 3 is true and passes, 0 is false and is returned, and 7 is never
      // evaluated. In `0 or 5`, 0 passes and the last operand, 5, is returned untested.
      if (v.truthy() != IsAnd) return v;
    }
    return values_.back()->eval(args);
  }
  // Follows the same path as eval but keeps only truths: the operand that stops an `and` is false
  // and the one that stops an `or` is true, hence !IsAnd.
  bool test(const Value* args) const override {
    for (std::size_t i = 0; i + 1 < values_.size(); ++i)
      if (values_[i]->test(args) != IsAnd) return !IsAnd;
    return values_.back()->test(args);
  }

 private:
  std::vector<ExprPtr> values_;
};

enum class Cmp { Eq, NotEq, Lt, LtE, Gt, GtE };

// The four ordering cases test the sign of one three-way result. Should that result be unordered,
// all four give false, so `<` cannot be replaced by the negation of `>=`.
template <Cmp C>
bool compare_as(const Value& a, const Value& b) {
  if constexpr (C == Cmp::Eq) {
    return equals(a, b);
  } else if constexpr (C == Cmp::NotEq) {
    return !equals(a, b);
  } else if constexpr (C == Cmp::Lt) {
    return std::is_lt(compare(a, b));
  } else if constexpr (C == Cmp::LtE) {
    return std::is_lteq(compare(a, b));
  } else if constexpr (C == Cmp::Gt) {
    return std::is_gt(compare(a, b));
  } else {
    return std::is_gteq(compare(a, b));
  }
}

CompareFn compare_fn(NodeKind op) {
  switch (op) {
    case NodeKind::Eq:
      return compare_as<Cmp::Eq>;
    case NodeKind::NotEq:
      return compare_as<Cmp::NotEq>;
    case NodeKind::Lt:
      return compare_as<Cmp::Lt>;
    case NodeKind::LtE:
      return compare_as<Cmp::LtE>;
    case NodeKind::Gt:
      return compare_as<Cmp::Gt>;
    // Any kind not listed above becomes `>=` without an error, so callers must pass comparison
    // kinds only.
    default:
      return compare_as<Cmp::GtE>;
  }
}

// The common single comparison: unlike CompareChain it takes its operands by reference where it
// can and needs no function pointers or loop.
template <Cmp C>
class CompareOne final : public ExprNode {
 public:
  CompareOne(ExprPtr l, ExprPtr r) : l_(std::move(l)), r_(std::move(r)) {}
  Value eval(const Value* args) const override { return test(args); }
  bool test(const Value* args) const override {
    Value left_scratch, right_scratch;
    const Value& left = l_->operand(args, left_scratch);
    return compare_as<C>(left, r_->operand(args, right_scratch));
  }

 private:
  ExprPtr l_, r_;
};

// a < b <= c: each middle operand is evaluated once, and evaluation stops at the first false.
class CompareChain final : public ExprNode {
 public:
  // operands must hold exactly one more entry than ops: link i compares operand i with operand i +
  // 1.
  CompareChain(std::vector<CompareFn> ops, std::vector<ExprPtr> operands)
      : ops_(std::move(ops)), operands_(std::move(operands)) {}
  Value eval(const Value* args) const override { return test(args); }
  bool test(const Value* args) const override {
    // Held as an owned Value, not a reference into a scratch, because it has to outlive the loop
    // step that produced it.
    Value left = operands_[0]->eval(args);
    for (std::size_t i = 0; i < ops_.size(); ++i) {
      Value right = operands_[i + 1]->eval(args);
      if (!ops_[i](left, right)) return false;
      // The right side becomes the next left side without a second evaluation. For `1 < 5 < 3`,
      // the first link compares 1 with 5 and holds, then 5 moves over and 5 < 3 ends the chain
      // with false.
      left = std::move(right);
    }
    return true;
  }

 private:
  std::vector<CompareFn> ops_;
  std::vector<ExprPtr> operands_;
};

// Evaluates the condition and then one branch only, so a failure in the branch not chosen never
// shows. test asks that branch for its truth directly.
class Conditional final : public ExprNode {
 public:
  Conditional(ExprPtr test, ExprPtr body, ExprPtr orelse)
      : test_(std::move(test)), body_(std::move(body)), orelse_(std::move(orelse)) {}
  Value eval(const Value* args) const override {
    return test_->test(args) ? body_->eval(args) : orelse_->eval(args);
  }
  bool test(const Value* args) const override {
    return test_->test(args) ? body_->test(args) : orelse_->test(args);
  }

 private:
  ExprPtr test_, body_, orelse_;
};

// abs, int, float and round of one argument.
template <UnaryFn Fn>
class Call1 final : public ExprNode {
 public:
  explicit Call1(ExprPtr arg) : arg_(std::move(arg)) {}
  Value eval(const Value* args) const override { return Fn(arg_->eval(args)); }

 private:
  ExprPtr arg_;
};

// Gives fn_round, which is also called with two arguments, the one-argument signature that Call1
// takes as its template argument.
Value round1(const Value& x) { return fn_round(x); }

class Round2 final : public ExprNode {
 public:
  Round2(ExprPtr x, ExprPtr n) : x_(std::move(x)), n_(std::move(n)) {}
  Value eval(const Value* args) const override {
    // Evaluated in a statement of its own because C++ does not fix the order of arguments within a
    // call: a failure in x must come before one in n.
    const Value x = x_->eval(args);
    return fn_round(x, n_->eval(args));
  }

 private:
  ExprPtr x_, n_;
};

// max and min see all their arguments evaluated first, as a call does.
template <bool IsMax>
class Extreme final : public ExprNode {
 public:
  explicit Extreme(std::vector<ExprPtr> args) : args_(std::move(args)) {}
  Value eval(const Value* args) const override {
    constexpr std::size_t kInline = 4;
    // Up to four arguments are gathered in a local array, which spares allocating a vector on each
    // evaluation; five or more take the vector below.
    if (args_.size() <= kInline) {
      std::array<Value, kInline> values;
      for (std::size_t i = 0; i < args_.size(); ++i) values[i] = args_[i]->eval(args);
      // The span covers only the slots that were filled. With two arguments, the other two default
      // Values must not take part in the comparison.
      return pick(std::span<const Value>(values.data(), args_.size()));
    }
    std::vector<Value> values;
    values.reserve(args_.size());
    for (const auto& a : args_) values.push_back(a->eval(args));
    return pick(values);
  }

 private:
  static Value pick(std::span<const Value> xs) { return IsMax ? fn_max(xs) : fn_min(xs); }
  std::vector<ExprPtr> args_;
};

// A call with a number of arguments its function does not take: the arguments are evaluated
// (their own failures come first), then the call fails.
class WrongArity final : public ExprNode {
 public:
  WrongArity(std::string message, std::vector<ExprPtr> args)
      : message_(std::move(message)), args_(std::move(args)) {}
  Value eval(const Value* args) const override {
    // The values are dropped; evaluating them matters only because one may throw before the arity
    // error does. Building this node never reports the error, only evaluating it does.
    for (const auto& a : args_) a->eval(args);
    throw ArithmeticError(message_);
  }

 private:
  std::string message_;
  std::vector<ExprPtr> args_;
};

class Return final : public StmtNode {
 public:
  explicit Return(ExprPtr value) : value_(std::move(value)) {}
  bool exec(const Value* args, Value& result) const override {
    // value_ is null for a bare `return`. The empty Value it leaves is then refused by
    // FormulaBase::general as no value.
    result = value_ ? value_->eval(args) : Value();
    return true;
  }

 private:
  ExprPtr value_;
};

class ExpressionStatement final : public StmtNode {
 public:
  explicit ExpressionStatement(ExprPtr value) : value_(std::move(value)) {}
  bool exec(const Value* args, Value&) const override {
    value_->eval(args);
    // False tells the enclosing block to go on with the next statement.
    return false;
  }

 private:
  ExprPtr value_;
};

// Runs statements in order until one returns. True means result has been set and every enclosing
// block must stop too; false means the end was reached, as it is at once for an empty block.
bool run(const Block& block, const Value* args, Value& result) {
  for (const auto& s : block)
    if (s->exec(args, result)) return true;
  return false;
}

class If final : public StmtNode {
 public:
  If(ExprPtr test, Block body, Block orelse)
      : test_(std::move(test)), body_(std::move(body)), orelse_(std::move(orelse)) {}
  bool exec(const Value* args, Value& result) const override {
    // Passes the block's answer up unchanged, so a return inside nested ifs ends the whole
    // formula. Without an else part orelse_ is empty, and a false condition simply continues after
    // the if.
    return run(test_->test(args) ? body_ : orelse_, args, result);
  }

 private:
  ExprPtr test_;
  Block body_, orelse_;
};

const char* const kNoValue =
    "the formula gave no value (it ended without reaching 'return', or returned None)";

const char* const kInfinite = "the result is not a real number (infinity)";
const char* const kNotANumber = "the result is not a real number (NaN)";

// At most this many bound names (an attribute formula has two).
constexpr std::size_t kMaxParams = 2;

// Shared by both forms: the argument count, the fast form first, the error wrapping and
// the refusal of no value.
template <typename Derived>
class FormulaBase : public CompiledFormula {
 public:
  using CompiledFormula::operator();
  // param_count must not exceed kMaxParams, as the fixed arrays below are sized by it. The two
  // factories at the end of the file check this before constructing.
  FormulaBase(std::string name, std::size_t param_count, std::optional<FastProgram> fast)
      : CompiledFormula(std::move(name), std::move(fast)), param_count_(param_count) {}

  Value operator()(std::span<const Value> args) const override {
    // Has to come first: it bounds the writes to ints and guarantees the nodes as many values as
    // they index.
    check_count(args.size());
    std::int64_t ints[kMaxParams] = {};
    std::int64_t result = 0;
    // Without a fast form this starts false, which skips both the loop and the run. One argument
    // that is not a small whole number, such as 2.5, also turns it false.
    bool all_small = fast().has_value();
    for (std::size_t i = 0; i < args.size() && all_small; ++i) {
      const std::int64_t* x = args[i].small_int();
      all_small = x != nullptr;
      if (all_small) ints[i] = *x;
    }
    // When run gives up, result may hold a partial value and is ignored; general starts again from
    // the original arguments.
    if (all_small && fast()->run(ints, result)) return result;
    return general(args.data());
  }

 protected:
  // The caller has tried the fast form already.
  Value call(const Value* const* args, std::size_t count) const override {
    check_count(count);
    std::array<Value, kMaxParams> values;
    // The nodes index one contiguous array of Values, while the caller supplies separate pointers,
    // so the values are gathered here.
    for (std::size_t i = 0; i < count; ++i) values[i] = *args[i];
    return general(values.data());
  }

 private:
  void check_count(std::size_t count) const {
    if (count != param_count_)
      throw FormulaError("Formula '" + name() + "': called with " + std::to_string(count) +
                         " values, it takes " + std::to_string(param_count_));
  }

  // Kept out of line so that the exception handling and message building do not swell the fast
  // path in operator().
  [[gnu::noinline]] Value general(const Value* args) const {
    try {
      // The derived class is known at compile time, so run is reached without a virtual call;
      // Derived must provide it as an accessible const member.
      Value r = static_cast<const Derived&>(*this).run(args);
      // These checks sit inside the try so that their errors gain the formula's name like those
      // from the nodes. Exceptions other than ArithmeticError pass through unchanged.
      if (r.is_none()) throw ArithmeticError(kNoValue);
      // Infinity and NaN pass through float arithmetic unnoticed; no cost or figure is one.
      if (r.is_float() && !std::isfinite(r.to_double()))
        throw ArithmeticError(std::isnan(r.to_double()) ? kNotANumber : kInfinite);
      return r;
    } catch (const ArithmeticError& e) {
      throw FormulaError("Formula '" + name() + "': " + e.what());
    }
  }

  std::size_t param_count_;
};

class ExpressionFormula final : public FormulaBase<ExpressionFormula> {
 public:
  ExpressionFormula(std::string name, ExprPtr body, std::size_t param_count, std::optional<FastProgram> fast)
      : FormulaBase(std::move(name), param_count, std::move(fast)), body_(std::move(body)) {}
  Value run(const Value* args) const { return body_->eval(args); }

 private:
  ExprPtr body_;
};

class BodyFormula final : public FormulaBase<BodyFormula> {
 public:
  BodyFormula(std::string name, Block body, std::size_t param_count, std::optional<FastProgram> fast)
      : FormulaBase(std::move(name), param_count, std::move(fast)), body_(std::move(body)) {}
  Value run(const Value* args) const {
    Value result;
    // The qualified name is needed, as a plain run would find this member instead. The returned
    // flag can be ignored: if no return was reached, result is still empty and general refuses it.
    rolk::run(body_, args, result);
    return result;
  }

 private:
  Block body_;
};

// For max with one argument this gives "max() takes at least two arguments (1 given)".
std::string arity_message(std::string_view fn, const char* takes, std::size_t given) {
  return std::string(fn) + "() takes " + takes + " (" + std::to_string(given) + " given)";
}

}  // namespace

ExprPtr make_constant(Value v) { return std::make_unique<Constant>(std::move(v)); }

ExprPtr make_argument(std::size_t index) { return std::make_unique<Argument>(index); }

ExprPtr make_binary(NodeKind op, ExprPtr l, ExprPtr r) {
  switch (op) {
    case NodeKind::Add:
      return std::make_unique<Binary<add>>(std::move(l), std::move(r));
    case NodeKind::Sub:
      return std::make_unique<Binary<sub>>(std::move(l), std::move(r));
    case NodeKind::Mult:
      return std::make_unique<Binary<mul>>(std::move(l), std::move(r));
    case NodeKind::Div:
      return std::make_unique<Binary<truediv>>(std::move(l), std::move(r));
    case NodeKind::FloorDiv:
      return std::make_unique<Binary<floordiv>>(std::move(l), std::move(r));
    case NodeKind::Mod:
      return std::make_unique<Binary<mod>>(std::move(l), std::move(r));
    // Every kind not listed becomes a power, so op must already be known to be a binary operator.
    default:
      return std::make_unique<Binary<power>>(std::move(l), std::move(r));
  }
}

ExprPtr make_unary(NodeKind op, ExprPtr operand) {
  switch (op) {
    case NodeKind::UAdd:
      return std::make_unique<Unary<plus>>(std::move(operand));
    case NodeKind::USub:
      return std::make_unique<Unary<negate>>(std::move(operand));
    default:
      return std::make_unique<Not>(std::move(operand));
  }
}

ExprPtr make_bool_op(NodeKind op, std::vector<ExprPtr> values) {
  if (op == NodeKind::And) return std::make_unique<BoolChain<true>>(std::move(values));
  return std::make_unique<BoolChain<false>>(std::move(values));
}

ExprPtr make_compare(std::vector<NodeKind> ops, std::vector<ExprPtr> operands) {
  // With one operator there are two operands, and the comparison is fixed in the node's type;
  // longer chains look up a function for each link.
  if (ops.size() == 1) {
    ExprPtr l = std::move(operands[0]);
    ExprPtr r = std::move(operands[1]);
    switch (ops[0]) {
      case NodeKind::Eq:
        return std::make_unique<CompareOne<Cmp::Eq>>(std::move(l), std::move(r));
      case NodeKind::NotEq:
        return std::make_unique<CompareOne<Cmp::NotEq>>(std::move(l), std::move(r));
      case NodeKind::Lt:
        return std::make_unique<CompareOne<Cmp::Lt>>(std::move(l), std::move(r));
      case NodeKind::LtE:
        return std::make_unique<CompareOne<Cmp::LtE>>(std::move(l), std::move(r));
      case NodeKind::Gt:
        return std::make_unique<CompareOne<Cmp::Gt>>(std::move(l), std::move(r));
      default:
        return std::make_unique<CompareOne<Cmp::GtE>>(std::move(l), std::move(r));
    }
  }
  std::vector<CompareFn> fns;
  fns.reserve(ops.size());
  for (NodeKind op : ops) fns.push_back(compare_fn(op));
  return std::make_unique<CompareChain>(std::move(fns), std::move(operands));
}

ExprPtr make_conditional(ExprPtr test, ExprPtr body, ExprPtr orelse) {
  return std::make_unique<Conditional>(std::move(test), std::move(body), std::move(orelse));
}

// Chooses the node by function name and argument count. A wrong count still yields a node, one
// that fails when evaluated, so the arguments' own errors keep their precedence.
ExprPtr make_call(std::string_view function, std::vector<ExprPtr> args) {
  const std::size_t n = args.size();
  if (function == "max" || function == "min") {
    if (n < 2)
      return std::make_unique<WrongArity>(arity_message(function, "at least two arguments", n),
                                          std::move(args));
    if (function == "max") return std::make_unique<Extreme<true>>(std::move(args));
    return std::make_unique<Extreme<false>>(std::move(args));
  }
  if (function == "round") {
    if (n == 1) return std::make_unique<Call1<round1>>(std::move(args[0]));
    if (n == 2) return std::make_unique<Round2>(std::move(args[0]), std::move(args[1]));
    return std::make_unique<WrongArity>(arity_message(function, "one or two arguments", n), std::move(args));
  }
  if (n != 1)
    return std::make_unique<WrongArity>(arity_message(function, "exactly one argument", n), std::move(args));
  if (function == "abs") return std::make_unique<Call1<fn_abs>>(std::move(args[0]));
  if (function == "int") return std::make_unique<Call1<fn_int>>(std::move(args[0]));
  // Any other name with one argument ends up here as float, so function names have to be checked
  // before this call.
  return std::make_unique<Call1<fn_float>>(std::move(args[0]));
}

StmtPtr make_return(ExprPtr value) { return std::make_unique<Return>(std::move(value)); }

StmtPtr make_expression_statement(ExprPtr value) {
  return std::make_unique<ExpressionStatement>(std::move(value));
}

// An `elif` needs no node of its own: it can be an If placed alone in orelse.
StmtPtr make_if(ExprPtr test, Block body, Block orelse) {
  return std::make_unique<If>(std::move(test), std::move(body), std::move(orelse));
}

FormulaPtr make_expression_formula(std::string name, ExprPtr body, std::size_t param_count,
                                   std::optional<FastProgram> fast) {
  // Guards the arrays of kMaxParams entries in FormulaBase. It is a logic_error, not a
  // FormulaError, because it signals a mistake in the calling code and not in a formula's text.
  if (param_count > kMaxParams) throw std::logic_error("a formula binds at most two names");
  return std::make_shared<ExpressionFormula>(std::move(name), std::move(body), param_count, std::move(fast));
}

FormulaPtr make_body_formula(std::string name, Block body, std::size_t param_count,
                             std::optional<FastProgram> fast) {
  if (param_count > kMaxParams) throw std::logic_error("a formula binds at most two names");
  return std::make_shared<BodyFormula>(std::move(name), std::move(body), param_count, std::move(fast));
}

}  // namespace rolk
