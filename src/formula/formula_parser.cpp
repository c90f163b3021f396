/*
 * Builds a syntax tree from the lexer's tokens by recursive descent, either for one expression or
 * for a body of statements. parse_formula creates a Parser, which holds the whole token list and a
 * cursor, and starts it at the root of the wanted form; each grammar level calls the next tighter
 * one and hands back the node it built. Nodes start in make or make_at, grow through add and
 * close, and keep their children in an order set by their kind, which can differ from the text.
 * Guard limits nested calls and add limits the tree's height. The first fault throws and ends the
 * parse.
 */
#include "formula/formula_parser.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rolk {
namespace {

struct OpEntry {
  std::string_view text;
  NodeKind kind;
};

// Binary operator levels, loosest first; each is left-associative.
constexpr std::array<OpEntry, 1> kBitOr = {{{"|", NodeKind::BitOr}}};
constexpr std::array<OpEntry, 1> kBitXor = {{{"^", NodeKind::BitXor}}};
constexpr std::array<OpEntry, 1> kBitAnd = {{{"&", NodeKind::BitAnd}}};
constexpr std::array<OpEntry, 2> kShift = {{{"<<", NodeKind::LShift}, {">>", NodeKind::RShift}}};
constexpr std::array<OpEntry, 2> kArith = {{{"+", NodeKind::Add}, {"-", NodeKind::Sub}}};
constexpr std::array<OpEntry, 5> kTerm = {{{"*", NodeKind::Mult},
                                           {"/", NodeKind::Div},
                                           {"//", NodeKind::FloorDiv},
                                           {"%", NodeKind::Mod},
                                           {"@", NodeKind::MatMult}}};
// Each form maps to the kind of its plain operator, so '+=' leads to the same Add node as '+'.
constexpr std::array<OpEntry, 13> kAugAssign = {{{"+=", NodeKind::Add},
                                                 {"-=", NodeKind::Sub},
                                                 {"*=", NodeKind::Mult},
                                                 {"@=", NodeKind::MatMult},
                                                 {"/=", NodeKind::Div},
                                                 {"%=", NodeKind::Mod},
                                                 {"&=", NodeKind::BitAnd},
                                                 {"|=", NodeKind::BitOr},
                                                 {"^=", NodeKind::BitXor},
                                                 {"<<=", NodeKind::LShift},
                                                 {">>=", NodeKind::RShift},
                                                 {"**=", NodeKind::Pow},
                                                 {"//=", NodeKind::FloorDiv}}};
constexpr std::array<OpEntry, 6> kCompare = {{{"==", NodeKind::Eq},
                                              {"!=", NodeKind::NotEq},
                                              {"<", NodeKind::Lt},
                                              {"<=", NodeKind::LtE},
                                              {">", NodeKind::Gt},
                                              {">=", NodeKind::GtE}}};

// Compares the whole token text, so the order of entries does not matter: '<' cannot match a '<='
// token. The result points into one of the constant tables and stays valid after the cursor moves.
// Null means that the token is no operator of this table.
template <std::size_t N>
const OpEntry* find_op(const std::array<OpEntry, N>& table, const Token& t) {
  if (t.kind != TokenKind::Op) return nullptr;
  for (const OpEntry& e : table)
    if (t.text == e.text) return &e;
  return nullptr;
}

// How the syntax-error messages name a construct that cannot be assigned to.
std::string describe(const Node& n) {
  switch (n.kind) {
    case NodeKind::Call:
      return "function call";
    case NodeKind::Constant:
      if (n.const_kind == ConstKind::True) return "True";
      if (n.const_kind == ConstKind::False) return "False";
      if (n.const_kind == ConstKind::None) return "None";
      if (n.const_kind == ConstKind::Ellipsis) return "ellipsis";
      return "literal";
    case NodeKind::Compare:
      return "comparison";
    case NodeKind::IfExp:
      return "conditional expression";
    case NodeKind::Lambda:
      return "lambda";
    case NodeKind::NamedExpr:
      return "named expression";
    case NodeKind::JoinedStr:
      return "f-string expression";
    case NodeKind::Dict:
      return "dict literal";
    case NodeKind::Set:
      return "set display";
    case NodeKind::ListComp:
      return "list comprehension";
    case NodeKind::SetComp:
      return "set comprehension";
    case NodeKind::DictComp:
      return "dict comprehension";
    case NodeKind::GeneratorExp:
      return "generator expression";
    case NodeKind::Await:
      return "await expression";
    case NodeKind::Yield:
    case NodeKind::YieldFrom:
      return "yield expression";
    case NodeKind::Tuple:
      return "tuple";
    case NodeKind::List:
      return "list";
    case NodeKind::Starred:
      return "starred";
    case NodeKind::Attribute:
      return "attribute";
    case NodeKind::Subscript:
      return "subscript";
    case NodeKind::Name:
      return "name";
    // Arithmetic and sign operations end up here, so a + b = 1 gives "cannot assign to
    // expression".
    default:
      return "expression";
  }
}

// Keeps messages short: a text of more than 24 bytes is cut to its first 21 and three dots, 24 in
// all.
std::string shown(const Token& t) {
  std::string s = t.text;
  if (s.size() > 24) s = s.substr(0, 21) + "...";
  return s;
}

class Parser {
 public:
  // The lexer runs here, so bad characters and unbalanced brackets are reported before any
  // parsing. toks_ is not changed afterwards, which keeps the Token references used throughout the
  // class valid while the cursor moves.
  explicit Parser(std::string_view text) : toks_(tokenize(text)) {}

  NodePtr expression_form() {
    auto root = make(NodeKind::Expression, tok());
    // The root covers the text from its first byte, even if comment lines stand before the first
    // token.
    root->begin = 0;
    if (tok().kind == TokenKind::End) fail_at(tok(), "the formula is empty");
    if (tok().kind == TokenKind::Keyword && is_statement_keyword(tok().text))
      fail_at(
          tok(),
          "'" + tok().text +
              "' begins a statement; only a stat formula of several lines with 'return' may hold statements");
    add(*root, value_expressions());
    if (tok().kind != TokenKind::Newline) unexpected(tok());
    advance();
    // Something follows on a later line. Indent and Dedent are stepped over so that the message
    // points at the first thing written there.
    if (tok().kind != TokenKind::End) {
      while (tok().kind == TokenKind::Indent || tok().kind == TokenKind::Dedent) advance();
      fail_at(tok(), "an expression continues on a new line only inside parentheses");
    }
    return root;
  }

  // Reads statements up to End. Text without any statement gives a Module without children,
  // whereas expression_form refuses empty text.
  NodePtr body_form() {
    auto root = make(NodeKind::Module, tok());
    root->begin = 0;
    while (tok().kind != TokenKind::End) {
      if (tok().kind == TokenKind::Indent) fail_at(tok(), "unexpected indent");
      if (tok().kind == TokenKind::Newline || tok().kind == TokenKind::Dedent) {
        advance();
        continue;
      }
      statement(*root);
    }
    return root;
  }

 private:
  // Counts nested parser calls; throwing from the constructor abandons the whole parse.
  class Guard {
   public:
    // Guards stand in statement, if_statement, test, not_test and factor. Brackets, blocks, elif
    // chains and repeated prefix operators come back through one of these, so a new recursive path
    // must also pass one or get its own.
    explicit Guard(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxParseDepth) p_.fail_at(p_.tok(), "the formula is nested too deeply");
    }
    ~Guard() { --p_.depth_; }
    // A copy would lower depth_ a second time for a single increase.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    Parser& p_;
  };

  // ---- tokens and nodes ----

  const Token& tok() const { return toks_[i_]; }
  // Beyond the end this gives the last token, which is End, so lookahead needs no bounds check.
  const Token& peek(std::size_t k = 1) const { return toks_[std::min(i_ + k, toks_.size() - 1)]; }
  // Returns the token being left, not the new one. The cursor stops on the final End token, so
  // tok() stays valid however often this is called there.
  const Token& advance() {
    const Token& t = toks_[i_];
    if (i_ + 1 < toks_.size()) ++i_;
    return t;
  }
  bool at(std::string_view s) const { return tok().is(s); }
  bool accept(std::string_view s) {
    if (!at(s)) return false;
    advance();
    return true;
  }
  void expect(std::string_view s, const std::string& description) {
    if (!accept(s)) fail_at(tok(), description);
  }

  [[noreturn]] void fail_at(const Token& t, std::string description) {
    throw FormulaSyntaxError{std::move(description), t.line, t.col};
  }
  // Uses the node's own start. bracketed leaves that alone, so for an expression in brackets the
  // message points inside them.
  [[noreturn]] void fail_node(const Node& n, std::string description) {
    throw FormulaSyntaxError{std::move(description), n.line, n.col};
  }

  [[noreturn]] void unexpected(const Token& t) {
    switch (t.kind) {
      case TokenKind::Indent:
        fail_at(t, "unexpected indent");
      case TokenKind::Newline:
      case TokenKind::Dedent:
      case TokenKind::End:
        fail_at(t, "unexpected end of line");
      case TokenKind::Name:
      case TokenKind::Number:
      case TokenKind::String:
        // Two operands side by side, as in a b, end up here, hence the hint about an operator.
        fail_at(t, "unexpected '" + shown(t) + "' (is an operator missing before it?)");
      default:
        break;
    }
    if (t.is("=")) fail_at(t, "unexpected '=' (to compare, write '==')");
    fail_at(t, "unexpected '" + shown(t) + "'");
  }

  // t has to be the current token, because the text after "after" is taken from the token just
  // before the cursor: '1 +' gives "expected an expression after '+'". Line-structure tokens are
  // left out there, as they have no text to show.
  [[noreturn]] void expected_expression(const Token& t) {
    std::string where;
    if (i_ > 0) {
      const Token& prev = toks_[i_ - 1];
      if (prev.kind != TokenKind::Newline && prev.kind != TokenKind::Indent && prev.kind != TokenKind::Dedent)
        where = " after '" + shown(prev) + "'";
    }
    if (t.kind == TokenKind::Indent) fail_at(t, "unexpected indent");
    if (t.kind == TokenKind::Newline || t.kind == TokenKind::End || t.kind == TokenKind::Dedent)
      fail_at(t, "expected an expression" + where);
    fail_at(t, "expected an expression" + where + ", found '" + shown(t) + "'");
  }

  static bool is_statement_keyword(std::string_view k) {
    static constexpr std::array<std::string_view, 17> kStatements = {
        "if",   "elif",   "else", "for",    "while",    "def", "class", "import", "from",
        "pass", "return", "del",  "global", "nonlocal", "try", "with",  "raise"};
    return std::find(kStatements.begin(), kStatements.end(), k) != kStatements.end();
  }

  // Own and outer span both begin as the span of the given token. add and close stretch the end
  // later, and bracketed moves the outer span.
  NodePtr make(NodeKind k, const Token& start) {
    auto n = std::make_unique<Node>(k);
    n->line = n->outer_line = start.line;
    n->col = n->outer_col = start.col;
    n->begin = n->outer_begin = start.begin;
    n->end = n->outer_end = start.end;
    return n;
  }
  // A node that begins where its first part begins, brackets included (a binary operation
  // at its left operand).
  static NodePtr make_at(NodeKind k, const Node& first) {
    // The outer values are read so that (a) + b starts at the bracket and not at a. Callers must
    // do this before they move the operand's pointer into the new node.
    auto n = std::make_unique<Node>(k);
    n->line = n->outer_line = first.outer_line;
    n->col = n->outer_col = first.outer_col;
    n->begin = n->outer_begin = first.outer_begin;
    n->end = n->outer_end = first.outer_end;
    return n;
  }
  // Height and end are read from the child at this moment, so a child must be finished before it
  // is added. The end is a maximum, so children can be added in an order other than that of the
  // text.
  void add(Node& parent, NodePtr child) {
    parent.height = std::max(parent.height, child->height + 1);
    // The loops in binary and primary deepen the tree without nesting calls: each further operator
    // in a + b + c adds a level that Guard does not see. The height is therefore checked here as
    // well.
    if (parent.height > kMaxTreeHeight) fail_node(parent, "the formula is nested too deeply");
    parent.end = std::max(parent.end, child->outer_end);
    parent.outer_end = std::max(parent.outer_end, parent.end);
    parent.children.push_back(std::move(child));
  }
  // Stretches the span over tokens that get no child of their own, such as a closing bracket or an
  // attribute's name.
  void close(Node& n, const Token& last) {
    n.end = std::max(n.end, last.end);
    n.outer_end = std::max(n.outer_end, n.end);
  }
  // Widens a node's outer span to the brackets around it.
  static void bracketed(Node& n, const Token& open, const Token& close_token) {
    // For ((a)) this runs twice, and the outer pair wins because it comes last. line, col, begin
    // and end remain those of the content.
    n.outer_begin = open.begin;
    n.outer_line = open.line;
    n.outer_col = open.col;
    n.outer_end = close_token.end;
  }

  // Used after a comma to tell a trailing one from one that has another item behind it. In 'for a,
  // in b' the word 'in' starts no expression, so the target list ends there.
  bool starts_expression(const Token& t) const {
    switch (t.kind) {
      case TokenKind::Name:
      case TokenKind::Number:
      case TokenKind::String:
        return true;
      case TokenKind::Keyword:
        return t.text == "not" || t.text == "lambda" || t.text == "await" || t.text == "None" ||
               t.text == "True" || t.text == "False";
      case TokenKind::Op:
        return t.text == "(" || t.text == "[" || t.text == "{" || t.text == "-" || t.text == "+" ||
               t.text == "~" || t.text == "..." || t.text == "*";
      default:
        return false;
    }
  }

  // ---- statements ----

  void statement(Node& parent) {
    Guard guard(*this);
    const Token& t = tok();
    if (t.kind == TokenKind::Keyword) {
      if (t.text == "if") return add(parent, if_statement());
      if (t.text == "while") return add(parent, while_statement(NodeKind::While));
      if (t.text == "for") return add(parent, for_statement(NodeKind::For));
      if (t.text == "try") return add(parent, try_statement());
      if (t.text == "with") return add(parent, with_statement(NodeKind::With));
      if (t.text == "def") return add(parent, def_statement(NodeKind::FunctionDef, {}));
      if (t.text == "class") return add(parent, class_statement({}));
      if (t.text == "async") return add(parent, async_statement({}));
      // if, for, while and try take the else that belongs to them, and if takes its elif, so one
      // that arrives here has no owner.
      if (t.text == "elif" || t.text == "else")
        fail_at(t, "'" + t.text + "' without an 'if' before it at the same indentation");
      if (t.text == "except" || t.text == "finally")
        fail_at(t, "'" + t.text + "' without a 'try' before it at the same indentation");
    }
    if (t.is("@")) return decorated(parent);
    simple_line(parent);
  }

  void simple_line(Node& parent) {
    add(parent, small_statement());
    // The last semicolon may stand at the end of the line, so 'a; b;' holds two statements. The
    // Newline is consumed below, which leaves the cursor at the start of the next line.
    while (accept(";")) {
      if (tok().kind == TokenKind::Newline) break;
      add(parent, small_statement());
    }
    if (tok().kind != TokenKind::Newline) unexpected(tok());
    advance();
  }

  // The statements of a block go straight into `parent`, after its other parts.
  void block(Node& parent, const Token& head) {
    // A body on the line of the colon is read as simple statements only. 'if a: if b: c' is
    // refused, because small_statement has no case for a second 'if' and reads it as a faulty
    // expression.
    if (tok().kind != TokenKind::Newline) return simple_line(parent);
    advance();
    if (tok().kind != TokenKind::Indent)
      fail_at(tok(),
              "expected an indented block after '" + head.text + "' on line " + std::to_string(head.line));
    advance();
    while (tok().kind != TokenKind::Dedent && tok().kind != TokenKind::End) {
      if (tok().kind == TokenKind::Indent) fail_at(tok(), "unexpected indent");
      statement(parent);
    }
    // Passes the Dedent that closes this block. If the loop stopped at End, the cursor stays where
    // it is.
    advance();
  }

  void colon() { expect(":", "expected ':'"); }

  NodePtr if_statement() {
    Guard guard(*this);
    const Token& head = advance();
    auto node = make(NodeKind::If, head);
    add(*node, named_expression());
    colon();
    block(*node, head);
    // The number of body statements, taken before the else part is added. With a test and two
    // statements children holds 3, split becomes 2, and the else part starts at index 3.
    node->split = static_cast<std::uint32_t>(node->children.size() - 1);
    // An elif becomes a nested If and the only child of the else part. It takes the remaining elif
    // and else branches itself, so the outer If looks no further.
    if (at("elif")) {
      add(*node, if_statement());
    } else if (at("else")) {
      const Token& e = advance();
      colon();
      block(*node, e);
    }
    return node;
  }

  NodePtr while_statement(NodeKind kind) {
    const Token& head = advance();
    auto node = make(kind, head);
    add(*node, named_expression());
    colon();
    block(*node, head);
    else_block(*node);
    return node;
  }

  // Appends the else statements right behind the body in the same list of children; without an
  // else the node stays as it is.
  void else_block(Node& node) {
    if (!at("else")) return;
    const Token& e = advance();
    colon();
    block(node, e);
  }

  NodePtr for_statement(NodeKind kind) {
    const Token& head = advance();
    auto node = make(kind, head);
    add(*node, target_list("assign to"));
    expect("in", "expected 'in'");
    add(*node, star_expressions());
    colon();
    block(*node, head);
    else_block(*node);
    return node;
  }

  NodePtr try_statement() {
    const Token& head = advance();
    auto node = make(NodeKind::Try, head);
    colon();
    block(*node, head);
    bool handlers = false;
    while (at("except")) {
      const Token& e = advance();
      handlers = true;
      // A single 'except*' marks the whole statement, not just this handler.
      if (accept("*")) node->kind = NodeKind::TryStar;
      auto handler = make(NodeKind::ExceptHandler, e);
      if (!at(":")) {
        add(*handler, test());
        if (accept("as")) expect_name();
      }
      colon();
      block(*handler, e);
      add(*node, std::move(handler));
    }
    // An else needs at least one handler before it. A try followed directly by else skips this,
    // finds no finally and ends in the error below.
    if (handlers) else_block(*node);
    if (at("finally")) {
      const Token& f = advance();
      colon();
      block(*node, f);
    } else if (!handlers) {
      fail_at(tok(), "expected 'except' or 'finally' block");
    }
    return node;
  }

  NodePtr with_statement(NodeKind kind) {
    const Token& head = advance();
    auto node = make(kind, head);
    // Each item is a node of its own with the context expression and, after 'as', the target. The
    // body follows the items in the children.
    do {
      auto item = make(NodeKind::withitem, tok());
      add(*item, test());
      if (accept("as")) add(*item, target_list("assign to"));
      add(*node, std::move(item));
    } while (accept(","));
    colon();
    block(*node, head);
    return node;
  }

  // The decorators are read first but handed on, because in the children they come after the body.
  // The definition's node starts at its own keyword, not at the '@'.
  void decorated(Node& parent) {
    std::vector<NodePtr> decorators;
    while (at("@")) {
      advance();
      decorators.push_back(named_expression());
      if (tok().kind != TokenKind::Newline) fail_at(tok(), "expected a new line after the decorator");
      advance();
    }
    if (at("def")) return add(parent, def_statement(NodeKind::FunctionDef, std::move(decorators)));
    if (at("class")) return add(parent, class_statement(std::move(decorators)));
    if (at("async")) return add(parent, async_statement(std::move(decorators)));
    fail_at(tok(), "expected 'def' or 'class' after a decorator");
  }

  NodePtr async_statement(std::vector<NodePtr> decorators) {
    const Token& a = advance();
    NodePtr node;
    if (at("def")) {
      node = def_statement(NodeKind::AsyncFunctionDef, std::move(decorators));
    } else if (decorators.empty() && at("for")) {
      // Decorators go only with a definition, so '@' before 'async for' or 'async with' ends in
      // the error below.
      node = for_statement(NodeKind::AsyncFor);
    } else if (decorators.empty() && at("with")) {
      node = with_statement(NodeKind::AsyncWith);
    } else {
      fail_at(tok(), "expected 'def', 'for' or 'with' after 'async'");
    }
    // The inner parser began its node at 'def', 'for' or 'with'; these three values are moved back
    // to the 'async' before it.
    node->line = a.line;
    node->col = a.col;
    node->begin = a.begin;
    return node;
  }

  // FunctionDef [arguments, body..., decorators..., returns?]
  NodePtr def_statement(NodeKind kind, std::vector<NodePtr> decorators) {
    const Token& head = advance();
    auto node = make(kind, head);
    expect_name();
    expect("(", "expected '('");
    add(*node, parameters(")", true));
    expect(")", "expected ')'");
    // The return annotation stands before the body in the text but is held back and added last,
    // behind the decorators.
    NodePtr returns;
    if (accept("->")) returns = test();
    colon();
    block(*node, head);
    for (auto& d : decorators) add(*node, std::move(d));
    if (returns) add(*node, std::move(returns));
    return node;
  }

  NodePtr class_statement(std::vector<NodePtr> decorators) {
    const Token& head = advance();
    auto node = make(NodeKind::ClassDef, head);
    expect_name();
    if (at("(")) {
      // The list after a class name follows the rules for call arguments, so it is read into a
      // Call without a callee. Its children, positional ones before keywords, move over to the
      // class node and the Call is dropped.
      auto call = call_arguments(make(NodeKind::Call, head));
      for (auto& c : call->children) add(*node, std::move(c));
    }
    colon();
    block(*node, head);
    for (auto& d : decorators) add(*node, std::move(d));
    return node;
  }

  const Token& expect_name() {
    if (tok().kind != TokenKind::Name) fail_at(tok(), "expected a name");
    return advance();
  }

  NodePtr small_statement() {
    const Token& t = tok();
    if (t.kind == TokenKind::Keyword) {
      if (t.text == "pass") return make(NodeKind::Pass, advance());
      if (t.text == "break") return make(NodeKind::Break, advance());
      if (t.text == "continue") return make(NodeKind::Continue, advance());
      if (t.text == "return") {
        auto node = make(NodeKind::Return, advance());
        // The value may be missing; a Newline or ';' right after the keyword leaves the node
        // without children.
        if (tok().kind != TokenKind::Newline && !at(";")) add(*node, star_expressions());
        return node;
      }
      if (t.text == "raise") {
        auto node = make(NodeKind::Raise, advance());
        if (tok().kind != TokenKind::Newline && !at(";")) {
          add(*node, test());
          if (accept("from")) add(*node, test());
        }
        return node;
      }
      if (t.text == "global" || t.text == "nonlocal") {
        // t remains a reference to the keyword while advance moves the cursor, so the order in
        // which the two arguments are evaluated does not matter. The names that follow only
        // stretch the span.
        auto node = make(t.text == "global" ? NodeKind::Global : NodeKind::Nonlocal, advance());
        do close(*node, expect_name());
        while (accept(","));
        return node;
      }
      if (t.text == "del") {
        auto node = make(NodeKind::Delete, advance());
        // 'del a, b' gives a single Tuple child. check_target goes through its items and, for this
        // verb, refuses a starred one.
        auto targets = star_expressions();
        check_target(*targets, "delete");
        add(*node, std::move(targets));
        return node;
      }
      if (t.text == "assert") {
        auto node = make(NodeKind::Assert, advance());
        add(*node, test());
        if (accept(",")) add(*node, test());
        return node;
      }
      if (t.text == "import") return import_statement();
      if (t.text == "from") return from_import_statement();
    }
    return expression_statement();
  }

  NodePtr dotted_alias() {
    auto alias = make(NodeKind::alias, tok());
    close(*alias, expect_name());
    while (accept(".")) close(*alias, expect_name());
    if (accept("as")) close(*alias, expect_name());
    return alias;
  }

  NodePtr import_statement() {
    auto node = make(NodeKind::Import, advance());
    do add(*node, dotted_alias());
    while (accept(","));
    return node;
  }

  NodePtr from_import_statement() {
    auto node = make(NodeKind::ImportFrom, advance());
    bool relative = false;
    // The lexer packs three dots into one token, so 'from ....a' arrives as '...' and '.'. Dots
    // also make the module name optional, as in 'from . import x'.
    while (at(".") || at("...")) {
      advance();
      relative = true;
    }
    if (!at("import")) {
      expect_name();
      while (accept(".")) expect_name();
    } else if (!relative) {
      fail_at(tok(), "expected a module name");
    }
    expect("import", "expected 'import'");
    if (at("*")) {
      add(*node, make(NodeKind::alias, advance()));
      return node;
    }
    const bool paren = accept("(");
    do {
      // Inside brackets a comma may stand before the closing one. Without them a trailing comma
      // leads to "expected a name".
      if (paren && at(")")) break;
      auto alias = make(NodeKind::alias, tok());
      expect_name();
      if (accept("as")) expect_name();
      add(*node, std::move(alias));
    } while (accept(","));
    if (paren) expect(")", "expected ')'");
    return node;
  }

  NodePtr expression_statement() {
    // The line is read as an expression first, and only the token after it tells which statement
    // it is. Whether the left side can be a target is checked afterwards, so the parser never has
    // to go back.
    NodePtr first = at("yield") ? yield_expression() : star_expressions();
    if (at("=")) {
      std::vector<NodePtr> parts;
      parts.push_back(std::move(first));
      while (accept("=")) parts.push_back(at("yield") ? yield_expression() : star_expressions());
      auto node = make_at(NodeKind::Assign, *parts.front());
      // For a = b = 1 the parts are a, b and 1; all but the last are targets. This has to run
      // before the loop below moves the parts into the node.
      for (std::size_t k = 0; k + 1 < parts.size(); ++k) check_target(*parts[k], "assign to");
      for (auto& p : parts) add(*node, std::move(p));
      return node;
    }
    if (const OpEntry* aug = find_op(kAugAssign, tok())) {
      // Augmented assignment takes a single target: a, b += 1 is refused although '=' would accept
      // the same left side. The children are the target, the operator and the value.
      if (first->kind != NodeKind::Name && first->kind != NodeKind::Attribute &&
          first->kind != NodeKind::Subscript)
        fail_node(*first, "'" + describe(*first) + "' is an illegal expression for augmented assignment");
      auto node = make_at(NodeKind::AugAssign, *first);
      add(*node, std::move(first));
      add(*node, make(aug->kind, advance()));
      add(*node, at("yield") ? yield_expression() : star_expressions());
      return node;
    }
    if (at(":")) {
      if (first->kind == NodeKind::Tuple)
        fail_node(*first, "only single target (not tuple) can be annotated");
      if (first->kind != NodeKind::Name && first->kind != NodeKind::Attribute &&
          first->kind != NodeKind::Subscript)
        fail_node(*first, "illegal target for annotation");
      advance();
      // The children are the target, the annotation and, if an '=' follows, the value.
      auto node = make_at(NodeKind::AnnAssign, *first);
      add(*node, std::move(first));
      add(*node, test());
      if (accept("=")) add(*node, at("yield") ? yield_expression() : star_expressions());
      return node;
    }
    auto node = make_at(NodeKind::Expr, *first);
    add(*node, std::move(first));
    return node;
  }

  // Goes down into tuples and lists, so (a, [b, c.d]) = x passes, while (a, 1) = x fails at the 1
  // with "cannot assign to literal". An empty tuple holds nothing to refuse and passes. verb is
  // part of the message and also decides on stars: *a may be assigned to but not deleted.
  void check_target(const Node& n, const std::string& verb) {
    switch (n.kind) {
      case NodeKind::Name:
      case NodeKind::Attribute:
      case NodeKind::Subscript:
        return;
      case NodeKind::Starred:
        if (verb != "delete") return check_target(*n.children.front(), verb);
        break;
      case NodeKind::Tuple:
      case NodeKind::List:
        for (const auto& c : n.children) check_target(*c, verb);
        return;
      default:
        break;
    }
    fail_node(n, "cannot " + verb + " " + describe(n));
  }

  // ---- expressions ----

  // star_expressions: star_expression (',' star_expression)* [','], a Tuple when commas appear.
  NodePtr star_expressions() {
    NodePtr first = star_expression();
    // The comma makes the tuple: 'a,' gives a Tuple with one child, while 'a' gives the node
    // itself.
    if (!at(",")) return first;
    auto tuple = make_at(NodeKind::Tuple, *first);
    add(*tuple, std::move(first));
    while (accept(",")) {
      if (!starts_expression(tok())) break;
      add(*tuple, star_expression());
    }
    return tuple;
  }

  // star_expressions where a lone starred item cannot stand: the whole of a one-expression formula.
  NodePtr value_expressions() {
    NodePtr e = star_expressions();
    if (e->kind == NodeKind::Starred) fail_node(*e, "can't use starred expression here");
    // Only the items of this outermost tuple are looked at, so a star inside a list, as in [*a],
    // stays allowed.
    if (e->kind == NodeKind::Tuple)
      for (const auto& item : e->children)
        if (item->kind == NodeKind::Starred) fail_node(*item, "can't use starred expression here");
    return e;
  }

  NodePtr star_expression() {
    if (!at("*")) return test();
    auto node = make(NodeKind::Starred, advance());
    add(*node, bit_or());
    return node;
  }

  // named_expression: NAME ':=' test | test
  NodePtr named_expression() {
    // The token after the name settles it. Without ':=' the name may be the start of a longer
    // expression such as x + 1 and has to be left for test.
    if (tok().kind == TokenKind::Name && peek().is(":=")) {
      auto node = make(NodeKind::NamedExpr, tok());
      const Token& target = advance();
      auto name = make(NodeKind::Name, target);
      name->text = target.text;
      add(*node, std::move(name));
      advance();
      add(*node, test());
      return node;
    }
    NodePtr e = test();
    // A ':=' still standing here follows something other than a bare name, for instance a.b, which
    // the message then calls "attribute".
    if (at(":=")) fail_node(*e, "cannot use assignment expressions with " + describe(*e));
    return e;
  }

  // test: or_test ['if' or_test 'else' test] | lambda
  NodePtr test() {
    Guard guard(*this);
    if (at("lambda")) return lambda();
    NodePtr body = or_test();
    if (!at("if")) return body;
    advance();
    auto node = make_at(NodeKind::IfExp, *body);
    // The text gives value, condition, alternative; the children are condition, value,
    // alternative. The condition is an or_test, so another conditional in it needs brackets. The
    // alternative is a full test, which makes 'a if b else c if d else e' nest to the right.
    NodePtr condition = or_test();
    if (!at("else")) fail_at(tok(), "expected 'else' after 'if' expression");
    advance();
    NodePtr orelse = test();
    add(*node, std::move(condition));
    add(*node, std::move(body));
    add(*node, std::move(orelse));
    return node;
  }

  // or_test: and_test ('or' and_test)*, one BoolOp for the whole chain
  NodePtr or_test() { return bool_chain("or", NodeKind::Or); }
  NodePtr and_test() { return bool_chain("and", NodeKind::And); }

  // The operator is the first child and appears once: a or b or c gives [Or, a, b, c], so a long
  // chain adds no height. Operands come from the next tighter level, so in a or b and c the part b
  // and c stays together.
  NodePtr bool_chain(std::string_view word, NodeKind op) {
    NodePtr first = op == NodeKind::Or ? and_test() : not_test();
    if (!at(word)) return first;
    auto node = make_at(NodeKind::BoolOp, *first);
    add(*node, make(op, tok()));
    add(*node, std::move(first));
    while (accept(word)) add(*node, op == NodeKind::Or ? and_test() : not_test());
    return node;
  }

  // not_test: 'not' not_test | comparison
  NodePtr not_test() {
    Guard guard(*this);
    // 'not' covers a whole comparison: not a == b means not (a == b).
    if (!at("not")) return comparison();
    auto node = make(NodeKind::UnaryOp, tok());
    add(*node, make(NodeKind::Not, advance()));
    add(*node, not_test());
    return node;
  }

  // comparison: bit_or (comp_op bit_or)*, one Compare for the whole chain
  NodePtr comparison() {
    NodePtr left = bit_or();
    // Operators and operands are collected apart because the node holds all operators before the
    // further operands: a < b <= c gives [a, Lt, LtE, b, c].
    std::vector<NodePtr> ops;
    std::vector<NodePtr> operands;
    for (;;) {
      NodeKind kind;
      const Token& t = tok();
      if (const OpEntry* e = find_op(kCompare, t)) {
        kind = e->kind;
        advance();
      } else if (t.is("in")) {
        kind = NodeKind::In;
        advance();
      } else if (t.is("not") && peek().is("in")) {
        // The lookahead is needed because a 'not' without 'in' behind it is no comparison operator
        // and must end the chain unread.
        kind = NodeKind::NotIn;
        advance();
        advance();
      } else if (t.is("is")) {
        advance();
        // 'a is not b' is always one IsNot operator, never a is (not b).
        kind = accept("not") ? NodeKind::IsNot : NodeKind::Is;
      } else {
        break;
      }
      ops.push_back(make(kind, t));
      operands.push_back(bit_or());
    }
    if (ops.empty()) return left;
    auto node = make_at(NodeKind::Compare, *left);
    add(*node, std::move(left));
    for (auto& o : ops) add(*node, std::move(o));
    for (auto& o : operands) add(*node, std::move(o));
    return node;
  }

  template <std::size_t N>
  NodePtr binary(const std::array<OpEntry, N>& table, NodePtr (Parser::*operand)()) {
    // Each round turns what has been read so far into the left operand of a new node, so a - b - c
    // becomes (a - b) - c. The children are left, operator and right. operand reads the next
    // tighter level, so tighter operators on the right are taken in before the loop goes on.
    NodePtr left = (this->*operand)();
    while (const OpEntry* e = find_op(table, tok())) {
      auto node = make_at(NodeKind::BinOp, *left);
      add(*node, std::move(left));
      add(*node, make(e->kind, advance()));
      add(*node, (this->*operand)());
      left = std::move(node);
    }
    return left;
  }

  // Precedence lies in this chain of calls, from loosest to tightest. For 1 + 2 * 3, arith gets 1
  // from term and then 2 * 3 as one finished operand.
  NodePtr bit_or() { return binary(kBitOr, &Parser::bit_xor); }
  NodePtr bit_xor() { return binary(kBitXor, &Parser::bit_and); }
  NodePtr bit_and() { return binary(kBitAnd, &Parser::shift); }
  NodePtr shift() { return binary(kShift, &Parser::arith); }
  NodePtr arith() { return binary(kArith, &Parser::term); }
  NodePtr term() { return binary(kTerm, &Parser::factor); }

  // factor: ('+' | '-' | '~') factor | power
  NodePtr factor() {
    Guard guard(*this);
    NodeKind op;
    if (at("+"))
      op = NodeKind::UAdd;
    else if (at("-"))
      op = NodeKind::USub;
    else if (at("~"))
      op = NodeKind::Invert;
    else
      return power();
    auto node = make(NodeKind::UnaryOp, tok());
    add(*node, make(op, advance()));
    // Calling itself lets prefixes pile up, as in - ~a; each one passes the Guard above.
    add(*node, factor());
    return node;
  }

  // power: await_primary ['**' factor]; the right operand may carry a sign, and the power
  // binds tighter than a sign on its left (-2 ** 2 is -(2 ** 2)).
  NodePtr power() {
    NodePtr base = await_primary();
    if (!at("**")) return base;
    auto node = make_at(NodeKind::BinOp, *base);
    add(*node, std::move(base));
    add(*node, make(NodeKind::Pow, advance()));
    // factor leads back to power, which groups the operator from the right: 2 ** 3 ** 2 is 2 ** (3
    // ** 2).
    add(*node, factor());
    return node;
  }

  NodePtr await_primary() {
    if (!at("await")) return primary();
    auto node = make(NodeKind::Await, advance());
    // 'await' binds tighter than '**', so await a ** b is (await a) ** b. primary does not take a
    // second 'await', so one directly after another is refused.
    add(*node, primary());
    return node;
  }

  // primary: atom ('(' arguments ')' | '[' slices ']' | '.' NAME)*
  NodePtr primary() {
    // Each suffix wraps what has been read so far: a.b(c) is a Call whose first child is the
    // Attribute over a.
    NodePtr e = atom();
    for (;;) {
      if (at("(")) {
        auto call = make_at(NodeKind::Call, *e);
        add(*call, std::move(e));
        e = call_arguments(std::move(call));
      } else if (at("[")) {
        e = subscript(std::move(e));
      } else if (at(".")) {
        advance();
        if (tok().kind != TokenKind::Name) fail_at(tok(), "expected a name after '.'");
        auto node = make_at(NodeKind::Attribute, *e);
        add(*node, std::move(e));
        // The name after the dot becomes no child; it only extends the node's span.
        close(*node, advance());
        e = std::move(node);
      } else {
        return e;
      }
    }
  }

  // Call [func, positional..., keywords...]; the callee is already in `call`.
  NodePtr call_arguments(NodePtr call) {
    const Token& open = advance();
    // Kept apart because the node puts positional arguments first even if the text mixes them:
    // f(a=1, *b) gives f, *b, a=1 with a split of 1.
    std::vector<NodePtr> positional;
    std::vector<NodePtr> keywords;
    bool seen_keyword = false;
    bool seen_unpacked_keywords = false;
    while (!at(")")) {
      const Token& t = tok();
      if (at("*")) {
        advance();
        if (seen_unpacked_keywords)
          fail_at(t, "iterable argument unpacking follows keyword argument unpacking");
        auto s = make(NodeKind::Starred, t);
        add(*s, test());
        positional.push_back(std::move(s));
      } else if (at("**")) {
        advance();
        auto k = make(NodeKind::keyword, t);
        add(*k, test());
        keywords.push_back(std::move(k));
        seen_unpacked_keywords = true;
      } else if (t.kind == TokenKind::Name && peek().is("=")) {
        auto k = make(NodeKind::keyword, t);
        k->text = t.text;
        advance();
        advance();
        add(*k, test());
        keywords.push_back(std::move(k));
        seen_keyword = true;
      } else {
        NodePtr e = named_expression();
        if (at("for") || at("async")) {
          // Without brackets of its own a generator must be the only argument, and even a comma
          // after it is refused. Its node starts at the call's opening bracket.
          e = comprehension(NodeKind::GeneratorExp, std::move(e), nullptr, open);
          if (!positional.empty() || !keywords.empty() || !at(")"))
            fail_node(*e, "generator expression must be parenthesized");
        }
        if (at("=")) fail_at(tok(), "expression cannot contain assignment, perhaps you meant \"==\"?");
        // f(x=1, **k, a) breaks both rules; the one about unpacking is reported because it is
        // tested first.
        if (seen_unpacked_keywords) fail_node(*e, "positional argument follows keyword argument unpacking");
        if (seen_keyword) fail_node(*e, "positional argument follows keyword argument");
        positional.push_back(std::move(e));
      }
      if (!accept(",")) break;
    }
    if (!at(")")) fail_at(tok(), "expected ',' or ')' after a function argument");
    close(*call, advance());
    // Counts the positional arguments without the callee, so code that reads the children of a
    // call must allow for the callee at index 0.
    call->split = static_cast<std::uint32_t>(positional.size());
    for (auto& p : positional) add(*call, std::move(p));
    for (auto& k : keywords) add(*call, std::move(k));
    return call;
  }

  NodePtr subscript(NodePtr value) {
    auto node = make_at(NodeKind::Subscript, *value);
    add(*node, std::move(value));
    const Token& open = advance();
    NodePtr first = slice_item();
    if (at(",")) {
      // a[1, 2] gets one index child, a Tuple that starts at the '['; a[1] gets the item itself.
      auto tuple = make(NodeKind::Tuple, open);
      add(*tuple, std::move(first));
      while (accept(",")) {
        if (at("]")) break;
        add(*tuple, slice_item());
      }
      first = std::move(tuple);
    }
    if (!at("]")) fail_at(tok(), "expected ']'");
    close(*node, advance());
    add(*node, std::move(first));
    return node;
  }

  NodePtr slice_item() {
    const Token& start = tok();
    NodePtr lower;
    // Bounds that are left out add no child, so a[:] gives a Slice without any. An item without a
    // colon is returned as it is. start is taken beforehand so that the Slice begins at its lower
    // bound.
    if (!at(":")) {
      lower = at("*") ? star_expression() : named_expression();
      if (!at(":")) return lower;
    }
    auto slice = make(NodeKind::Slice, start);
    if (lower) add(*slice, std::move(lower));
    advance();  // :
    if (!at(":") && !at("]") && !at(",")) add(*slice, test());
    if (accept(":"))
      if (!at("]") && !at(",")) add(*slice, test());
    return slice;
  }

  NodePtr atom() {
    const Token& t = tok();
    switch (t.kind) {
      case TokenKind::Name: {
        auto n = make(NodeKind::Name, advance());
        n->text = t.text;
        return n;
      }
      case TokenKind::Number:
        return number();
      case TokenKind::String:
        return strings();
      case TokenKind::Keyword:
        if (t.text == "True" || t.text == "False" || t.text == "None") {
          auto n = make(NodeKind::Constant, advance());
          n->const_kind =
              t.text == "True" ? ConstKind::True : (t.text == "False" ? ConstKind::False : ConstKind::None);
          n->text = t.text;
          return n;
        }
        break;
      case TokenKind::Op:
        if (t.text == "(") return parenthesised();
        if (t.text == "[") return list_display();
        if (t.text == "{") return brace_display();
        if (t.text == "...") {
          auto n = make(NodeKind::Constant, advance());
          n->const_kind = ConstKind::Ellipsis;
          n->text = t.text;
          return n;
        }
        break;
      default:
        break;
    }
    // Reached when the token cannot begin an operand. The call always throws, so no value has to
    // be returned after it.
    expected_expression(t);
  }

  NodePtr number() {
    const Token& t = advance();
    auto n = make(NodeKind::Constant, t);
    n->text = t.text;
    const std::string& s = t.text;
    // Number tokens are never empty, so back() has a character to return. The suffix is tested
    // before the point and the exponent because 2.5j and 1e5j are imaginary.
    const char last = s.back();
    // A prefixed literal (0x, 0o, 0b) is whole even where it holds an 'e' or 'E'.
    const bool prefixed =
        s.size() > 1 && s[0] == '0' && std::string_view("xXoObB").find(s[1]) != std::string_view::npos;
    if (last == 'j' || last == 'J') {
      n->const_kind = ConstKind::Imaginary;
    } else if (!prefixed && s.find_first_of(".eE") != std::string::npos) {
      n->const_kind = ConstKind::Float;
    } else {
      n->const_kind = ConstKind::Int;
    }
    return n;
  }

  // Adjacent quoted texts join into one literal, as they would in the general syntax.
  NodePtr strings() {
    auto n = make(NodeKind::Constant, tok());
    bool any_f = false, any_bytes = false, any_text = false;
    while (tok().kind == TokenKind::String) {
      const Token& s = advance();
      // A formatted piece counts as text, so it cannot stand next to a bytes piece either. One
      // formatted piece is enough to make the whole run a JoinedStr.
      any_f = any_f || s.string_type == 'f';
      (s.string_type == 'b' ? any_bytes : any_text) = true;
      if (any_bytes && any_text) fail_at(s, "cannot mix bytes and nonbytes literals");
      close(*n, s);
    }
    if (any_f) {
      n->kind = NodeKind::JoinedStr;
    } else {
      n->const_kind = any_bytes ? ConstKind::Bytes : ConstKind::Str;
    }
    return n;
  }

  NodePtr parenthesised() {
    const Token& open = advance();
    if (at(")")) {
      auto empty = make(NodeKind::Tuple, open);
      close(*empty, advance());
      return empty;
    }
    if (at("yield")) {
      NodePtr y = yield_expression();
      if (!at(")")) fail_at(tok(), "expected ')'");
      bracketed(*y, open, advance());
      return y;
    }
    NodePtr first = at("*") ? star_expression() : named_expression();
    if (at("for") || at("async")) {
      NodePtr g = comprehension(NodeKind::GeneratorExp, std::move(first), nullptr, open);
      if (!at(")")) fail_at(tok(), "expected ')'");
      close(*g, advance());
      return g;
    }
    if (!at(",")) {
      // Handles input such as (a b), where the message can hint at a missing operator.
      if (!at(")")) unexpected(tok());
      // Brackets that only group get no node. They widen the outer span of their content, which is
      // where make_at later finds the start of (a) + b.
      bracketed(*first, open, advance());
      if (first->kind == NodeKind::Starred) fail_node(*first, "cannot use starred expression here");
      return first;
    }
    // A comma makes the brackets part of the tuple, so its own span starts at the '('. (a,) has
    // one child, and () was handled above.
    auto tuple = make(NodeKind::Tuple, open);
    add(*tuple, std::move(first));
    while (accept(",")) {
      if (at(")")) break;
      add(*tuple, at("*") ? star_expression() : named_expression());
    }
    if (!at(")")) fail_at(tok(), "expected ',' or ')'");
    close(*tuple, advance());
    return tuple;
  }

  NodePtr list_display() {
    const Token& open = advance();
    // If 'for' follows the first item, this node is dropped and a ListComp that starts at the same
    // bracket takes its place.
    auto list = make(NodeKind::List, open);
    if (!at("]")) {
      NodePtr first = at("*") ? star_expression() : named_expression();
      if (at("for") || at("async")) {
        NodePtr c = comprehension(NodeKind::ListComp, std::move(first), nullptr, open);
        if (!at("]")) fail_at(tok(), "expected ']'");
        close(*c, advance());
        return c;
      }
      add(*list, std::move(first));
      while (accept(",")) {
        if (at("]")) break;
        add(*list, at("*") ? star_expression() : named_expression());
      }
    }
    if (!at("]")) fail_at(tok(), "expected ',' or ']'");
    close(*list, advance());
    return list;
  }

  NodePtr brace_display() {
    const Token& open = advance();
    if (at("}")) {
      auto dict = make(NodeKind::Dict, open);
      close(*dict, advance());
      return dict;
    }
    // A '{' can open a dict or a set. '**' settles it at once; otherwise a ':' after the first
    // item means dict, and anything else means set.
    const bool is_dict = at("**");
    NodePtr first;
    NodePtr first_value;
    if (!is_dict) {
      first = at("*") ? star_expression() : named_expression();
      if (first->kind != NodeKind::Starred && accept(":")) first_value = test();
    }
    if (is_dict || first_value) {
      auto dict = make(NodeKind::Dict, open);
      if (first_value && (at("for") || at("async"))) {
        NodePtr c = comprehension(NodeKind::DictComp, std::move(first), std::move(first_value), open);
        if (!at("}")) fail_at(tok(), "expected '}'");
        close(*c, advance());
        return c;
      }
      // After '{' and '**' no item has been read, so the loop has to start without a comma. After
      // a first pair the flag is false and a comma must come first. In {**a, b: 1} round one reads
      // **a, and the comma then lets in b: 1.
      bool need_item = true;
      if (first_value) {
        add(*dict, std::move(first));
        add(*dict, std::move(first_value));
        need_item = false;
      }
      while (need_item || accept(",")) {
        need_item = false;
        if (at("}")) break;
        if (accept("**")) {
          // An unpacked mapping adds one child, while a pair adds two, key before value.
          add(*dict, bit_or());
        } else {
          add(*dict, test());
          expect(":", "expected ':'");
          add(*dict, test());
        }
      }
      if (!at("}")) fail_at(tok(), "expected ',' or '}'");
      close(*dict, advance());
      return dict;
    }
    if (at("for") || at("async")) {
      NodePtr c = comprehension(NodeKind::SetComp, std::move(first), nullptr, open);
      if (!at("}")) fail_at(tok(), "expected '}'");
      close(*c, advance());
      return c;
    }
    auto set = make(NodeKind::Set, open);
    add(*set, std::move(first));
    while (accept(",")) {
      if (at("}")) break;
      add(*set, at("*") ? star_expression() : named_expression());
    }
    if (!at("}")) fail_at(tok(), "expected ',' or '}'");
    close(*set, advance());
    return set;
  }

  // element (or key and value) followed by one or more 'for ... in ... [if ...]' clauses
  NodePtr comprehension(NodeKind kind, NodePtr element, NodePtr value, const Token& open) {
    auto node = make(kind, open);
    add(*node, std::move(element));
    if (value) add(*node, std::move(value));
    // Callers come here only at 'for' or 'async', so the node gets at least one clause, behind the
    // element and the optional value.
    while (at("for") || at("async")) {
      auto clause = make(NodeKind::comprehension, tok());
      accept("async");
      expect("for", "expected 'for'");
      add(*clause, target_list("assign to"));
      expect("in", "expected 'in'");
      // The source and the conditions are read with or_test, because test would take the following
      // 'if' for a conditional expression and then ask for an 'else'. A clause holds the target,
      // the source and then its conditions.
      add(*clause, or_test());
      while (accept("if")) add(*clause, or_test());
      add(*node, std::move(clause));
    }
    return node;
  }

  // Assignment targets of a for clause or statement: stops before 'in'.
  NodePtr target_list(const std::string& verb) {
    auto one = [&]() -> NodePtr {
      // bit_or stops short of comparisons. test would read 'x in y' as one, and the caller would
      // find no 'in'.
      if (!at("*")) return bit_or();
      auto s = make(NodeKind::Starred, advance());
      add(*s, bit_or());
      return s;
    };
    NodePtr first = one();
    if (at(",")) {
      auto tuple = make_at(NodeKind::Tuple, *first);
      add(*tuple, std::move(first));
      while (accept(",")) {
        if (!starts_expression(tok())) break;
        add(*tuple, one());
      }
      first = std::move(tuple);
    }
    check_target(*first, verb);
    return first;
  }

  NodePtr yield_expression() {
    const Token& y = advance();
    if (accept("from")) {
      auto node = make(NodeKind::YieldFrom, y);
      add(*node, test());
      return node;
    }
    auto node = make(NodeKind::Yield, y);
    // The value is optional: before a ')', an '=' or the end of the line the Yield stays without a
    // child.
    if (starts_expression(tok())) add(*node, star_expressions());
    return node;
  }

  NodePtr lambda() {
    auto node = make(NodeKind::Lambda, advance());
    // Annotations are off because the ':' ends a lambda's parameter list; read as an annotation it
    // would swallow the body.
    add(*node, parameters(":", false));
    expect(":", "expected ':'");
    add(*node, test());
    return node;
  }

  // arguments [posonlyargs..., args..., vararg?, kwonlyargs..., kw_defaults..., kwarg?, defaults...]
  NodePtr parameters(std::string_view closer, bool annotations) {
    auto node = make(NodeKind::arguments, tok());
    // Each kind of parameter has its own group because the node's order is fixed. For (a, /, b=1,
    // *, c, **k) the groups give the children a, b, c, k, 1: the default of b comes last, apart
    // from its parameter.
    std::vector<NodePtr> posonly, args, kwonly, kw_defaults, defaults;
    NodePtr vararg, kwarg;
    bool star = false;
    auto parameter = [&]() {
      auto a = make(NodeKind::arg, tok());
      a->text = expect_name().text;
      if (annotations && accept(":")) add(*a, test());
      return a;
    };
    while (!at(closer)) {
      const Token& t = tok();
      if (kwarg) fail_at(t, "arguments cannot follow var-keyword argument");
      if (accept("/")) {
        // A '/' needs a parameter before it, must precede any '*' and may appear once; a filled
        // posonly gives away the second one.
        if (star || args.empty() || !posonly.empty()) fail_at(t, "invalid use of '/'");
        posonly = std::move(args);
        // A vector that was moved from has unspecified contents, and the parameters after the '/'
        // are collected in it again.
        args.clear();
      } else if (accept("*")) {
        if (star) fail_at(t, "* argument may appear only once");
        // A bare '*' only ends the positional part; with a name behind it, it also becomes the
        // vararg. Either way the parameters that follow are keyword-only.
        star = true;
        if (tok().kind == TokenKind::Name) vararg = parameter();
      } else if (accept("**")) {
        kwarg = parameter();
      } else if (tok().kind == TokenKind::Name) {
        NodePtr a = parameter();
        // A parameter without a default may not follow one with a default, but only before the
        // '*': (a=1, b) is refused, (*, a=1, b) is accepted.
        if (accept("=")) {
          (star ? kw_defaults : defaults).push_back(test());
        } else if (!star && !defaults.empty()) {
          fail_node(*a, "non-default argument follows default argument");
        }
        (star ? kwonly : args).push_back(std::move(a));
      } else {
        fail_at(t, "expected a parameter name");
      }
      if (!accept(",")) break;
    }
    if (!at(closer)) fail_at(tok(), "expected '" + std::string(closer) + "'");
    for (auto* group : {&posonly, &args}) {
      for (auto& a : *group) add(*node, std::move(a));
    }
    if (vararg) add(*node, std::move(vararg));
    for (auto* group : {&kwonly, &kw_defaults}) {
      for (auto& a : *group) add(*node, std::move(a));
    }
    if (kwarg) add(*node, std::move(kwarg));
    for (auto& d : defaults) add(*node, std::move(d));
    return node;
  }

  std::vector<Token> toks_;
  // Index of the current token. Only advance changes it, and never beyond the last token, so tok()
  // needs no check.
  std::size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

NodePtr parse_formula(std::string_view text, FormulaForm form) {
  // The constructor already runs the lexer, so faults from both stages reach the caller as
  // FormulaSyntaxError.
  Parser parser(text);
  return form == FormulaForm::Expression ? parser.expression_form() : parser.body_form();
}

}  // namespace rolk
