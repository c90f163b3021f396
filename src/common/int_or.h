#pragma once
// Reading whole numbers out of what the user typed.
#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/observable.h"

namespace rolk {

// An optionally signed decimal integer with surrounding white space. With `allow_decimal`, a
// decimal number (3.7, -2.5, 1e3) also reads, truncated toward zero. Values beyond 64 bits: none.
std::optional<std::int64_t> parse_int_text(std::string_view text, bool allow_decimal = false);
// The same reading without a width limit ("99999999999999999999"); slower, for the texts that
// parse_int_text leaves.
std::optional<mpz_class> parse_big_int_text(std::string_view text, bool allow_decimal = false);
// Whether the text holds a whole number of any size.
bool is_int_text(std::string_view text, bool allow_decimal = false);

// The integer value of a variable when it fits 64 bits, `fallback` otherwise. Never fails. Where
// a typed number may be of any size, read it with int_value_or (formula/typed_value.h).
std::int64_t int_or(const TextVar* var, std::int64_t fallback = 0);
std::int64_t int_or(const IntVar* var, std::int64_t fallback = 0);
inline std::int64_t int_or(const TextVarPtr& var, std::int64_t fallback = 0) {
  return int_or(var.get(), fallback);
}
inline std::int64_t int_or(const IntVarPtr& var, std::int64_t fallback = 0) {
  return int_or(var.get(), fallback);
}

}  // namespace rolk
