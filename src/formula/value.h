#pragma once
// Values of the formula language: None, booleans, unbounded whole numbers and doubles.
// Whole numbers that fit 64 bits stay in an int64 (no allocation); larger ones use GMP.
// Arithmetic follows the language's rules exactly (floor division, remainder with the sign of
// the divisor, `/` always floating-point, booleans counting as 1 and 0).
#include <gmpxx.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

namespace rolk {

// An arithmetic failure, with a plain description ("division by zero"). The formula evaluator
// turns it into a FormulaError that names the formula.
class ArithmeticError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole numbers may not grow beyond this many bits: a formula like 2 ** 10**9 fails at once
// instead of exhausting memory.
inline constexpr std::size_t kMaxIntBits = 100000;

class Value {
 public:
  enum class Kind { None, Bool, Int, Float };

  Value() = default;                     // None
  Value(bool b) : v_(b) {}               // NOLINT(google-explicit-constructor)
  Value(int i) : v_(std::int64_t{i}) {}  // NOLINT(google-explicit-constructor)
  Value(std::int64_t i) : v_(i) {}       // NOLINT(google-explicit-constructor)
  Value(const mpz_class& z);  // NOLINT(google-explicit-constructor) normalised to int64 when it fits
  Value(mpz_class&& z);       // NOLINT(google-explicit-constructor) the same, taking z's digits
  Value(double d) : v_(d) {}  // NOLINT(google-explicit-constructor)
  static Value none() { return {}; }

  Kind kind() const;
  bool is_none() const { return kind() == Kind::None; }
  bool is_int() const { return kind() == Kind::Int; }  // whole number (not bool)
  bool is_float() const { return kind() == Kind::Float; }
  bool is_number() const { return !is_none(); }  // bools count as numbers

  bool truthy() const;  // False, 0, 0.0 and None are false
  // Whole-number view of an Int or Bool (throws ArithmeticError for None and Float).
  mpz_class to_mpz() const;
  // The int64 of an Int or Bool that fits, else nothing.
  bool fits_int64() const;
  std::int64_t to_int64() const;  // precondition: fits_int64()
  double to_double() const;       // of a number; throws ArithmeticError for None or overflow

  // The number display: 2, 2.0, 1e+16, and True, False, None for those values.
  std::string text() const;
  // The same with a sign always shown for numbers: +3, -2, +2.5.
  std::string signed_text() const;

  // Exact equality of kind and value (for tests): 1 and 1.0 differ, True and 1 differ.
  bool same_as(const Value& other) const;

  const auto& raw() const { return v_; }
  // The whole number when it is held in 64 bits (not a bool), for the operators' fast paths.
  const std::int64_t* small_int() const { return std::get_if<std::int64_t>(&v_); }

 private:
  std::variant<std::monostate, bool, std::int64_t, mpz_class, double> v_;
};

// The language's operators. All throw ArithmeticError on failure.
// The operators' cases for two 64-bit whole numbers, shared with the compiled formulas' fast
// path. Each gives false when the general case must decide: on overflow, a divisor of 0 or
// -1, a negative exponent or one above 63.
inline bool add_small(std::int64_t x, std::int64_t y, std::int64_t& r) {
  return !__builtin_add_overflow(x, y, &r);
}
inline bool sub_small(std::int64_t x, std::int64_t y, std::int64_t& r) {
  return !__builtin_sub_overflow(x, y, &r);
}
inline bool mul_small(std::int64_t x, std::int64_t y, std::int64_t& r) {
  return !__builtin_mul_overflow(x, y, &r);
}
inline bool floordiv_small(std::int64_t x, std::int64_t y, std::int64_t& r) {
  if (y == 0 || y == -1) return false;
  r = x / y;
  if (x % y != 0 && ((x < 0) != (y < 0))) --r;
  return true;
}
inline bool mod_small(std::int64_t x, std::int64_t y, std::int64_t& r) {
  if (y == 0 || y == -1) return false;
  r = x % y;
  if (r != 0 && ((r < 0) != (y < 0))) r += y;
  return true;
}
inline bool power_small(std::int64_t x, std::int64_t y, std::int64_t& r) {
  if (y < 0 || y > 63) return false;
  // By squaring: a square is only taken when a later bit of y needs it, so it overflows
  // only when the result would.
  std::int64_t acc = 1;
  for (;;) {
    if ((y & 1) != 0 && __builtin_mul_overflow(acc, x, &acc)) return false;
    y >>= 1;
    if (y == 0) break;
    if (__builtin_mul_overflow(x, x, &x)) return false;
  }
  r = acc;
  return true;
}

// The general cases; the operators below handle two 64-bit whole numbers inline, since
// formulas evaluate in the cost rules' innermost loops.
Value add_general(const Value& a, const Value& b);
Value sub_general(const Value& a, const Value& b);
Value mul_general(const Value& a, const Value& b);
std::partial_ordering compare_general(const Value& a, const Value& b);
bool equals_general(const Value& a, const Value& b);

inline Value add(const Value& a, const Value& b) {
  const std::int64_t* x = a.small_int();
  const std::int64_t* y = b.small_int();
  std::int64_t r = 0;
  if (x && y && add_small(*x, *y, r)) return r;
  return add_general(a, b);
}
inline Value sub(const Value& a, const Value& b) {
  const std::int64_t* x = a.small_int();
  const std::int64_t* y = b.small_int();
  std::int64_t r = 0;
  if (x && y && sub_small(*x, *y, r)) return r;
  return sub_general(a, b);
}
inline Value mul(const Value& a, const Value& b) {
  const std::int64_t* x = a.small_int();
  const std::int64_t* y = b.small_int();
  std::int64_t r = 0;
  if (x && y && mul_small(*x, *y, r)) return r;
  return mul_general(a, b);
}
Value truediv(const Value& a, const Value& b);
Value floordiv(const Value& a, const Value& b);
Value mod(const Value& a, const Value& b);
Value power(const Value& a, const Value& b);
Value negate(const Value& a);
Value plus(const Value& a);
// Comparisons by value (1 == 1.0). Ordering against None throws.
// The ordering of two numbers; unordered when a NaN takes part. Throws for None.
inline std::partial_ordering compare(const Value& a, const Value& b) {
  const std::int64_t* x = a.small_int();
  const std::int64_t* y = b.small_int();
  if (x && y) return *x <=> *y;
  return compare_general(a, b);
}
inline bool equals(const Value& a, const Value& b) {
  const std::int64_t* x = a.small_int();
  const std::int64_t* y = b.small_int();
  if (x && y) return *x == *y;
  return equals_general(a, b);
}
inline bool less(const Value& a, const Value& b) { return std::is_lt(compare(a, b)); }

// The six functions.
Value fn_abs(const Value& x);
Value fn_int(const Value& x);
Value fn_float(const Value& x);
Value fn_round(const Value& x);
Value fn_round(const Value& x, const Value& ndigits);
// The first largest (smallest) of two or more values, unchanged in kind.
Value fn_max(std::span<const Value> xs);
Value fn_min(std::span<const Value> xs);

}  // namespace rolk
