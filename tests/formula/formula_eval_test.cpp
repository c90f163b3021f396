/*
 * Compiles short formulas, runs them on whole numbers and compares results by kind as well as by
 * value, so that 2 and 2.0 count as different. In the cases here, operators, rounding and truth
 * values follow the rules of Python. A formula that fails throws FormulaError, which stat_error
 * turns into text for comparison. Whole numbers have a fast 64-bit form and a general one without
 * that limit, so several tables run one compiled formula over values on both sides of the border.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "formula/formula.h"

namespace rolk {
namespace {

// With v = 4 the first return gives 8; with v = 7 the last line gives 10 + 2 * 3 = 16.
const char* const kThreeLineBody =
    "if v <= 5:\n"
    "    return v * 2\n"
    "return 10 + (v - 5) * 3";

// Compiles and runs in one step, so a FormulaError may come from either.
Value stat(const char* formula, std::int64_t v) {
  return (*compile_stat_formula("Default", formula))(Value(v));
}

// A formula that doesn't fail returns its value in the text, which then shows up in the failed
// comparison. Exceptions of other types pass through and fail the test.
std::string stat_error(const char* formula, std::int64_t v) {
  try {
    const Value r = stat(formula, v);
    return "no error, got " + r.text();
  } catch (const FormulaError& e) {
    return e.what();
  }
}

// Takes the digits as text, because these numbers are too large for a 64-bit literal.
Value big(const char* digits) { return Value(mpz_class(digits)); }

struct EvalCase {
  const char* formula;
  std::int64_t v;
  Value expected;  // compared with same_as: kind and value
};

void expect_values(std::initializer_list<EvalCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " with v = " + std::to_string(c.v));
    const Value got = stat(c.formula, c.v);
    EXPECT_TRUE(got.same_as(c.expected)) << "got " << got.text() << ", expected " << c.expected.text();
  }
}

TEST(FormulaEval, ExamplesOfTheLanguage) {
  // Powers group from the right, so 2 ** 3 ** 2 is 2 ** 9 = 512 and not 64, and they bind tighter
  // than a minus in front, so -2 ** 2 is -4. A negative exponent turns whole numbers into a
  // floating-point result. In the min/max rows v is first held between 1 and 10: 20 becomes 10 and
  // gives 100, while -4 becomes 1.
  expect_values({
      {"v * 2", 3, Value(6)},
      {kThreeLineBody, 4, Value(8)},
      {kThreeLineBody, 7, Value(16)},
      {"min(max(v, 1), 10) ** 2", 7, Value(49)},
      {"min(max(v, 1), 10) ** 2", 20, Value(100)},
      {"min(max(v, 1), 10) ** 2", -4, Value(1)},
      {"2 ** 3 ** 2", 0, Value(512)},
      {"-2 ** 2", 0, Value(-4)},
      {"2 ** -1", 0, Value(0.5)},
      {"v > 3 and 5 or 2", 4, Value(5)},
      {"v > 3 and 5 or 2", 1, Value(2)},
  });
}

TEST(FormulaEval, DivisionAndRemainder) {
  // A single slash gives a floating-point number even for 4 / 2. The double slash rounds down and
  // not toward zero, so -7 // 2 is -4, and the remainder takes the sign of the divisor: -7 % 3 is
  // -7 + 9 = 2, and 7 % -3 is 7 - 9 = -2. With one floating-point operand both stay
  // floating-point.
  expect_values({
      {"4 / 2", 0, Value(2.0)},
      {"7 / 2", 0, Value(3.5)},
      {"7 // 2", 0, Value(3)},
      {"-7 // 2", 0, Value(-4)},
      {"7.5 // 2", 0, Value(3.0)},
      {"7 % 3", 0, Value(1)},
      {"-7 % 3", 0, Value(2)},
      {"7 % -3", 0, Value(-2)},
      {"-7.5 % 2", 0, Value(0.5)},
      {"v % 2 == 0", 4, Value(true)},
      {"2 ** 64 // 3", 0, big("6148914691236517205")},
      {"-(2 ** 64) % 7", 0, Value(5)},
  });
}

TEST(FormulaEval, KindsOfResults) {
  // Truth values count as 0 and 1 in sums and give whole numbers, and one floating-point operand
  // makes the result floating-point. Past 64 bits a whole number grows instead of wrapping round.
  // In 2 ** 100 - 2 ** 100 + v the way leads through large numbers, but the 5 at the end must be
  // the same kind as a plain 5.
  expect_values({
      {"True + True", 0, Value(2)},
      {"True * 2.5", 0, Value(2.5)},
      {"v + 0.0", 3, Value(3.0)},
      {"2 ** 100", 0, big("1267650600228229401496703205376")},
      {"2 ** 100 - 2 ** 100 + v", 5, Value(5)},
      {"9223372036854775807 + 1", 0, big("9223372036854775808")},
      {"1 == 1.0", 0, Value(true)},
      {"1 < v <= 3", 3, Value(true)},
      {"1 < v <= 3", 4, Value(false)},
      {"not v", 0, Value(true)},
      {"not v", 2, Value(false)},
      {"-True", 0, Value(-1)},
      {"+False", 0, Value(0)},
      {"None == None", 0, Value(true)},
      {"v == None", 1, Value(false)},
      {".5 + 2. + 1e3 + 2.5E-3", 0, Value(1002.5025)},
      {"1e400 > 1e308", 0, Value(true)},  // infinite on the way, though no result may be
  });
}

// The operators and and or return the operand that decided, not a truth value: 0.0 or None or v
// gives v, and v and 0.0 gives 0.0. A chained comparison stops as well: with v = 1, 2 < v is
// already false, so 1 / 0 isn't reached.
TEST(FormulaEval, ShortCircuitAndConditionals) {
  // The operand or branch not needed is never evaluated, so the division by zero never runs.
  expect_values({
      {"0 and 1 / 0", 0, Value(0)},
      {"v or 1 / 0", 3, Value(3)},
      {"0.0 or None or v", 2, Value(2)},
      {"v and 0.0", 2, Value(0.0)},
      {"v if v > 0 else 1 / 0", 2, Value(2)},
      {"1 if v < 0 else 2 if v == 0 else 3", 0, Value(2)},
      {"1 if v < 0 else 2 if v == 0 else 3", 5, Value(3)},
      {"2 < v < 1 / 0", 1, Value(false)},
  });
}

TEST(FormulaEval, Functions) {
  // int cuts toward zero, while round takes an exact half to the even neighbour, so 2.5 gives 2
  // and 3.5 gives 4. The same holds left of the point: 1250 goes to 1200 and 1350 to 1400. Given a
  // number of places, round keeps the kind of its argument. On a tie, max and min return the first
  // argument, so its kind decides. The last row must not work out a power of ten with a billion
  // digits.
  expect_values({
      {"abs(-3)", 0, Value(3)},
      {"abs(-2.5)", 0, Value(2.5)},
      {"abs(True)", 0, Value(1)},
      {"int(2.7)", 0, Value(2)},
      {"int(-2.7)", 0, Value(-2)},
      {"int(1e20)", 0, big("100000000000000000000")},
      {"float(v)", 3, Value(3.0)},
      {"max(2, 2.0)", 0, Value(2)},
      {"min(2.0, 2)", 0, Value(2.0)},
      {"max(v, 1, 7.5)", 3, Value(7.5)},
      {"round(0.5)", 0, Value(0)},
      {"round(1.5)", 0, Value(2)},
      {"round(2.5)", 0, Value(2)},
      {"round(3.5)", 0, Value(4)},
      {"round(-2.5)", 0, Value(-2)},
      {"round(v)", 7, Value(7)},
      {"round(2.5, 0)", 0, Value(2.0)},
      {"round(2.675, 2)", 0, Value(2.67)},  // the stored value is just below the half
      {"round(0.125, 2)", 0, Value(0.12)},  // an exact half goes to the even neighbour
      {"round(123.456, -1)", 0, Value(120.0)},
      {"round(1250, -2)", 0, Value(1200)},
      {"round(1350, -2)", 0, Value(1400)},
      {"round(v, 2)", 7, Value(7)},
      {"round(7.25, None)", 0, Value(7)},
      {"round(5, -1000000000)", 0, Value(0)},
  });
}

TEST(FormulaEval, StatementBodies) {
  // v = 8 takes the longest way: it enters the else branch, skips the inner if, evaluates v * 2
  // without using the result, and falls through to return 99.
  const char* const graded =
      "if v < 2:\n"
      "    return 0\n"
      "elif v < 5:\n"
      "    pass\n"
      "    return 1\n"
      "else:\n"
      "    if v == 7:\n"
      "        return 70\n"
      "    v * 2\n"
      "return 99";
  expect_values({
      {graded, 1, Value(0)},
      {graded, 3, Value(1)},
      {graded, 7, Value(70)},
      {graded, 8, Value(99)},
      // Border inputs: one line that begins with `return` runs as a statement body, and a
      // formula continued inside parentheses without `return` as one expression.
      {"return v * 2", 3, Value(6)},
      {"(v *\n   2 + 1)", 3, Value(7)},
      {"  return v  ", 3, Value(3)},
      {"if v: return 1\nreturn 2", 0, Value(2)},
      {"return 1; return 2", 0, Value(1)},
      {"# costs more from six\nreturn v  # plain\n", 4, Value(4)},
      {"if v > 0:\n\treturn 1\nreturn 2", 5, Value(1)},
  });
}

// Formulas on 64-bit whole numbers run in a fast form of their own, which gives up to the
// general form on overflow; both must agree with the language's rules. Expected values for
// v = -3, 0, 1, 4 and 7.
TEST(FormulaEval, WholeNumberFormulasAcrossValues) {
  const std::int64_t vs[] = {-3, 0, 1, 4, 7};
  const struct {
    const char* formula;
    // Holds one result for each element of vs, in the same order. The loop indexes it without a
    // range check, so a row needs all five.
    std::vector<Value> expected;
  } cases[] = {
      {"max(7, v, 1 * 100)", {100, 100, 100, 100, 100}},
      {"min(v, 3, -2 * v, 10 - 4)", {-3, 0, -2, -8, -14}},
      {"(2 + 3) * (v - 1) - 4 // 3", {-21, -6, -1, 14, 29}},
      {"10 - v * 3 % 4", {7, 10, 7, 10, 9}},
      {"v if v > 2 else -v if v < 0 else 100", {3, 100, 100, 4, 7}},
      {"v and 5 or 7", {5, 7, 5, 5, 5}},
      {"(v or 9) * 2", {-6, 18, 2, 8, 14}},
      {"not v and 3 or 4", {4, 3, 4, 4, 4}},
      {"1 if 0 <= v < 5 else 2", {2, 1, 1, 1, 2}},
      {"1 if v < 0 or v > 5 else 2", {1, 2, 2, 2, 1}},
      {"3 if not (v == 4 or v == 7) else 8", {3, 3, 3, 8, 8}},
      {"-7 // v if v else 0", {2, 0, -7, -2, -1}},
      {"v ** 3 - 2 ** v if 0 <= v < 10 else 0", {0, -1, -1, 48, 215}},
      {"abs(min(v, -v)) + int(v) + round(v, 2) + round(v * 7, -1)", {-23, 0, 13, 42, 71}},
      {"4611686018427387904 * v",
       {big("-13835058055282163712"), 0, 4611686018427387904, big("18446744073709551616"),
        big("32281802128991715328")}},
      {"-(v - 9223372036854775807 - 1)",
       {big("9223372036854775811"), big("9223372036854775808"), 9223372036854775807, 9223372036854775804,
        9223372036854775801}},
      {"(v + 1) ** 40 if v > 0 else v",
       {-3, 0, 1099511627776, big("9094947017729282379150390625"),
        big("1329227995784915872903807060280344576")}},
      {"if v < 0:\n    return -1\nelif v == 0:\n    pass\nelif v < 5:\n    if v % 2:\n        return 10 + "
       "v\n    "
       "return 20 + v\nelse:\n    v * 2\nreturn v * 100",
       {-1, 0, 11, 24, 700}},
  };
  for (const auto& c : cases) {
    // Compiled once and used for all five values, so nothing from one run may affect the next. In
    // 4611686018427387904 * v the first value, -3, already leaves the 64-bit range, yet 0 and 1
    // after it must give small numbers again before 4 overflows once more.
    const FormulaPtr f = compile_stat_formula("Default", c.formula);
    for (std::size_t i = 0; i < std::size(vs); ++i) {
      SCOPED_TRACE(std::string(c.formula) + " with v = " + std::to_string(vs[i]));
      const Value got = (*f)(Value(vs[i]));
      EXPECT_TRUE(got.same_as(c.expected[i]))
          << "got " << got.text() << ", expected " << c.expected[i].text();
    }
  }
}

// The fast form folds sums and products by literals into one step (m * v + c) and lets the
// last operation return; near the 64-bit edge it must give up exactly where the result no
// longer fits, so every formula gives the exact whole number for every v.
TEST(FormulaEval, FoldedWholeNumberFormulasAreExactAtThe64BitEdge) {
  const std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
  const std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
  // Values on both sides of the places where a step stops fitting. Twice -2^62 is just the
  // smallest 64-bit number, while twice 2^62 is one too large; max64 / 3 is the largest value that
  // can still be tripled.
  const std::int64_t vs[] = {min64, min64 + 1, -(std::int64_t{1} << 62), -7,        -1,        0,
                             1,     7,         std::int64_t{1} << 62,    max64 / 3, max64 - 1, max64};
  using Exact = mpz_class (*)(const mpz_class&);
  const struct {
    const char* formula;
    // Works out the same result with GMP's unlimited whole numbers, so the expected value itself
    // can't overflow.
    Exact exact;
  } cases[] = {
      {"10 + (v - 5) * 3", [](const mpz_class& v) { return mpz_class(10 + (v - 5) * 3); }},
      {"-(v * 3) - -v", [](const mpz_class& v) { return mpz_class(-(v * 3) + v); }},
      {"v * 3 - v * 2", [](const mpz_class& v) { return mpz_class(v); }},
      {"v - v + 1", [](const mpz_class&) { return mpz_class(1); }},
      {"2 * 3 * v + 4 * 5", [](const mpz_class& v) { return mpz_class(6 * v + 20); }},
      {"+v - 9223372036854775807 - 1",
       [](const mpz_class& v) { return mpz_class(v - mpz_class("9223372036854775808")); }},
      {"4611686018427387904 * 2 * v",
       [](const mpz_class& v) { return mpz_class(mpz_class("9223372036854775808") * v); }},
      {"(v + 1) * (v - 1)", [](const mpz_class& v) { return mpz_class((v + 1) * (v - 1)); }},
      {"(v * 2 + 1) // 2 + v % 5 * 3",
       [](const mpz_class& v) {
         // The division of mpz_class cuts toward zero, so the rounding-down functions are called
         // directly. For v = -7 the quotient of -13 and 2 must be -7 and not -6; the remainder of
         // -7 by 5 is 3, and the sum is -7 + 9 = 2.
         mpz_class q, r;
         mpz_fdiv_q_ui(q.get_mpz_t(), mpz_class(v * 2 + 1).get_mpz_t(), 2);
         mpz_fdiv_r_ui(r.get_mpz_t(), v.get_mpz_t(), 5);
         return mpz_class(q + r * 3);
       }},
      {"if v <= 4:\n    return v * 2\nelif v <= 8:\n    return 8 + (v - 4) * 3\nelse:\n    return 20 + (v - "
       "8) * 4",
       [](const mpz_class& v) {
         if (v <= 4) return mpz_class(v * 2);
         return v <= 8 ? mpz_class(8 + (v - 4) * 3) : mpz_class(20 + (v - 8) * 4);
       }},
      {"max(v * 2, 1 - v) if v > 0 else -v",
       [](const mpz_class& v) {
         if (v <= 0) return mpz_class(-v);
         return v * 2 >= 1 - v ? mpz_class(v * 2) : mpz_class(1 - v);
       }},
  };
  for (const auto& c : cases) {
    // The compiled formula is kept for the whole row, so runs that overflow and runs that fit
    // follow each other on the same object.
    const FormulaPtr f = compile_stat_formula("Default", c.formula);
    for (const std::int64_t v : vs) {
      SCOPED_TRACE(std::string(c.formula) + " with v = " + std::to_string(v));
      // The expected value comes from an mpz_class even when it is small, so same_as has to treat
      // it as the same kind as a result worked out in 64 bits.
      const Value expected(c.exact(mpz_class(static_cast<long>(v))));
      const Value got = (*f)(Value(v));
      EXPECT_TRUE(got.same_as(expected)) << "got " << got.text() << ", expected " << expected.text();
    }
  }
  // Two bound values are never folded into one.
  const FormulaPtr g = compile_attr_formula("Mixed", "base_cost * 2 + level - base_cost");
  // base_cost * 2 already overflows here although the final result is just one above max64. In the
  // next line the terms give 6 + 4 - 3 = 7, which would come out differently if level were taken
  // for base_cost.
  EXPECT_TRUE((*g)(Value(max64), Value(1)).same_as(Value(mpz_class("9223372036854775808"))));
  EXPECT_TRUE((*g)(Value(3), Value(4)).same_as(Value(7)));
}

TEST(FormulaEval, AttributeFormulasTakeBaseCostThenLevel) {
  const FormulaPtr f = compile_attr_formula("Default", "base_cost * level");
  EXPECT_TRUE((*f)(Value(3), Value(4)).same_as(Value(12)));
  // This formula shows the order of the arguments: 3 and 4 give 12 + 2 * 2 = 16, while swapped
  // they would give 12 + 1 * 3 = 15. The plain product above is 12 either way.
  const FormulaPtr g = compile_attr_formula("Steep", "base_cost * level + level // 2 * (base_cost - 1)");
  EXPECT_TRUE((*g)(Value(3), Value(4)).same_as(Value(16)));
  EXPECT_EQ(g->name(), "Steep");
  // A missing level is reported as an error of the formula and not filled in with a default.
  EXPECT_THROW((*g)(Value(3)), FormulaError);
}

TEST(FormulaEval, FailuresNameTheFormula) {
  // Messages are compared in full, including the name given at compile time. The size limit counts
  // bits: 2 ** 100000 needs 100,001 and is one over, while 2 ** 99999 still fits and only doubling
  // it fails. Infinity and NaN may arise on the way but are refused as a result and when converted
  // to a whole number. A body that ends without a return counts as having no value, the same as
  // one that returns None.
  const struct {
    const char* formula;
    std::int64_t v;
    const char* message;
  } cases[] = {
      {"v / 0", 1, "Formula 'Default': division by zero"},
      {"v / 0.0", 1, "Formula 'Default': division by zero"},
      {"v // 0", 1, "Formula 'Default': division by zero in '//'"},
      {"v % 0", 1, "Formula 'Default': division by zero in '%'"},
      {"v % 0.0", 1, "Formula 'Default': division by zero in '%'"},
      {"0 ** -1", 0, "Formula 'Default': zero raised to a negative power"},
      {"0.0 ** -1.5", 0, "Formula 'Default': zero raised to a negative power"},
      {"(-8) ** (1 / 3)", 0,
       "Formula 'Default': the result is not a real number (a negative number raised to a fractional power)"},
      {"abs(v, 2)", 1, "Formula 'Default': abs() takes exactly one argument (2 given)"},
      {"int()", 1, "Formula 'Default': int() takes exactly one argument (0 given)"},
      {"max(v)", 1, "Formula 'Default': max() takes at least two arguments (1 given)"},
      {"round(v, 1, 2)", 1, "Formula 'Default': round() takes one or two arguments (3 given)"},
      {"abs(1 / 0, 2)", 1, "Formula 'Default': division by zero"},  // arguments fail first
      {"None + v", 1, "Formula 'Default': arithmetic on no value (None) in '+'"},
      {"-None", 1, "Formula 'Default': arithmetic on no value (None) in '-'"},
      {"None < v", 1, "Formula 'Default': no value (None) cannot be compared by size"},
      {"None", 1,
       "Formula 'Default': the formula gave no value (it ended without reaching 'return', or returned None)"},
      {"if v > 3:\n    return 1", 1,
       "Formula 'Default': the formula gave no value (it ended without reaching 'return', or returned None)"},
      {"if v > 3:\n    return 1\nreturn", 1,
       "Formula 'Default': the formula gave no value (it ended without reaching 'return', or returned None)"},
      {"2 ** 100000", 0, "Formula 'Default': whole number too large (more than 100,000 bits)"},
      {"2 ** 10 ** 9", 0, "Formula 'Default': whole number too large (more than 100,000 bits)"},
      {"3 ** (2 ** 80)", 0, "Formula 'Default': whole number too large (more than 100,000 bits)"},
      {"(2 ** 99999) * 2", 0, "Formula 'Default': whole number too large (more than 100,000 bits)"},
      {"float(2 ** 1024)", 0, "Formula 'Default': number too large for floating-point"},
      {"10.0 ** 400", 0, "Formula 'Default': number too large for floating-point"},
      {"int(1e400)", 0, "Formula 'Default': cannot convert infinity to a whole number"},
      {"round(1e400 - 1e400)", 0, "Formula 'Default': cannot convert NaN to a whole number"},
      {"1e308 * 10", 0, "Formula 'Default': the result is not a real number (infinity)"},
      {"-1e308 * v", 10, "Formula 'Default': the result is not a real number (infinity)"},
      {"1e400 - 1e400", 0, "Formula 'Default': the result is not a real number (NaN)"},
      {"if v > 0:\n    return 1e400\nreturn 0", 1,
       "Formula 'Default': the result is not a real number (infinity)"},
      {"round(v, 0.5)", 1, "Formula 'Default': round() needs a whole number of decimal places"},
      {"round(1.7976931348623157e308, -308)", 0,
       "Formula 'Default': rounded value too large for floating-point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    // The clock covers compiling and running one formula. Without the time limit, a size check
    // that came after the computation would go unnoticed, since the message would be the same.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(stat_error(c.formula, c.v), c.message);
    // Sizes are checked before computing, so even 2 ** 10 ** 9 fails at once.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

TEST(FormulaEval, LargestAllowedWholeNumberStillWorks) {
  // 2 ** 99999 is a one followed by 99,999 zero bits, exactly 100,000 in all, so the limit itself
  // is still allowed.
  const Value r = stat("2 ** 99999 // 2 ** 99998", 0);
  EXPECT_TRUE(r.same_as(Value(2)));
  // 2 ** 99999 - 1 has 99,999 bits and its double has 100,000, which fits. A check that merely
  // added the bits of both factors would count 99,999 + 2 and refuse it.
  EXPECT_TRUE(stat("(2 ** 99999 - 1) * 2 > 0", 0).same_as(Value(true)));
}

}  // namespace
}  // namespace rolk
