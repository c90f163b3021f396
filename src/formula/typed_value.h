#pragma once
// Typed numbers as values of the formula language. Every number the user types is held as text;
// costs, derived values and totals read it here, at its full size: a whole number that fits 64
// bits is read without GMP, a longer one keeps all its digits.
#include <cstdint>

#include "common/observable.h"
#include "formula/value.h"

namespace rolk {

// The whole number written in the text (an optionally signed integer, blanks around it allowed;
// with `allow_decimal` a decimal number too, truncated toward zero), `fallback` when none.
Value int_value_of(std::string_view text, bool allow_decimal, std::int64_t fallback = 0);

// The whole number a variable holds, of any size, `fallback` when it holds none. Never fails.
Value int_value_or(const TextVar* var, std::int64_t fallback = 0);
Value int_value_or(const IntVar* var, std::int64_t fallback = 0);
inline Value int_value_or(const TextVarPtr& var, std::int64_t fallback = 0) {
  return int_value_or(var.get(), fallback);
}
inline Value int_value_or(const IntVarPtr& var, std::int64_t fallback = 0) {
  return int_value_or(var.get(), fallback);
}

}  // namespace rolk
