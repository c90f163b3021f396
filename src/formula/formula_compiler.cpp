/*
 * Compiles one checked formula tree into two forms: a FastProgram when one can be built, and the
 * general node tree, which is built every time. A scan of the whole tree comes first and throws
 * FormulaCheckError for whatever could never evaluate. The scan has to precede both builders,
 * because each turns a name into its position among the bound names without testing that it was
 * found. After that, block walks the statements and calls expr for the expressions inside them,
 * and the finished pieces go to the formula together with the optional fast program.
 */
#include "formula/formula_compiler.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <deque>

#include "formula/formula_checker.h"
#include "formula/formula_program.h"

namespace rolk {
namespace {

// Decimal literals longer than this are certainly beyond the whole-number size limit.
constexpr std::size_t kMaxLiteralDigits = 30104;

double parse_double(const std::string& text) {
  // Decimal point regardless of the user's locale (the toolkit may set LC_NUMERIC).
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  // Under a locale with a decimal comma, plain strtod would stop at the point and read 1.5 as 1.
  // The locale object is created on the first call and kept for later ones.
  return strtod_l(text.c_str(), nullptr, c_locale);
}

class Compiler {
 public:
  Compiler(std::string_view key, std::span<const std::string> params, std::string_view kind_label)
      : key_(key), params_(params), kind_label_(kind_label) {}

  FormulaPtr compile(const Node& root) {
    reject_unusable(root);
    // An empty result is not an error: the formula then has its general form alone.
    std::optional<FastProgram> fast = FastProgram::build(root, params_);
    if (root.kind == NodeKind::Expression)
      return make_expression_formula(key_, expr(*root.children.front()), params_.size(), std::move(fast));
    return make_body_formula(key_, block(root, 0, root.children.size()), params_.size(), std::move(fast));
  }

 private:
  // Being noreturn, it lets the switch cases below end in a reject without a break, and expr end
  // without a return value.
  [[noreturn]] void reject(const std::string& what) {
    throw FormulaCheckError("Formula '" + key_ + "': " + what);
  }

  std::string bound_names() const {
    std::string out;
    for (std::size_t i = 0; i < params_.size(); ++i) {
      // The last separator is " and ", the earlier ones are commas: three names give 'a', 'b' and
      // 'c', two give 'a' and 'b', and one stands alone.
      if (i > 0) out += i + 1 == params_.size() ? " and " : ", ";
      out += "'" + params_[i] + "'";
    }
    return out;
  }

  bool is_param(const std::string& name) const {
    return std::find(params_.begin(), params_.end(), name) != params_.end();
  }

  // Tests the characters only, not their order: 0x1F fails on the x and 1_000 on the underscore,
  // while 1e5 and 2.50 pass.
  static bool is_plain_decimal(const std::string& text) {
    return text.find_first_not_of("0123456789.eE+-") == std::string::npos;
  }

  // What passes the check but could never evaluate: names without a value in this kind of
  // formula, a function used as a value, literals that are not numbers, a nested function.
  // Visited breadth first like the check, so the first fault reported is the one nearest
  // the top.
  void reject_unusable(const Node& root) {
    std::deque<const Node*> queue{&root};
    while (!queue.empty()) {
      const Node& n = *queue.front();
      queue.pop_front();
      if (n.kind == NodeKind::Name) {
        if (is_formula_function(n.text))
          reject("'" + n.text + "' is a function and can only be called, as in " + n.text + "(x).");
        if (!is_param(n.text))
          reject("'" + n.text + "' has no value in " + std::string(kind_label_) +
                 (params_.size() == 1 ? "; its bound name is " : "; its bound names are ") + bound_names() +
                 ".");
      } else if (n.kind == NodeKind::Constant) {
        switch (n.const_kind) {
          case ConstKind::Str:
          case ConstKind::Bytes:
            reject("quoted text is not allowed — formulas work with numbers only.");
          case ConstKind::Ellipsis:
            reject("'...' is not a number.");
          case ConstKind::Imaginary:
            reject("imaginary number '" + n.text +
                   "' is not allowed — formulas work with real numbers only.");
          case ConstKind::Int:
          case ConstKind::Float:
            if (!is_plain_decimal(n.text))
              reject("number '" + n.text + "' is not allowed — write numbers with decimal digits only.");
            if (n.const_kind == ConstKind::Int && literal_int_too_large(n.text))
              reject("number '" + n.text.substr(0, 20) + "...' is too large (more than 100,000 bits).");
            break;
          default:
            break;
        }
      } else if (n.kind == NodeKind::FunctionDef) {
        // The root is visited as well, so the caller must pass the body's container or an
        // expression, not a function definition node.
        reject("a function definition ('def') is not allowed inside a formula.");
      }
      const bool call = n.kind == NodeKind::Call;
      // Child 0 of a call is the callee. It is skipped because a function name reached as an
      // ordinary Name is rejected above as a function used as a value.
      for (std::size_t i = call ? 1 : 0; i < n.children.size(); ++i) queue.push_back(n.children[i].get());
    }
  }

  // Tests from cheap to costly, so a very long literal is refused by its length before any big
  // number is built from it.
  static bool literal_int_too_large(const std::string& text) {
    if (text.size() > kMaxLiteralDigits) return true;
    // Eighteen digits reach at most 10^18 - 1, which is below 2^63, so a shorter literal needs no
    // bit count.
    if (text.size() < 19) return false;
    const mpz_class z(text, 10);
    return mpz_sizeinbase(z.get_mpz_t(), 2) > kMaxIntBits;
  }

  static Value literal(const Node& n) {
    switch (n.const_kind) {
      case ConstKind::True:
        return true;
      case ConstKind::False:
        return false;
      case ConstKind::Int: {
        std::int64_t i = 0;
        const auto [ptr, ec] = std::from_chars(n.text.data(), n.text.data() + n.text.size(), i);
        // The whole text must be consumed without overflow. 9223372036854775807 still fits 64
        // bits; 9223372036854775808 is out of range and becomes an mpz_class below.
        if (ec == std::errc() && ptr == n.text.data() + n.text.size()) return i;
        return Value(mpz_class(n.text, 10));
      }
      case ConstKind::Float:
        return parse_double(n.text);
      default:
        // None arrives here and becomes a default-constructed Value; text, ellipsis and imaginary
        // constants were rejected by the earlier scan.
        return Value();
    }
  }

  ExprPtr expr(const Node& n) {
    const auto& c = n.children;
    switch (n.kind) {
      case NodeKind::Constant:
        return make_constant(literal(n));
      case NodeKind::Name: {
        // The position found is the argument's index: with bound names v and n, n becomes argument
        // 1. An unbound name would give an index one past the end, which the earlier scan rules
        // out.
        const auto it = std::find(params_.begin(), params_.end(), n.text);
        return make_argument(static_cast<std::size_t>(it - params_.begin()));
      }
      case NodeKind::BinOp:
        return make_binary(c[1]->kind, expr(*c[0]), expr(*c[2]));
      case NodeKind::UnaryOp:
        return make_unary(c[0]->kind, expr(*c[1]));
      case NodeKind::BoolOp: {
        std::vector<ExprPtr> values;
        for (std::size_t i = 1; i < c.size(); ++i) values.push_back(expr(*c[i]));
        return make_bool_op(c[0]->kind, std::move(values));
      }
      case NodeKind::Compare: {
        // Children are the first operand, then all operators, then the remaining operands. For a <
        // b <= c there are five, so count is 2, the operators sit at 1 and 2, and the operands at
        // 0, 3 and 4.
        const std::size_t count = (c.size() - 1) / 2;
        std::vector<NodeKind> ops;
        std::vector<ExprPtr> operands;
        operands.push_back(expr(*c[0]));
        for (std::size_t i = 0; i < count; ++i) ops.push_back(c[1 + i]->kind);
        for (std::size_t i = 0; i < count; ++i) operands.push_back(expr(*c[1 + count + i]));
        return make_compare(std::move(ops), std::move(operands));
      }
      case NodeKind::IfExp:
        return make_conditional(expr(*c[0]), expr(*c[1]), expr(*c[2]));
      case NodeKind::Call: {
        std::vector<ExprPtr> args;
        for (std::size_t i = 1; i < c.size(); ++i) args.push_back(expr(*c[i]));
        return make_call(c[0]->text, std::move(args));
      }
      default:
        // The check admits nothing else in an expression.
        reject(std::string("cannot compile '") + kind_name(n.kind) + "'.");
    }
  }

  // Compiles the children in the half-open range from..to, so one function serves a whole body and
  // both arms of an if. An empty range, or one holding only pass, gives an empty block.
  Block block(const Node& parent, std::size_t from, std::size_t to) {
    Block out;
    for (std::size_t i = from; i < to; ++i) {
      const Node& s = *parent.children[i];
      switch (s.kind) {
        case NodeKind::Return:
          out.push_back(make_return(s.children.empty() ? nullptr : expr(*s.children.front())));
          break;
        case NodeKind::Expr:
          out.push_back(make_expression_statement(expr(*s.children.front())));
          break;
        case NodeKind::If:
          // Child 0 is the condition, the next split children are the first arm and the rest the
          // else arm. With split 2 and four children, the arms are 1..3 and 3..4, ends excluded.
          out.push_back(make_if(expr(*s.children.front()), block(s, 1, 1 + s.split),
                                block(s, 1 + s.split, s.children.size())));
          break;
        case NodeKind::Pass:
          break;
        default:
          reject(std::string("cannot compile '") + kind_name(s.kind) + "'.");
      }
    }
    return out;
  }

  // Only the key is copied; the bound names and the kind label are views, so the caller's storage
  // must last until compile returns.
  std::string key_;
  std::span<const std::string> params_;
  std::string_view kind_label_;
};

}  // namespace

FormulaPtr compile_formula_tree(std::string_view key, const Node& root, std::span<const std::string> params,
                                std::string_view kind_label) {
  return Compiler(key, params, kind_label).compile(root);
}

}  // namespace rolk
