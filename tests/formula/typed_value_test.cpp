/*
 * Checks how typed text and text variables become whole-number values. A table runs int_value_of
 * over good, oversized and malformed text, and a second test reads variables through int_value_or.
 * Malformed text gives the fallback, which is 0 unless the caller passes another.
 */
#include "formula/typed_value.h"

#include <gtest/gtest.h>

namespace rolk {
namespace {

TEST(TypedValue, TypedTextKeepsItsFullValue) {
  const struct {
    const char* text;
    bool allow_decimal;
    const char* value;
  } rows[] = {
      {"5", false, "5"},
      {"  -7 ", false, "-7"},
      {"+12", false, "12"},
      {"9223372036854775807", false, "9223372036854775807"},
      {"9223372036854775808", false, "9223372036854775808"},
      {"99999999999999999999", false, "99999999999999999999"},
      {"-123456789012345678901234567890", false, "-123456789012345678901234567890"},
      {" 18446744073709551616\t", true, "18446744073709551616"},
      {"2.7", false, "0"},
      {"2.7", true, "2"},
      {"-2.7", true, "-2"},
      {"1e30", true, "1000000000000000019884624838656"},
      {"1e30", false, "0"},
      {"abc", true, "0"},
      {"", false, "0"},
      {"1 2", false, "0"},
      {"99999999999999999999x", false, "0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    // With decimals allowed, "1e30" yields the exact digits of the nearest double, hence the tail
    // 19884624838656; without them it is malformed and gives 0.
    const Value v = int_value_of(row.text, row.allow_decimal);
    EXPECT_TRUE(v.is_int());
    EXPECT_EQ(v.text(), row.value);
  }
  EXPECT_EQ(int_value_of("x", false, 1).text(), "1");
}

TEST(TypedValue, VariablesReadAsTheirKind) {
  EXPECT_EQ(int_value_or(make_text("99999999999999999999")).text(), "99999999999999999999");
  EXPECT_EQ(int_value_or(make_text("2.7")).text(), "0");  // text variables take whole numbers only
  EXPECT_EQ(int_value_or(make_int("2.7")).text(), "2");
  // The decimal point sends this through a double; doubles here are 16384 apart, so it rounds to
  // 10**20.
  EXPECT_EQ(int_value_or(make_int("99999999999999999999.0")).text(), "100000000000000000000");
  EXPECT_EQ(int_value_or(TextVarPtr{}, 3).text(), "3");
  // The common case stays in 64 bits.
  EXPECT_NE(int_value_or(make_text("42")).small_int(), nullptr);
}

}  // namespace
}  // namespace rolk
