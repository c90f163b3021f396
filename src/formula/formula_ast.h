#pragma once
// The syntax tree of a formula. The parser reads a generous part of the general-purpose
// syntax that config authors tend to try (attribute access, subscripts, assignments, loops,
// lambdas ...) so the check can name the construct it refuses instead of reporting a bare
// syntax error. Node kinds carry the names that syntax-tree tools commonly give them, which
// authors will recognise ('Attribute', 'Subscript', 'BitOr', 'keyword').
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rolk {

enum class NodeKind : std::uint8_t {
  // roots
  Module,
  Expression,
  // statements
  FunctionDef,
  AsyncFunctionDef,
  ClassDef,
  Return,
  Delete,
  Assign,
  AugAssign,
  AnnAssign,
  For,
  AsyncFor,
  While,
  If,
  With,
  AsyncWith,
  Raise,
  Try,
  TryStar,
  Assert,
  Import,
  ImportFrom,
  Global,
  Nonlocal,
  Expr,
  Pass,
  Break,
  Continue,
  // expressions
  BoolOp,
  NamedExpr,
  BinOp,
  UnaryOp,
  Lambda,
  IfExp,
  Dict,
  Set,
  ListComp,
  SetComp,
  DictComp,
  GeneratorExp,
  Await,
  Yield,
  YieldFrom,
  Compare,
  Call,
  JoinedStr,
  Constant,
  Attribute,
  Subscript,
  Starred,
  Name,
  List,
  Tuple,
  Slice,
  // operators, nodes of their own so a forbidden one is reported by name
  And,
  Or,
  Add,
  Sub,
  Mult,
  MatMult,
  Div,
  Mod,
  Pow,
  LShift,
  RShift,
  BitOr,
  BitXor,
  BitAnd,
  FloorDiv,
  Invert,
  Not,
  UAdd,
  USub,
  Eq,
  NotEq,
  Lt,
  LtE,
  Gt,
  GtE,
  Is,
  IsNot,
  In,
  NotIn,
  // parts of other constructs
  keyword,
  arguments,
  arg,
  alias,
  comprehension,
  ExceptHandler,
  withitem,
};

const char* kind_name(NodeKind kind);

enum class ConstKind : std::uint8_t { None, True, False, Int, Float, Imaginary, Str, Bytes, Ellipsis };

// One node. Children are kept in the order of the construct, operators included, which is the
// order the check visits them in:
//   BinOp [left, op, right]; UnaryOp [op, operand]; BoolOp [op, values...];
//   Compare [left, ops..., comparators...]; IfExp [test, body, orelse];
//   Call [func, positional args..., keywords...]; If [test, body..., orelse...] (split = body size);
//   Expression [body]; Module [statements...]; Return [value?]; Expr [value].
struct Node {
  NodeKind kind;
  ConstKind const_kind = ConstKind::None;  // for Constant
  std::uint32_t split = 0;
  int line = 0;
  int col = 0;
  std::size_t begin = 0;  // byte span in the formula text
  std::size_t end = 0;
  // The span with any brackets around the node: a construct that starts with a bracketed
  // part starts at its bracket.
  std::size_t outer_begin = 0;
  std::size_t outer_end = 0;
  int outer_line = 0;
  int outer_col = 0;
  int height = 1;
  std::string text;  // a Name's identifier, a Constant's literal text
  std::vector<std::unique_ptr<Node>> children;

  explicit Node(NodeKind k) : kind(k) {}
};

using NodePtr = std::unique_ptr<Node>;

}  // namespace rolk
