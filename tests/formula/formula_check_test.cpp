/*
 * Tests how formulas are refused before they run, in two stages: sanitise_formula checks syntax,
 * constructs, names and calls, and the compile functions then refuse more, such as a name that has
 * no value in that kind of formula. check_message and compile_message turn either outcome into a
 * string, so a table row compares success and failure in the same way. The small builders hold the
 * fixed wording of the messages, so a change of wording in the formula code has to be matched
 * there.
 */
#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"

namespace rolk {
namespace {

// The one bound name handed to the check; base_cost and level are accepted although they are not
// in this list.
const std::vector<std::string> kStatParams = {"v"};

// Runs the check alone and drops its result. "passes" therefore does not mean that the formula
// compiles. Only FormulaCheckError becomes text; another exception escapes and fails the test.
std::string check_message(const std::string& formula) {
  try {
    sanitise_formula("Default", formula, kStatParams);
    return "passes";
  } catch (const FormulaCheckError& e) {
    return e.what();
  }
}

// Chooses the compile function, and with it the names that have a value: v for Stat, base_cost and
// level for Attr.
enum class Kind { Stat, Attr };

// Nothing is evaluated here, so "compiles" says nothing about failures that depend on the values,
// such as a division by zero.
std::string compile_message(Kind kind, const std::string& formula) {
  try {
    if (kind == Kind::Stat)
      compile_stat_formula("Default", formula);
    else
      compile_attr_formula("Default", formula);
    return "compiles";
  } catch (const FormulaCheckError& e) {
    return e.what();
  }
}

// The kind is spelled like the node classes of Python's ast module, so v[0] is a Subscript and v
// += 1 an AugAssign.
std::string forbidden(const std::string& kind) {
  return "Formula 'Default': forbidden construct '" + kind +
         "' — only arithmetic expressions are allowed in TOML formulas.";
}

// The names are sorted by character code, which puts the capitals of False, None and True first. A
// new allowed name has to be inserted at its sorted place.
std::string unknown(const std::string& name) {
  return "Formula 'Default': unknown name '" + name +
         "' — allowed names are: ['False', 'None', 'True', 'abs', 'base_cost', 'float', 'int', 'level', "
         "'max', "
         "'min', 'round', 'v'].";
}

// The callee is quoted as it stands in the formula, inner blanks included, but without parentheses
// around it: (v . real)() is reported as v . real.
std::string forbidden_call(const std::string& callee) {
  return "Formula 'Default': forbidden call '" + callee +
         "' — only ['abs', 'float', 'int', 'max', 'min', 'round'] are allowed.";
}

// Line and column both count from 1. Columns count characters, not UTF-8 bytes: in "élan ×" the
// sign is at column 6, although é takes two bytes.
std::string syntax(const std::string& description, int line, int col) {
  return "Formula 'Default': syntax error — " + description + " (line " + std::to_string(line) + ", col " +
         std::to_string(col) + ")";
}

struct CheckCase {
  std::string formula;
  std::string message;
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run shows every failing row, each
// labelled with its formula by the trace.
void expect_check(std::initializer_list<CheckCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(check_message(c.formula), c.message);
  }
}

// The row that starts with a line break and three blanks passes because surrounding white space
// does not count as indentation; "return v\n    return 2" in the syntax test shows that an indent
// further down does.
TEST(FormulaCheck, AcceptsTheLanguage) {
  expect_check({
      {"v * 2", "passes"},
      {"min(max(v, 1), 10) ** 2", "passes"},
      {"if v <= 5:\n    return v * 2\nreturn 10 + (v - 5) * 3", "passes"},
      {"round(v / 3, 1) if v > 2 and not v == 4 else -abs(float(int(v)))", "passes"},
      {"1 < v <= 3 != 4", "passes"},
      {"\n   v * 2   \n\n", "passes"},
      // The check's name set is shared by both kinds: these pass here and fail at compile.
      {"level * base_cost", "passes"},
      {"abs", "passes"},
      {"'text'", "passes"},
  });
}

// Where a row holds several faults, the outer construct is the one expected: v[1:2] is refused as
// a Subscript before its slice is looked at, and [x for x in v] as a ListComp before the unknown
// x. In max(v, **{}) the two stars count as a keyword without a name, which is met before the Dict
// inside it.
TEST(FormulaCheck, ForbiddenConstructsAreNamed) {
  expect_check({
      {"v.real", forbidden("Attribute")},
      {"v[0]", forbidden("Subscript")},
      {"v[1:2]", forbidden("Subscript")},
      {"round(v, ndigits=1)", forbidden("keyword")},
      {"max(v, **{})", forbidden("keyword")},
      {"max(*v)", forbidden("Starred")},
      {"w = v\nreturn w", forbidden("Assign")},
      {"v += 1\nreturn v", forbidden("AugAssign")},
      {"w: int = v\nreturn w", forbidden("AnnAssign")},
      {"(w := v)", forbidden("NamedExpr")},
      {"(v, 1)", forbidden("Tuple")},
      {"v, 1", forbidden("Tuple")},
      {"[v]", forbidden("List")},
      {"{v}", forbidden("Set")},
      {"{v: 1}", forbidden("Dict")},
      {"[x for x in v]", forbidden("ListComp")},
      {"lambda: v", forbidden("Lambda")},
      {"v | 1", forbidden("BitOr")},
      {"v & 1", forbidden("BitAnd")},
      {"v ^ 1", forbidden("BitXor")},
      {"v << 1", forbidden("LShift")},
      {"~v", forbidden("Invert")},
      {"v @ v", forbidden("MatMult")},
      {"v is None", forbidden("Is")},
      {"v is not None", forbidden("IsNot")},
      {"v in v", forbidden("In")},
      {"f'{v}'", forbidden("JoinedStr")},
      {"for x in v:\n    pass\nreturn v", forbidden("For")},
      {"while v:\n    pass\nreturn v", forbidden("While")},
      {"import os\nreturn v", forbidden("Import")},
      {"from os import path\nreturn v", forbidden("ImportFrom")},
      {"del v\nreturn 1", forbidden("Delete")},
      {"try:\n    pass\nexcept:\n    pass\nreturn v", forbidden("Try")},
      {"class A:\n    pass\nreturn v", forbidden("ClassDef")},
      {"assert v\nreturn v", forbidden("Assert")},
      {"await v", forbidden("Await")},
  });
}

// A call passes only if its callee is a plain name from the allowed list. Parentheses do not
// change that, so (abs)(v) passes, while abs(v)(2) calls the result of a call and is refused. The
// call is judged before its callee, which is why v.bit_length() gives a forbidden call and not a
// forbidden Attribute.
TEST(FormulaCheck, NamesAndCalls) {
  expect_check({
      {"v + x", unknown("x")},
      {"pow(v, 2)", forbidden_call("pow")},
      {"v.bit_length()", forbidden_call("v.bit_length")},
      {"abs(v)(2)", forbidden_call("abs(v)")},
      {"(v . real)()", forbidden_call("v . real")},
      {"(abs)(v)", "passes"},
      {"__import__('os')", forbidden_call("__import__")},
  });
}

// The first offender in breadth-first order decides, and each node's parts are visited in
// the order of the construct.
TEST(FormulaCheck, BreadthFirstOrder) {
  // Depth outranks position in the text. In round(x.y) + z the call, the plus and z lie on one
  // level and x.y lies below the call, so z is reported although it comes last. In the same way
  // "return x" inside the if lies one level deeper than the v.real of the final return.
  expect_check({
      {"foo(x)", forbidden_call("foo")},  // the call before its callee
      {"x | 1", unknown("x")},            // left operand before the operator
      {"1 | x", forbidden("BitOr")},      // the operator before the right operand
      {"x in v", unknown("x")},           // comparison: left, operators, right
      {"v in x", forbidden("In")},
      {"v if x.y else z[0]", forbidden("Attribute")},  // condition first
      {"x if v[0] else y.z", forbidden("Subscript")},  // even before the true branch
      {"abs(v, key=x)", forbidden("keyword")},         // arguments before keywords, all one level
      {"round(x.y) + z", unknown("z")},                // shallower fault wins
      {"if v > 1:\n    return x\nreturn v.real", forbidden("Attribute")},
      {"if v > 1:\n    return v[0]\nreturn x", unknown("x")},
      {"def f():\n    return y\nreturn v", unknown("y")},  // a nested head passes the check
  });
}

// The position is that of the offending token, or one past the end where something is missing: "v
// *" has three characters and gives column 4. A bracket left open is reported where it was opened.
// Syntax comes before names, so the last row complains about the × and not about the unknown élan.
TEST(FormulaCheck, SyntaxErrorsGiveLineAndColumn) {
  expect_check({
      {"v *", syntax("expected an expression after '*'", 1, 4)},
      {"v * * 2", syntax("expected an expression after '*', found '*'", 1, 5)},
      {"(v + 1", syntax("'(' was never closed", 1, 1)},
      {"v + 1)", syntax("unmatched ')'", 1, 6)},
      {"max(v, 1]", syntax("closing parenthesis ']' does not match opening parenthesis '('", 1, 9)},
      {"v 2", syntax("unexpected '2' (is an operator missing before it?)", 1, 3)},
      {"v = 2", syntax("unexpected '=' (to compare, write '==')", 1, 3)},
      {"v\n+ 1", syntax("an expression continues on a new line only inside parentheses", 2, 1)},
      {"if v: 3",
       syntax(
           "'if' begins a statement; only a stat formula of several lines with 'return' may hold statements",
           1, 1)},
      {"v if v > 2", syntax("expected 'else' after 'if' expression", 1, 11)},
      {"   ", syntax("the formula is empty", 1, 1)},
      {"v $ 2", syntax("invalid character '$' (U+0024)", 1, 3)},
      {"v × 2", syntax("invalid character '×' (U+00D7)", 1, 3)},
      {"07", syntax("leading zeros in decimal integer literals are not permitted", 1, 1)},
      {"1abc", syntax("invalid decimal literal", 1, 1)},
      {"'open", syntax("unterminated string literal", 1, 1)},
      {"if v > 1\n    return 2\nreturn 1", syntax("expected ':'", 1, 9)},
      {"if v > 1:\nreturn 2", syntax("expected an indented block after 'if' on line 1", 2, 1)},
      {"if v > 1:\n    return 2\n  return 1",
       syntax("unindent does not match any outer indentation level", 3, 3)},
      {"return v\n    return 2", syntax("unexpected indent", 2, 5)},
      {"else:\n    return 1", syntax("'else' without an 'if' before it at the same indentation", 1, 1)},
      {"return f() = 1", syntax("unexpected '=' (to compare, write '==')", 1, 12)},
      {"f() = 1\nreturn 1", syntax("cannot assign to function call", 1, 1)},
      {"round(ndigits=1, v)", syntax("positional argument follows keyword argument", 1, 18)},
      {"return v\nélan ×", syntax("invalid character '×' (U+00D7)", 2, 6)},
  });
}

// Hostile nesting is refused as a syntax error rather than overflowing the stack.
TEST(FormulaCheck, DeepNestingIsRefused) {
  // The error sits at column 201, so 200 open brackets are accepted and the next one is refused.
  const std::string deep_brackets = std::string(300, '(') + "v" + std::string(300, ')');
  EXPECT_EQ(check_message(deep_brackets), syntax("too many nested parentheses", 1, 201));
  // Signs nest without brackets, so the bracket limit cannot stop them and a separate depth limit
  // has to. Position 19 is the length of "Formula 'Default': ", so the text must follow the prefix
  // directly, while line and column are left open.
  const std::string signs = std::string(5000, '-') + "v";
  EXPECT_EQ(check_message(signs).find("syntax error — the formula is nested too deeply"), 19u);
  // A sum groups to the left, so each further + v wraps the whole chain before it and the tree
  // becomes 5000 levels deep without any brackets.
  std::string chain = "v";
  for (int i = 0; i < 5000; ++i) chain += " + v";
  EXPECT_EQ(check_message(chain).find("syntax error — the formula is nested too deeply"), 19u);
  // Powers group to the right, v ** (v ** ...), so the depth grows on the other side than in the
  // sum.
  std::string power = "v";
  for (int i = 0; i < 5000; ++i) power += " ** v";
  EXPECT_EQ(check_message(power).find("syntax error — the formula is nested too deeply"), 19u);
  // Guards against limits that are too strict: 150 brackets must stay under both the bracket limit
  // and the depth limit.
  EXPECT_EQ(check_message(std::string(150, '(') + "v" + std::string(150, ')')), "passes");
}

// Most of these formulas pass the check, because their syntax and names are in order, and are
// refused only by the compile step. The same name can go either way: level is refused in a stat
// formula and has a value in an attribute formula. A line break inside parentheses does not make a
// statement body, so (base_cost *\nlevel) still counts as a single expression.
TEST(FormulaCheck, CompileRejectsWhatCannotEvaluate) {
  const struct {
    Kind kind;
    const char* formula;
    // Null stands for the text of forbidden_call("len"), which is built at run time and so cannot
    // be a literal in this table.
    const char* message;
  } cases[] = {
      {Kind::Stat, "level * 2",
       "Formula 'Default': 'level' has no value in a stat formula; its bound name is 'v'."},
      {Kind::Stat, "v + base_cost",
       "Formula 'Default': 'base_cost' has no value in a stat formula; its bound name is 'v'."},
      {Kind::Attr, "v * level",
       "Formula 'Default': 'v' has no value in an attribute formula; its bound names are 'base_cost' and "
       "'level'."},
      {Kind::Stat, "abs + 1", "Formula 'Default': 'abs' is a function and can only be called, as in abs(x)."},
      {Kind::Stat, "max(v, round)",
       "Formula 'Default': 'round' is a function and can only be called, as in round(x)."},
      {Kind::Stat, "v * len('abc')", nullptr},  // the check's own message comes first
      {Kind::Stat, "'text'",
       "Formula 'Default': quoted text is not allowed — formulas work with numbers only."},
      {Kind::Stat, "\"\"\"a\nb\"\"\"",
       "Formula 'Default': quoted text is not allowed — formulas work with numbers only."},
      {Kind::Stat, "b'x' if v else 1",
       "Formula 'Default': quoted text is not allowed — formulas work with numbers only."},
      {Kind::Stat, "...", "Formula 'Default': '...' is not a number."},
      {Kind::Stat, "2j",
       "Formula 'Default': imaginary number '2j' is not allowed — formulas work with real numbers only."},
      {Kind::Stat, "0x10",
       "Formula 'Default': number '0x10' is not allowed — write numbers with decimal digits only."},
      {Kind::Stat, "1_000",
       "Formula 'Default': number '1_000' is not allowed — write numbers with decimal digits only."},
      {Kind::Stat, "def f():\n    return 1\nreturn v",
       "Formula 'Default': a function definition ('def') is not allowed inside a formula."},
      {Kind::Attr, "return base_cost * level",
       "Formula 'Default': an attribute formula is a single expression — 'return' belongs only in stat "
       "formulas."},
      {Kind::Attr, "(base_cost *\nlevel)", "compiles"},
      {Kind::Stat, "return v", "compiles"},
      {Kind::Stat, "(v +\n 1)", "compiles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    const std::string got = compile_message(c.kind, c.formula);
    // Every null row is compared with the message for len, so a null row for another callee would
    // need its own branch.
    if (c.message == nullptr)
      EXPECT_EQ(got, forbidden_call("len"));
    else
      EXPECT_EQ(got, c.message);
  }
}

TEST(FormulaCheck, OversizedLiteralIsRefusedAtLoad) {
  // 40,000 nines need about 132,900 bits, which is over the 100,000 that the evaluation errors
  // name as the limit. The message quotes only the first digits, so the error text stays short.
  const std::string digits(40000, '9');
  EXPECT_EQ(compile_message(Kind::Stat, digits)
                .find("Formula 'Default': number '99999999999999999999...' is too large"),
            0u);
  // Just below the limit: 10 to the power 30,000 needs about 99,700 bits.
  EXPECT_EQ(compile_message(Kind::Stat, "1" + std::string(30000, '0')), "compiles");
}

}  // namespace
}  // namespace rolk
