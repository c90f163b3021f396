/*
 * Pins down the number type that formulas compute with: how it prints, which kinds it holds, and
 * how its operators behave at the edges. Values are built directly or through the free operator
 * functions and mostly compared with same_as, which also tells kinds apart, while equals compares
 * by numeric value across kinds. The whole-number tests use GMP as the exact reference, so that a
 * result must be right on both sides of the 64-bit limit. Operations that have no answer are
 * expected to throw ArithmeticError.
 */
#include "formula/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rolk {
namespace {

mpz_class pow2(unsigned long n) {
  mpz_class z;
  // GMP's C function writes its result into z through the raw pointer, so z must already be
  // constructed.
  mpz_ui_pow_ui(z.get_mpz_t(), 2, n);
  return z;
}

TEST(Value, TextUsesNumberDisplay) {
  // Signed text turns a bool into its number, so true gives "+1" although its plain text is
  // "True", while None has no sign to show. Whole doubles keep their ".0", and 1e16 and 1e-5 come
  // out in exponent form.
  const struct {
    Value value;
    const char* text;
    const char* signed_text;
  } cases[] = {
      {Value(), "None", "None"},
      {Value(true), "True", "+1"},
      {Value(false), "False", "+0"},
      {Value(7), "7", "+7"},
      {Value(-3), "-3", "-3"},
      {Value(2.0), "2.0", "+2.0"},
      {Value(-7.5), "-7.5", "-7.5"},
      {Value(1e16), "1e+16", "+1e+16"},
      {Value(1e-5), "1e-05", "+1e-05"},
      {Value(pow2(100)), "1267650600228229401496703205376", "+1267650600228229401496703205376"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.text(), c.text);
    EXPECT_EQ(c.value.signed_text(), c.signed_text);
  }
}

TEST(Value, KindsAndExactSameness) {
  EXPECT_TRUE(Value(1).same_as(Value(std::int64_t{1})));
  EXPECT_FALSE(Value(1).same_as(Value(1.0)));
  EXPECT_FALSE(Value(1).same_as(Value(true)));
  // The two zeros are equal as numbers but differ in sign, and same_as keeps them apart. With NaN
  // it goes the other way from ==, since a NaN is the same as another NaN here.
  EXPECT_FALSE(Value(0.0).same_as(Value(-0.0)));
  EXPECT_TRUE(Value(std::nan("")).same_as(Value(std::nan(""))));
  EXPECT_TRUE(Value().same_as(Value::none()));
  // A GMP number that fits 64 bits is held as a plain int64.
  const Value small(mpz_class(42));
  EXPECT_TRUE(std::holds_alternative<std::int64_t>(small.raw()));
  EXPECT_TRUE(small.same_as(Value(42)));
  EXPECT_TRUE(Value(pow2(64)).is_int());
  // 2**64 is still a whole number by kind, so is_int alone does not promise that an int64 can be
  // taken from it.
  EXPECT_FALSE(Value(pow2(64)).fits_int64());
  EXPECT_TRUE(Value(true).is_number());
  EXPECT_FALSE(Value().is_number());
}

TEST(Value, Truthiness) {
  EXPECT_FALSE(Value().truthy());
  EXPECT_FALSE(Value(false).truthy());
  EXPECT_FALSE(Value(0).truthy());
  EXPECT_FALSE(Value(0.0).truthy());
  EXPECT_TRUE(Value(-1).truthy());
  EXPECT_TRUE(Value(0.5).truthy());
  EXPECT_TRUE(Value(pow2(80)).truthy());
  // Only zero counts as false among numbers, and NaN is not equal to zero.
  EXPECT_TRUE(Value(std::nan("")).truthy());
}

// Whole numbers beyond 64 bits: overflow moves to GMP and back, and conversions to double
// round to nearest rather than truncating.
TEST(Value, WholeNumbersBeyond64Bits) {
  const Value max64(std::numeric_limits<std::int64_t>::max());
  const Value min64(std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(add(max64, Value(1)).same_as(Value(mpz_class("9223372036854775808"))));
  // Adding 1 leaves 64 bits and subtracting it comes back, so the result must return to the int64
  // form to be the same as max64.
  EXPECT_TRUE(sub(add(max64, Value(1)), Value(1)).same_as(max64));
  EXPECT_TRUE(negate(min64).same_as(Value(mpz_class("9223372036854775808"))));
  EXPECT_TRUE(fn_abs(min64).same_as(Value(mpz_class("9223372036854775808"))));
  // The quotient is 2**63, one more than int64 can hold, and the plain C++ division would be
  // undefined behaviour. The remainder on the next line is 0, but computing it with the built-in
  // operator has the same problem.
  EXPECT_TRUE(floordiv(min64, Value(-1)).same_as(Value(mpz_class("9223372036854775808"))));
  EXPECT_TRUE(mod(min64, Value(-1)).same_as(Value(0)));
  EXPECT_TRUE(mul(max64, max64).same_as(Value(mpz_class("85070591730234615847396907784232501249"))));
  EXPECT_TRUE(power(Value(2), Value(100)).same_as(Value(pow2(100))));
  // Doubles just above 2**64 are 4096 apart, so the added 1 is rounded away.
  EXPECT_DOUBLE_EQ(Value(pow2(64) + 1).to_double(), 18446744073709551616.0);
  // 2**54 + 3 lies between two doubles and is nearer the upper one.
  EXPECT_EQ(Value(pow2(54) + 3).to_double(), 18014398509481988.0);
  // 10**30 / 3, correctly rounded.
  EXPECT_EQ(truediv(Value(mpz_class("1000000000000000000000000000000")), Value(3)).text(),
            "3.333333333333333e+29");
  // The largest finite double is just below 2**1024, so the conversion throws rather than giving
  // infinity.
  EXPECT_THROW(Value(pow2(1024)).to_double(), ArithmeticError);
}

// Every operand pair around the 64-bit edge, bools and numbers beyond 64 bits included, gives
// the exact whole number, whichever of the 64-bit and GMP cases computes it.
TEST(Value, WholeNumberOperatorsAgreeWithExactArithmeticAtThe64BitEdge) {
  const mpz_class max64(std::numeric_limits<std::int64_t>::max());
  const mpz_class min64(std::numeric_limits<std::int64_t>::min());
  // 3037000499 is the largest whole number whose square fits in int64, and 3037000500 squared is
  // already past 2**63, so this pair straddles the overflow point of multiplication. The other
  // entries sit on the limits, one step outside them, or far beyond.
  const std::vector<Value> operands = {Value(0),
                                       Value(1),
                                       Value(-1),
                                       Value(true),
                                       Value(false),
                                       Value(3037000499),
                                       Value(-3037000500),
                                       Value(max64),
                                       Value(min64),
                                       Value(mpz_class(max64 + 1)),
                                       Value(mpz_class(min64 - 1)),
                                       Value(mpz_class(-pow2(100))),
                                       Value(pow2(127))};
  const struct {
    const char* name;
    Value (*op)(const Value&, const Value&);
    mpz_class (*exact)(const mpz_class&, const mpz_class&);
  } ops[] = {
      {"+", add, [](const mpz_class& a, const mpz_class& b) { return mpz_class(a + b); }},
      {"-", sub, [](const mpz_class& a, const mpz_class& b) { return mpz_class(a - b); }},
      {"*", mul, [](const mpz_class& a, const mpz_class& b) { return mpz_class(a * b); }},
  };
  for (const auto& op : ops)
    for (const Value& a : operands)
      for (const Value& b : operands) {
        SCOPED_TRACE(a.text() + " " + op.name + " " + b.text());
        // The GMP result passes through the Value constructor, which brings small numbers back to
        // int64, so this checks the stored form as well as the number. A bool operand must
        // therefore give an integer, as in True + True = 2.
        EXPECT_TRUE(op.op(a, b).same_as(Value(op.exact(a.to_mpz(), b.to_mpz()))));
      }
  // Exponent 0 must give 1 for every base, 0 included, and neighbouring odd and even exponents
  // check the sign for negative bases.
  for (const Value& a : operands)
    for (const int e : {0, 1, 2, 3, 30, 63, 64, 65}) {
      SCOPED_TRACE(a.text() + " ** " + std::to_string(e));
      mpz_class exact;
      mpz_pow_ui(exact.get_mpz_t(), a.to_mpz().get_mpz_t(), static_cast<unsigned long>(e));
      EXPECT_TRUE(power(a, Value(e)).same_as(Value(exact)));
    }
}

TEST(Value, ComparisonsAreExactAcrossKinds) {
  EXPECT_TRUE(equals(Value(1), Value(1.0)));
  EXPECT_TRUE(equals(Value(true), Value(1)));
  EXPECT_FALSE(equals(Value(), Value(0)));
  EXPECT_TRUE(equals(Value(), Value()));
  // 2**53 + 1 is not equal to the double 2**53 it would round to.
  const Value odd(std::int64_t{9007199254740993});
  // Converting odd to a double first would give 2**53 and make the two look equal, so the
  // comparison has to be made exactly.
  EXPECT_FALSE(equals(odd, Value(9007199254740992.0)));
  EXPECT_TRUE(less(Value(9007199254740992.0), odd));
  // 2**2000 has no finite double, yet it must still compare as less than infinity instead of
  // failing in a conversion.
  EXPECT_TRUE(less(Value(pow2(2000)), Value(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(less(Value(std::nan("")), Value(1)));
  EXPECT_FALSE(less(Value(1), Value(std::nan(""))));
  // None can be tested for equality with a number, but it has no place in an ordering.
  EXPECT_THROW(less(Value(), Value(1)), ArithmeticError);
}

TEST(Value, ArithmeticOnNoneFails) {
  EXPECT_THROW(add(Value(), Value(1)), ArithmeticError);
  EXPECT_THROW(negate(Value()), ArithmeticError);
  EXPECT_THROW(fn_int(Value()), ArithmeticError);
  EXPECT_THROW(fn_round(Value(), Value(1)), ArithmeticError);
}

TEST(Value, MaxAndMinKeepTheFirstExtremeUnchanged) {
  // Both entries are equal in value, so the result shows which one was kept: the first, still an
  // int. In the next array 3 comes before 3.0 and wins for the same reason.
  const Value a[] = {Value(2), Value(2.0)};
  EXPECT_TRUE(fn_max(a).same_as(Value(2)));
  EXPECT_TRUE(fn_min(a).same_as(Value(2)));
  const Value b[] = {Value(1.0), Value(3), Value(3.0), Value(-1)};
  EXPECT_TRUE(fn_max(b).same_as(Value(3)));
  EXPECT_TRUE(fn_min(b).same_as(Value(-1)));
  // A single value is refused even though it would be its own maximum.
  const Value one[] = {Value(1)};
  EXPECT_THROW(fn_max(one), ArithmeticError);
}

}  // namespace
}  // namespace rolk
