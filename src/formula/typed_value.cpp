/*
 * Reads whole numbers from typed text into formula values, trying the 64-bit parser first, then
 * the big-number one, then the fallback.
 */
#include "formula/typed_value.h"

#include "common/int_or.h"

namespace rolk {

Value int_value_of(std::string_view text, bool allow_decimal, std::int64_t fallback) {
  if (const auto small = parse_int_text(text, allow_decimal)) return Value(*small);
  if (const auto big = parse_big_int_text(text, allow_decimal)) return Value(*big);
  return Value(fallback);
}

Value int_value_or(const TextVar* var, std::int64_t fallback) {
  // Decimal text is not accepted for a TextVar, but is for an IntVar.
  return var == nullptr ? Value(fallback) : int_value_of(var->get(), false, fallback);
}

Value int_value_or(const IntVar* var, std::int64_t fallback) {
  return var == nullptr ? Value(fallback) : int_value_of(var->get(), true, fallback);
}

}  // namespace rolk
