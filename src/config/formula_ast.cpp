/*
 * Translates a syntax node's kind into its name through one switch, with no state. The names are
 * those of the classes in Python's ast module, spelled the same way, so text built from them
 * matches what Python calls the same construct.
 */
#include "config/formula_ast.h"

namespace rolk {

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* kind_name(NodeKind kind) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // newly added kind that has no name here.
  switch (kind) {
    case NodeKind::Module: return "Module";
    case NodeKind::Expression: return "Expression";
    case NodeKind::FunctionDef: return "FunctionDef";
    case NodeKind::AsyncFunctionDef: return "AsyncFunctionDef";
    case NodeKind::ClassDef: return "ClassDef";
    case NodeKind::Return: return "Return";
    case NodeKind::Delete: return "Delete";
    case NodeKind::Assign: return "Assign";
    case NodeKind::AugAssign: return "AugAssign";
    case NodeKind::AnnAssign: return "AnnAssign";
    case NodeKind::For: return "For";
    case NodeKind::AsyncFor: return "AsyncFor";
    case NodeKind::While: return "While";
    case NodeKind::If: return "If";
    case NodeKind::With: return "With";
    case NodeKind::AsyncWith: return "AsyncWith";
    case NodeKind::Raise: return "Raise";
    case NodeKind::Try: return "Try";
    case NodeKind::TryStar: return "TryStar";
    case NodeKind::Assert: return "Assert";
    case NodeKind::Import: return "Import";
    case NodeKind::ImportFrom: return "ImportFrom";
    case NodeKind::Global: return "Global";
    case NodeKind::Nonlocal: return "Nonlocal";
    case NodeKind::Expr: return "Expr";
    case NodeKind::Pass: return "Pass";
    case NodeKind::Break: return "Break";
    case NodeKind::Continue: return "Continue";
    // Expressions start here: `x and y` is a BoolOp node whose operator is the separate kind And
    // further down. If above is the statement, IfExp below is the `a if c else b` form.
    case NodeKind::BoolOp: return "BoolOp";
    case NodeKind::NamedExpr: return "NamedExpr";
    case NodeKind::BinOp: return "BinOp";
    case NodeKind::UnaryOp: return "UnaryOp";
    case NodeKind::Lambda: return "Lambda";
    case NodeKind::IfExp: return "IfExp";
    case NodeKind::Dict: return "Dict";
    case NodeKind::Set: return "Set";
    case NodeKind::ListComp: return "ListComp";
    case NodeKind::SetComp: return "SetComp";
    case NodeKind::DictComp: return "DictComp";
    case NodeKind::GeneratorExp: return "GeneratorExp";
    case NodeKind::Await: return "Await";
    case NodeKind::Yield: return "Yield";
    case NodeKind::YieldFrom: return "YieldFrom";
    case NodeKind::Compare: return "Compare";
    case NodeKind::Call: return "Call";
    case NodeKind::JoinedStr: return "JoinedStr";
    case NodeKind::Constant: return "Constant";
    case NodeKind::Attribute: return "Attribute";
    case NodeKind::Subscript: return "Subscript";
    case NodeKind::Starred: return "Starred";
    case NodeKind::Name: return "Name";
    case NodeKind::List: return "List";
    case NodeKind::Tuple: return "Tuple";
    case NodeKind::Slice: return "Slice";
    // From here come the operators, which in Python's ast are nodes of their own: `a + b` is a
    // BinOp holding Add, `-a` a UnaryOp holding USub, `a < b` a Compare holding Lt.
    case NodeKind::And: return "And";
    case NodeKind::Or: return "Or";
    case NodeKind::Add: return "Add";
    case NodeKind::Sub: return "Sub";
    case NodeKind::Mult: return "Mult";
    case NodeKind::MatMult: return "MatMult";
    case NodeKind::Div: return "Div";
    case NodeKind::Mod: return "Mod";
    case NodeKind::Pow: return "Pow";
    case NodeKind::LShift: return "LShift";
    case NodeKind::RShift: return "RShift";
    case NodeKind::BitOr: return "BitOr";
    case NodeKind::BitXor: return "BitXor";
    case NodeKind::BitAnd: return "BitAnd";
    case NodeKind::FloorDiv: return "FloorDiv";
    case NodeKind::Invert: return "Invert";
    case NodeKind::Not: return "Not";
    case NodeKind::UAdd: return "UAdd";
    case NodeKind::USub: return "USub";
    case NodeKind::Eq: return "Eq";
    case NodeKind::NotEq: return "NotEq";
    case NodeKind::Lt: return "Lt";
    case NodeKind::LtE: return "LtE";
    case NodeKind::Gt: return "Gt";
    case NodeKind::GtE: return "GtE";
    case NodeKind::Is: return "Is";
    case NodeKind::IsNot: return "IsNot";
    case NodeKind::In: return "In";
    case NodeKind::NotIn: return "NotIn";
    // Most of these helper kinds start with a lower-case letter because Python's ast spells them
    // so; ExceptHandler does not.
    case NodeKind::keyword: return "keyword";
    case NodeKind::arguments: return "arguments";
    case NodeKind::arg: return "arg";
    case NodeKind::alias: return "alias";
    case NodeKind::comprehension: return "comprehension";
    case NodeKind::ExceptHandler: return "ExceptHandler";
    case NodeKind::withitem: return "withitem";
  }
  // Reached when the value matches no case, for example an integer cast to NodeKind; without it
  // the function would end with no return value.
  return "?";
}

}  // namespace rolk
