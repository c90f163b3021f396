/*
 * Walks a parsed formula and throws FormulaCheckError at the first node the language does not
 * allow. Each node is tested by kind, then, if it is a name, against the allowed names, or, if it
 * is a call, by what it calls. Its children are queued only once it has passed, so the compiler
 * receives trees made of listed kinds alone.
 */
#include "formula/formula_checker.h"

#include <algorithm>
#include <array>
#include <deque>

#include "formula/formula.h"

namespace rolk {
namespace {

constexpr std::array<std::string_view, 6> kFunctions = {"abs", "float", "int", "max", "min", "round"};

// The statements of a body, the implicit function head that binds the formula's names,
// literals, names, arithmetic, the logical and comparison operators, conditionals and calls.
bool whitelisted(NodeKind k) {
  // Refusal is the default, so a kind added to NodeKind stays forbidden until it is listed here.
  // Keyword arguments, starred arguments and `in` are refused this way.
  switch (k) {
    case NodeKind::Module:
    case NodeKind::Expression:
    case NodeKind::FunctionDef:
    case NodeKind::arguments:
    case NodeKind::arg:
    case NodeKind::Return:
    case NodeKind::If:
    case NodeKind::Pass:
    case NodeKind::Expr:
    case NodeKind::Constant:
    case NodeKind::Name:
    case NodeKind::BinOp:
    case NodeKind::Add:
    case NodeKind::Sub:
    case NodeKind::Mult:
    case NodeKind::Div:
    case NodeKind::FloorDiv:
    case NodeKind::Mod:
    case NodeKind::Pow:
    case NodeKind::UnaryOp:
    case NodeKind::UAdd:
    case NodeKind::USub:
    case NodeKind::Not:
    case NodeKind::BoolOp:
    case NodeKind::And:
    case NodeKind::Or:
    case NodeKind::Compare:
    case NodeKind::Eq:
    case NodeKind::NotEq:
    case NodeKind::Lt:
    case NodeKind::LtE:
    case NodeKind::Gt:
    case NodeKind::GtE:
    case NodeKind::IfExp:
    case NodeKind::Call:
      return true;
    default:
      return false;
  }
}

std::string list_text(const std::vector<std::string>& names) {
  std::string out = "[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += "'" + names[i] + "'";
  }
  return out + "]";
}

std::string prefix(std::string_view key) { return "Formula '" + std::string(key) + "': "; }

}  // namespace

bool is_formula_function(std::string_view name) {
  return std::find(kFunctions.begin(), kFunctions.end(), name) != kFunctions.end();
}

// The fixed names already cover the usual params, hence the removal of duplicates. Sorting must
// come first: unique drops only neighbours, and check_formula_tree searches the result by
// bisection.
std::vector<std::string> allowed_formula_names(std::span<const std::string> params) {
  std::vector<std::string> names = {"v", "None", "True", "False", "level", "base_cost"};
  names.insert(names.end(), params.begin(), params.end());
  names.insert(names.end(), kFunctions.begin(), kFunctions.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void check_formula_tree(std::string_view key, std::string_view source, const Node& root,
                        std::span<const std::string> params) {
  const std::vector<std::string> allowed = allowed_formula_names(params);
  // Breadth first, so the fault nearest the root is reported: in `(1 | 2) + x` the unknown name x
  // comes before the deeper BitOr.
  std::deque<const Node*> queue{&root};
  while (!queue.empty()) {
    const Node& n = *queue.front();
    queue.pop_front();
    if (!whitelisted(n.kind))
      throw FormulaCheckError(prefix(key) + "forbidden construct '" + kind_name(n.kind) +
                              "' — only arithmetic expressions are allowed in TOML formulas.");
    if (n.kind == NodeKind::Name && !std::binary_search(allowed.begin(), allowed.end(), n.text))
      throw FormulaCheckError(prefix(key) + "unknown name '" + n.text +
                              "' — allowed names are: " + list_text(allowed) + ".");
    if (n.kind == NodeKind::Call) {
      // A call leaves the queue before its callee, so `foo(1)` is reported as a forbidden call,
      // not an unknown name. `v(1)` fails here too, though v is an allowed name.
      const Node& callee = *n.children.front();
      if (callee.kind != NodeKind::Name || !is_formula_function(callee.text)) {
        // The node's offsets index `source`, which must be the very text the tree was parsed from.
        const std::string written(source.substr(callee.begin, callee.end - callee.begin));
        throw FormulaCheckError(prefix(key) + "forbidden call '" + written + "' — only " +
                                list_text({kFunctions.begin(), kFunctions.end()}) + " are allowed.");
      }
    }
    for (const auto& c : n.children) queue.push_back(c.get());
  }
}

}  // namespace rolk
