#pragma once
// Values of the formula language: None, booleans, unbounded whole numbers and doubles.
// Whole numbers that fit 64 bits stay in an int64 (no allocation); larger ones use GMP.
// Arithmetic follows the language's rules exactly (floor division, remainder with the sign of
// the divisor, `/` always floating-point, booleans counting as 1 and 0).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

#include <gmpxx.h>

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

  Value() = default;  // None
  Value(bool b) : v_(b) {}                   // NOLINT(google-explicit-constructor)
  Value(int i) : v_(std::int64_t{i}) {}      // NOLINT(google-explicit-constructor)
  Value(std::int64_t i) : v_(i) {}           // NOLINT(google-explicit-constructor)
  Value(const mpz_class& z);                 // NOLINT(google-explicit-constructor) normalised to int64 when it fits
  Value(double d) : v_(d) {}                 // NOLINT(google-explicit-constructor)
  static Value none() { return {}; }

  Kind kind() const;
  bool is_none() const { return kind() == Kind::None; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_int() const { return kind() == Kind::Int; }      // whole number (not bool)
  bool is_float() const { return kind() == Kind::Float; }
  bool is_number() const { return !is_none(); }            // bools count as numbers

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

 private:
  std::variant<std::monostate, bool, std::int64_t, mpz_class, double> v_;
};

// The language's operators. All throw ArithmeticError on failure.
Value add(const Value& a, const Value& b);
Value sub(const Value& a, const Value& b);
Value mul(const Value& a, const Value& b);
Value truediv(const Value& a, const Value& b);
Value floordiv(const Value& a, const Value& b);
Value mod(const Value& a, const Value& b);
Value power(const Value& a, const Value& b);
Value negate(const Value& a);
Value plus(const Value& a);
// Comparisons by value (1 == 1.0). Ordering against None throws.
bool equals(const Value& a, const Value& b);
bool less(const Value& a, const Value& b);
// The ordering of two numbers; unordered when a NaN takes part. Throws for None.
std::partial_ordering compare(const Value& a, const Value& b);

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
