/*
 * Carries out the arithmetic, comparison, rounding and conversion of formula values, which hold
 * nothing, a bool, a 64-bit integer, a GMP integer or a double. Addition, subtraction,
 * multiplication, division and remainder share one order: operands that fit 64 bits come first,
 * then None is refused, then a float on either side makes the operation a floating-point one, and
 * the rest goes to GMP. Large whole results pass through checked(), which enforces the size limit,
 * and the Value constructors bring them back to 64 bits when they fit. Failures are thrown as
 * ArithmeticError.
 */
#include "formula/value.h"

#include <cmath>
#include <limits>

#include "common/number_display.h"

namespace rolk {

// get_si, mpz_fits_slong_p and the casts to long below treat long and int64 as the same; with a
// 32-bit long they would cut numbers short.
static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's signed long must hold an int64");

namespace {

// Up to 2^53 in magnitude every whole number has an exact double. 2^53 + 1 is the first that has
// none.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;

const char* const kTooLarge = "whole number too large (more than 100,000 bits)";
const char* const kFloatOverflow = "number too large for floating-point";

// The whole-number view of an Int or Bool that fits 64 bits; bools read as 0 and 1.
bool small(const Value& v, std::int64_t& out) {
  // A GMP number is not examined, because the Value constructors store one only when it does not
  // fit 64 bits. On false, out is left as it was.
  const auto& r = v.raw();
  if (const auto* p = std::get_if<std::int64_t>(&r)) {
    out = *p;
    return true;
  }
  if (const auto* b = std::get_if<bool>(&r)) {
    out = *b ? 1 : 0;
    return true;
  }
  return false;
}

// Zero is set apart because mpz_sizeinbase gives 1 for it. In base 2 the size is otherwise exact.
std::size_t bit_length(mpz_srcptr z) { return mpz_sgn(z) == 0 ? 0 : mpz_sizeinbase(z, 2); }
std::size_t bit_length(const mpz_class& z) { return bit_length(z.get_mpz_t()); }

// Every whole-number result passes here, so no formula can build a number that takes
// unbounded time or memory to work with.
Value checked(mpz_class&& z) {
  // A number of exactly kMaxIntBits bits still passes.
  if (bit_length(z) > kMaxIntBits) throw ArithmeticError(kTooLarge);
  return Value(std::move(z));
}
Value checked(const mpz_class& z) { return checked(mpz_class(z)); }

static_assert(GMP_NUMB_BITS == 64, "a 64-bit whole number must fit one GMP limb");

// A whole number (Int or Bool) as a read-only GMP operand, without allocating: a number held
// in 64 bits lends its one limb from here.
class MpzView {
 public:
  explicit MpzView(const Value& v) {
    // A GMP number is borrowed, not copied, so the Value must outlive the view.
    if (const auto* z = std::get_if<mpz_class>(&v.raw())) {
      ptr_ = z->get_mpz_t();
      return;
    }
    // None and Float would read as 0 here, so callers refuse or handle them before building a
    // view.
    const std::int64_t x = v.to_int64();
    // The magnitude is formed in unsigned arithmetic, because -x would overflow for the smallest
    // int64. There 0 - 2^63 wraps to 2^63, which is the magnitude wanted.
    limb_ = x < 0 ? 0 - static_cast<mp_limb_t>(x) : static_cast<mp_limb_t>(x);
    // GMP keeps the sign in the limb count: -1, 0 or 1 limbs. A number set up by mpz_roinit_n owns
    // no memory, so there is nothing to clear afterwards.
    ptr_ = mpz_roinit_n(own_, &limb_, x < 0 ? -1 : (x > 0 ? 1 : 0));
  }
  // A copy would keep ptr_ pointing into the original's own_ and limb_, which may be gone by then.
  MpzView(const MpzView&) = delete;
  MpzView& operator=(const MpzView&) = delete;
  mpz_srcptr get() const { return ptr_; }

 private:
  mp_limb_t limb_ = 0;
  mpz_t own_;
  mpz_srcptr ptr_;
};

// A whole-number operation on two Ints or Bools through GMP, for results beyond 64 bits.
template <void (*Op)(mpz_ptr, mpz_srcptr, mpz_srcptr)>
Value big(const Value& a, const Value& b) {
  mpz_class r;
  // The two temporary views last until the end of this statement, so their pointers stay valid
  // while Op runs.
  Op(r.get_mpz_t(), MpzView(a).get(), MpzView(b).get());
  return checked(std::move(r));
}

// Called before any conversion, so that the message can name the operator.
void require_numbers(const Value& a, const Value& b, const char* op) {
  if (a.is_none() || b.is_none())
    throw ArithmeticError(std::string("arithmetic on no value (None) in '") + op + "'");
}

// The nearest double to a whole number (ties to even), as a conversion of a number too
// big for 53 bits must be; mpz_get_d would truncate instead.
double mpz_to_double(const mpz_class& z) {
  const std::size_t n = bit_length(z);
  // A magnitude of at most 63 bits fits a signed long.
  if (n <= 63) return static_cast<double>(z.get_si());  // the hardware conversion rounds to nearest
  // A number of 1025 bits or more lies beyond every finite double. One of 1024 bits may still
  // round up to infinity, which the later isinf check catches.
  if (n > 1024) throw ArithmeticError(kFloatOverflow);
  mpz_class a = abs(z);
  const std::size_t shift = n - 55;  // keep 53 bits, a rounding bit and a sticky bit
  // The position of the lowest set bit tells whether a one is among the bits about to be cut off.
  // It has to be read before the shift discards them.
  const bool sticky = mpz_scan1(a.get_mpz_t(), 0) < shift;
  mpz_tdiv_q_2exp(a.get_mpz_t(), a.get_mpz_t(), shift);
  std::uint64_t top = mpz_get_ui(a.get_mpz_t());
  // Without this, a number just above a halfway point would look like a tie. For z = 2^64 + 2^11 +
  // 1 the shift is 10 and top is 2^54 + 2, an exact tie that would round down to 2^54; with the
  // low bit set it is 2^54 + 3 and rounds up to 2^54 + 4, giving 2^64 + 2^12.
  if (sticky) top |= 1;
  const double r = std::ldexp(static_cast<double>(top), static_cast<int>(shift));
  if (std::isinf(r)) throw ArithmeticError(kFloatOverflow);
  return sgn(z) < 0 ? -r : r;
}

// a / b correctly rounded, for whole numbers of any size.
double int_truediv(const mpz_class& a, const mpz_class& b) {
  if (sgn(b) == 0) throw ArithmeticError("division by zero");
  // Zero keeps the sign a floating-point division would give it, so 0 / -5 is -0.0.
  if (sgn(a) == 0) return sgn(b) < 0 ? -0.0 : 0.0;
  // Scale so the quotient has 55 or 56 significant bits; the remainder becomes a sticky bit,
  // and the final conversion to double rounds once, correctly.
  const long shift = 55 - (static_cast<long>(bit_length(a)) - static_cast<long>(bit_length(b)));
  mpz_class na = abs(a);
  mpz_class nb = abs(b);
  if (shift > 0)
    mpz_mul_2exp(na.get_mpz_t(), na.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
  else if (shift < 0)
    mpz_mul_2exp(nb.get_mpz_t(), nb.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
  mpz_class q, r;
  // For 1 / 3 the bit lengths are 1 and 2, so shift is 56 and the quotient is 2^56 / 3 =
  // 24019198012642645 with remainder 1. That is 55 bits long, so it fits the 64-bit top, and ldexp
  // takes the 56 back out.
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), na.get_mpz_t(), nb.get_mpz_t());
  std::uint64_t top = mpz_get_ui(q.get_mpz_t());
  if (sgn(r) != 0) top |= 1;
  const double result = std::ldexp(static_cast<double>(top), static_cast<int>(-shift));
  if (std::isinf(result)) throw ArithmeticError(kFloatOverflow);
  // The division ran on magnitudes, so the sign is put back last.
  return (sgn(a) < 0) != (sgn(b) < 0) ? -result : result;
}

// Doubles beyond 2^53 are all even, so they give false; infinity gives NaN from fmod and so false
// as well.
bool is_odd_integer(double x) { return std::fmod(std::fabs(x), 2.0) == 1.0; }

// Floating-point power with the language's failures: zero to a negative power, a complex
// result, overflow. Infinite and NaN operands follow IEEE conventions.
double float_pow(double x, double y) {
  // The order of these tests matters: a zero exponent gives 1 even for a NaN base, and a base of 1
  // gives 1 even for a NaN exponent.
  if (y == 0.0) return 1.0;
  if (std::isnan(x)) return x;
  if (std::isnan(y)) return x == 1.0 ? 1.0 : y;
  if (std::isinf(y)) {
    const double ax = std::fabs(x);
    if (ax == 1.0) return 1.0;
    // The result grows without limit when a magnitude above 1 meets +infinity or one below 1 meets
    // -infinity, and otherwise shrinks to zero. For 0.5 and -infinity both comparisons are false,
    // hence equal, and the result is infinity.
    return ((y > 0.0) == (ax > 1.0)) ? std::fabs(y) : 0.0;
  }
  // An odd exponent keeps the sign of the base: -infinity to the power 3 is -infinity, and to the
  // power -3 it is -0.0.
  if (std::isinf(x)) {
    const bool odd = is_odd_integer(y);
    if (y > 0.0) return odd ? x : std::fabs(x);
    return odd ? std::copysign(0.0, x) : 0.0;
  }
  if (x == 0.0) {
    if (y < 0.0) throw ArithmeticError("zero raised to a negative power");
    return is_odd_integer(y) ? x : 0.0;
  }
  bool negate_result = false;
  // The power is taken of the magnitude and the sign put back at the end: -2.0 to the power 3.0
  // becomes 8.0, then -8.0. Only whole exponents get past the check.
  if (x < 0.0) {
    if (y != std::floor(y))
      throw ArithmeticError(
          "the result is not a real number (a negative number raised to a fractional power)");
    x = -x;
    negate_result = is_odd_integer(y);
  }
  if (x == 1.0) return negate_result ? -1.0 : 1.0;
  double r = std::pow(x, y);
  // Infinite operands and a zero base have been dealt with above, so an infinity here can only
  // mean overflow.
  if (std::isinf(r)) throw ArithmeticError(kFloatOverflow);
  return negate_result ? -r : r;
}

// Floor division and remainder of doubles, the remainder taking the sign of the divisor.
void float_divmod(double x, double y, double& div, double& mod, const char* op) {
  if (y == 0.0) throw ArithmeticError(std::string("division by zero in '") + op + "'");
  // fmod gives the remainder the sign of x, which the next step corrects. For x = -7 and y = 2 it
  // gives -1 and div is -3; the signs differ, so mod becomes 1 and div -4, and -4 * 2 + 1 is -7
  // again.
  mod = std::fmod(x, y);
  div = (x - mod) / y;
  if (mod != 0.0) {
    if ((y < 0.0) != (mod < 0.0)) {
      mod += y;
      div -= 1.0;
    }
  } else {
    // A zero remainder also takes the sign of the divisor, so it may be -0.0.
    mod = std::copysign(0.0, y);
  }
  if (div != 0.0) {
    const double floordiv = std::floor(div);
    // div is meant to be whole, but the division may have left it slightly off, so it is set to
    // the nearest whole number and not just floored.
    div = (div - floordiv > 0.5) ? floordiv + 1.0 : floordiv;
  } else {
    // A zero quotient keeps the sign of the true quotient.
    div = std::copysign(0.0, x / y);
  }
}

std::partial_ordering cmp_int_float(const Value& i, double d) {
  // NaN must be caught first, because mpz_cmp_d has no defined result for it.
  if (std::isnan(d)) return std::partial_ordering::unordered;
  std::int64_t x = 0;
  // Only whole numbers with an exact double are converted. 2^53 + 1 would turn into 2^53 and seem
  // equal to that double, whereas GMP finds it greater.
  if (small(i, x) && x >= -kExactInDouble && x <= kExactInDouble) return static_cast<double>(x) <=> d;
  const int c = mpz_cmp_d(i.to_mpz().get_mpz_t(), d);  // exact, infinities included
  return c < 0 ? std::partial_ordering::less
               : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
}

// Swaps less and greater; equivalent and unordered mean the same from both sides.
std::partial_ordering reversed(std::partial_ordering o) {
  if (o == std::partial_ordering::less) return std::partial_ordering::greater;
  if (o == std::partial_ordering::greater) return std::partial_ordering::less;
  return o;
}

Value from_integral_double(double t) {
  // The bounds lie just inside the int64 range, about 9.223e18, because casting a double outside
  // it is undefined. Callers pass a finite whole value. The GMP result needs no size check, as a
  // double has at most 1024 bits before the point.
  if (t >= -9.2e18 && t <= 9.2e18) return static_cast<std::int64_t>(t);
  return Value(mpz_class(t));
}

void require_finite_for_int(double x) {
  if (std::isnan(x)) throw ArithmeticError("cannot convert NaN to a whole number");
  if (std::isinf(x)) throw ArithmeticError("cannot convert infinity to a whole number");
}

// n is not limited here; the callers bound it first, since the result grows with it.
mpz_class pow10(unsigned long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
  return p;
}

// q rounded to the nearest whole number of num/den (den > 0), halves to even.
mpz_class round_half_even(const mpz_class& num, const mpz_class& den) {
  mpz_class q, r;
  // Floor division leaves 0 <= r < den for negative numbers too, so one comparison of 2r with den
  // serves both signs. For -5/2, q is -3 and r is 1, a tie with q odd, so the result is -2; for
  // -7/2, q is -4, already even, and stays.
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
  const int c = cmp(mpz_class(r * 2), den);
  if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;
  return q;
}

// x rounded to n decimal places, from the exact binary value of x, halves to even.
double round_double(double x, long n) {
  // Beyond these bounds every double is unchanged, or rounds to zero.
  if (!std::isfinite(x) || n > 323) return x;
  // Multiplying by x keeps its sign on the zero.
  if (n < -308) return 0.0 * x;
  int exp = 0;
  const double m = std::frexp(x, &exp);
  mpz_class num(std::ldexp(m, 53));  // exact: x = num * 2^(exp - 53)
  mpz_class den = 1;
  // Turns x into an exact fraction num/den. For 2.5, frexp gives 0.625 and an exponent of 2, so
  // num is 0.625 * 2^53 and den becomes 2^51.
  exp -= 53;
  if (exp >= 0)
    mpz_mul_2exp(num.get_mpz_t(), num.get_mpz_t(), static_cast<mp_bitcnt_t>(exp));
  else
    mpz_mul_2exp(den.get_mpz_t(), den.get_mpz_t(), static_cast<mp_bitcnt_t>(-exp));
  const mpz_class scale = pow10(static_cast<unsigned long>(n >= 0 ? n : -n));
  if (n >= 0)
    num *= scale;
  else
    den *= scale;
  // q counts units of 10^-n. Since the fraction is exact, 2.675 to two places gives 267 and so
  // 2.67: the double written as 2.675 is slightly below that number, so this is no tie.
  const mpz_class q = round_half_even(num, den);
  double r = 0.0;
  try {
    // Dividing the whole q by the scale rounds correctly, so the result is the double nearest to
    // the rounded decimal.
    r = n >= 0 ? int_truediv(q, scale) : mpz_to_double(mpz_class(q * scale));
  } catch (const ArithmeticError&) {
    throw ArithmeticError("rounded value too large for floating-point");
  }
  // A value rounded away to nothing keeps its sign: -0.2 to 0 places is -0.0.
  return r == 0.0 ? std::copysign(0.0, x) : r;
}

}  // namespace

// Keeps one form per number: whatever fits 64 bits is stored as int64, not as a GMP number.
// small() and the shortcuts in power() depend on this.
Value::Value(const mpz_class& z) {
  if (mpz_fits_slong_p(z.get_mpz_t()))
    v_ = static_cast<std::int64_t>(z.get_si());
  else
    v_ = z;
}

// Follows the same rule, but takes over the digits of a big number without copying them.
Value::Value(mpz_class&& z) {
  if (mpz_fits_slong_p(z.get_mpz_t()))
    v_ = static_cast<std::int64_t>(z.get_si());
  else
    v_ = std::move(z);
}

// The two integer alternatives, 64-bit and GMP, are one Kind to the outside. This switch and those
// below go by the position of each alternative in the variant, so reordering it would break them
// all.
Value::Kind Value::kind() const {
  switch (v_.index()) {
    case 0:
      return Kind::None;
    case 1:
      return Kind::Bool;
    case 2:
    case 3:
      return Kind::Int;
    default:
      return Kind::Float;
  }
}

bool Value::truthy() const {
  switch (v_.index()) {
    case 0:
      return false;
    case 1:
      return std::get<bool>(v_);
    case 2:
      return std::get<std::int64_t>(v_) != 0;
    case 3:
      return sgn(std::get<mpz_class>(v_)) != 0;
    default:
      // Both zeros are false, while NaN is true because it differs from 0.0.
      return std::get<double>(v_) != 0.0;
  }
}

mpz_class Value::to_mpz() const {
  switch (v_.index()) {
    case 1:
      return std::get<bool>(v_) ? 1 : 0;
    case 2:
      return mpz_class(static_cast<long>(std::get<std::int64_t>(v_)));
    case 3:
      return std::get<mpz_class>(v_);
    default:
      // None and Float end up here; a Float is refused even when its value is whole.
      throw ArithmeticError("a whole number is needed, got " + text());
  }
}

bool Value::fits_int64() const {
  if (v_.index() == 1 || v_.index() == 2) return true;
  if (v_.index() == 3) return mpz_fits_slong_p(std::get<mpz_class>(v_).get_mpz_t()) != 0;
  return false;
}

// None and Float give 0 without an error, so where the difference matters the caller asks
// fits_int64() first, as fn_round does.
std::int64_t Value::to_int64() const {
  switch (v_.index()) {
    case 1:
      return std::get<bool>(v_) ? 1 : 0;
    case 2:
      return std::get<std::int64_t>(v_);
    case 3:
      return std::get<mpz_class>(v_).get_si();
    default:
      return 0;
  }
}

// A whole number beyond 2^53 is rounded to the nearest double, and a big one outside the range of
// double throws.
double Value::to_double() const {
  switch (v_.index()) {
    case 0:
      throw ArithmeticError("arithmetic on no value (None)");
    case 1:
      return std::get<bool>(v_) ? 1.0 : 0.0;
    case 2:
      return static_cast<double>(std::get<std::int64_t>(v_));
    case 3:
      return mpz_to_double(std::get<mpz_class>(v_));
    default:
      return std::get<double>(v_);
  }
}

std::string Value::text() const {
  switch (v_.index()) {
    case 0:
      return "None";
    case 1:
      return std::get<bool>(v_) ? "True" : "False";
    case 2:
      return number_text(std::get<std::int64_t>(v_));
    case 3:
      return number_text(std::get<mpz_class>(v_));
    default:
      return number_text(std::get<double>(v_));
  }
}

std::string Value::signed_text() const {
  switch (v_.index()) {
    case 0:
      return "None";
    case 1:
      // With a sign a Bool is shown as a number, whereas text() gives True or False.
      return std::get<bool>(v_) ? "+1" : "+0";
    case 2:
      return signed_number_text(std::get<std::int64_t>(v_));
    case 3:
      return signed_number_text(std::get<mpz_class>(v_));
    default:
      return signed_number_text(std::get<double>(v_));
  }
}

// Stricter than equality in the language: the kinds must match, so True and 1 are not the same,
// nor are 0.0 and -0.0, while two NaNs are.
bool Value::same_as(const Value& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::None:
      return true;
    case Kind::Bool:
      return std::get<bool>(v_) == std::get<bool>(other.v_);
    case Kind::Int:
      return to_mpz() == other.to_mpz();
    case Kind::Float: {
      const double a = std::get<double>(v_);
      const double b = std::get<double>(other.v_);
      if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
      return a == b && std::signbit(a) == std::signbit(b);
    }
  }
  return false;
}

Value add_general(const Value& a, const Value& b) {
  std::int64_t x = 0, y = 0, r = 0;
  if (small(a, x) && small(b, y)) {
    if (!__builtin_add_overflow(x, y, &r)) return r;
    // After an overflow r holds only the wrapped sum, so the addition is done again from the
    // operands. The largest int64 plus 1 becomes 2^63 in GMP form.
    return big<mpz_add>(a, b);
  }
  require_numbers(a, b, "+");
  if (a.is_float() || b.is_float()) return a.to_double() + b.to_double();
  return big<mpz_add>(a, b);
}

Value sub_general(const Value& a, const Value& b) {
  std::int64_t x = 0, y = 0, r = 0;
  if (small(a, x) && small(b, y)) {
    if (!__builtin_sub_overflow(x, y, &r)) return r;
    return big<mpz_sub>(a, b);
  }
  require_numbers(a, b, "-");
  if (a.is_float() || b.is_float()) return a.to_double() - b.to_double();
  return big<mpz_sub>(a, b);
}

Value mul_general(const Value& a, const Value& b) {
  std::int64_t x = 0, y = 0, r = 0;
  if (small(a, x) && small(b, y)) {
    if (!__builtin_mul_overflow(x, y, &r)) return r;
    return big<mpz_mul>(a, b);
  }
  require_numbers(a, b, "*");
  if (a.is_float() || b.is_float()) return a.to_double() * b.to_double();
  const MpzView za(a), zb(b);
  // The product of a p-bit and a q-bit number has p + q - 1 or p + q bits: 4 * 4 = 16 has 5, 7 * 7
  // = 49 has 6. If even the smaller count is over the limit, the work is refused before it starts;
  // the borderline case is left to checked().
  const std::size_t bits_a = bit_length(za.get()), bits_b = bit_length(zb.get());
  if (bits_a != 0 && bits_b != 0 && bits_a + bits_b - 1 > kMaxIntBits) throw ArithmeticError(kTooLarge);
  return big<mpz_mul>(a, b);
}

Value truediv(const Value& a, const Value& b) {
  std::int64_t x = 0, y = 0;
  if (small(a, x) && small(b, y)) {
    if (y == 0) throw ArithmeticError("division by zero");
    // Inside these bounds both conversions are exact, so the one division is the only rounding.
    // Larger operands would be rounded before dividing and again after it, so they go to
    // int_truediv.
    if (x >= -kExactInDouble && x <= kExactInDouble && y >= -kExactInDouble && y <= kExactInDouble)
      return static_cast<double>(x) / static_cast<double>(y);
    return int_truediv(mpz_class(static_cast<long>(x)), mpz_class(static_cast<long>(y)));
  }
  require_numbers(a, b, "/");
  if (a.is_float() || b.is_float()) {
    const double dx = a.to_double();
    const double dy = b.to_double();
    // Zero of either sign is refused here, where plain double division would give infinity or NaN.
    if (dy == 0.0) throw ArithmeticError("division by zero");
    return dx / dy;
  }
  return int_truediv(a.to_mpz(), b.to_mpz());
}

Value floordiv(const Value& a, const Value& b) {
  std::int64_t x = 0, y = 0;
  if (small(a, x) && small(b, y)) {
    if (y == 0) throw ArithmeticError("division by zero in '//'");
    // The smallest int64 divided by -1 is 2^63, which does not fit; negate() carries it over to
    // GMP.
    if (y == -1) return negate(Value(x));
    std::int64_t q = 0;
    floordiv_small(x, y, q);
    return q;
  }
  require_numbers(a, b, "//");
  if (a.is_float() || b.is_float()) {
    double div = 0.0, mod = 0.0;
    float_divmod(a.to_double(), b.to_double(), div, mod, "//");
    return div;
  }
  const mpz_class zb = b.to_mpz();
  if (sgn(zb) == 0) throw ArithmeticError("division by zero in '//'");
  mpz_class q;
  // GMP's fdiv family rounds toward minus infinity, in line with the float branch: -7 // 2 is -4.
  mpz_fdiv_q(q.get_mpz_t(), a.to_mpz().get_mpz_t(), zb.get_mpz_t());
  return checked(q);
}

Value mod(const Value& a, const Value& b) {
  std::int64_t x = 0, y = 0;
  if (small(a, x) && small(b, y)) {
    if (y == 0) throw ArithmeticError("division by zero in '%'");
    // The remainder is 0 for every x, and taking it here avoids the smallest int64 % -1, which is
    // undefined in C++.
    if (y == -1) return std::int64_t{0};
    std::int64_t r = 0;
    mod_small(x, y, r);
    return r;
  }
  require_numbers(a, b, "%");
  if (a.is_float() || b.is_float()) {
    double div = 0.0, m = 0.0;
    float_divmod(a.to_double(), b.to_double(), div, m, "%");
    return m;
  }
  const mpz_class zb = b.to_mpz();
  if (sgn(zb) == 0) throw ArithmeticError("division by zero in '%'");
  mpz_class r;
  // The remainder takes the sign of the divisor, to match floordiv: -7 % 2 is 1 and 7 % -2 is -1.
  mpz_fdiv_r(r.get_mpz_t(), a.to_mpz().get_mpz_t(), zb.get_mpz_t());
  return checked(r);
}

Value power(const Value& a, const Value& b) {
  const std::int64_t* x64 = a.small_int();
  const std::int64_t* e64 = b.small_int();
  std::int64_t small_result = 0;
  // A false answer from the quick attempt decides nothing; the full rules below then run from the
  // original operands.
  if (x64 && e64 && power_small(*x64, *e64, small_result)) return small_result;
  require_numbers(a, b, "**");
  if (a.is_float() || b.is_float()) return float_pow(a.to_double(), b.to_double());
  std::int64_t e = 0;
  const bool small_exp = small(b, e);
  const bool negative_exp = small_exp ? e < 0 : sgn(b.to_mpz()) < 0;
  // A negative whole exponent gives floating-point, as the reciprocal would.
  if (negative_exp) return float_pow(a.to_double(), b.to_double());
  std::int64_t x = 0;
  // The bases 0, 1 and -1 are settled before the size check, because their powers stay small
  // however large the exponent is. Negative exponents have already left, so 0 gives 1 only for the
  // exponent 0.
  if (small(a, x)) {
    if (x == 0) return std::int64_t{(small_exp && e == 0) ? 1 : 0};
    if (x == 1) return std::int64_t{1};
    if (x == -1) {
      const bool odd = small_exp ? (e & 1) != 0 : mpz_odd_p(b.to_mpz().get_mpz_t()) != 0;
      return std::int64_t{odd ? -1 : 1};
    }
  }
  // |base| >= 2 from here: the result has at least e + 1 bits.
  if (!small_exp || e >= static_cast<std::int64_t>(kMaxIntBits)) throw ArithmeticError(kTooLarge);
  if (small(a, x)) {
    std::int64_t result = 1, base = x, n = e;
    bool overflow = false;
    // Repeated squaring, one bit of the exponent at a time. For 3 ** 5: the low bit is set, so
    // result is 3 and base 9; the next bit is clear and base becomes 81; the last bit is set and
    // result is 3 * 81 = 243.
    while (n > 0 && !overflow) {
      if ((n & 1) != 0) overflow = __builtin_mul_overflow(result, base, &result);
      n >>= 1;
      // The base is squared only when another round will use it; otherwise an unneeded square
      // could report an overflow for a result that fits.
      if (n > 0 && !overflow) overflow = __builtin_mul_overflow(base, base, &base);
    }
    if (!overflow) return result;
  }
  const MpzView base(a);
  const std::size_t base_bits = bit_length(base.get());
  // A base of b bits is at least 2^(b-1), so its power has at least (b - 1) * e + 1 bits. For 10
  // ** 100 that is 3 * 100 + 1 = 301, below the true 333. It refuses hopeless cases before GMP
  // computes them.
  if ((base_bits - 1) * static_cast<std::size_t>(e) + 1 > kMaxIntBits) throw ArithmeticError(kTooLarge);
  mpz_class r;
  mpz_pow_ui(r.get_mpz_t(), base.get(), static_cast<unsigned long>(e));
  return checked(std::move(r));
}

Value negate(const Value& a) {
  std::int64_t x = 0;
  if (small(a, x)) {
    // The smallest int64 has no positive counterpart in 64 bits, so it is negated in GMP.
    if (x == std::numeric_limits<std::int64_t>::min()) return checked(-mpz_class(static_cast<long>(x)));
    return -x;
  }
  if (a.is_none()) throw ArithmeticError("arithmetic on no value (None) in '-'");
  if (a.is_float()) return -std::get<double>(a.raw());
  return checked(-a.to_mpz());
}

Value plus(const Value& a) {
  std::int64_t x = 0;
  // A Bool comes out as a whole number, so +True is 1.
  if (small(a, x)) return x;
  if (a.is_none()) throw ArithmeticError("arithmetic on no value (None) in '+'");
  return a;
}

std::partial_ordering compare_general(const Value& a, const Value& b) {
  if (a.is_none() || b.is_none()) throw ArithmeticError("no value (None) cannot be compared by size");
  std::int64_t x = 0, y = 0;
  // Bools take part as 0 and 1. The steps below compare floats directly and mixed pairs exactly,
  // without rounding the whole number to a double first.
  if (small(a, x) && small(b, y)) return x <=> y;
  if (a.is_float() && b.is_float()) return std::get<double>(a.raw()) <=> std::get<double>(b.raw());
  if (b.is_float()) return cmp_int_float(a, std::get<double>(b.raw()));
  // The helper takes the whole number first, so the operands are swapped and the answer turned
  // round.
  if (a.is_float()) return reversed(cmp_int_float(b, std::get<double>(a.raw())));
  return cmp(a.to_mpz(), b.to_mpz()) <=> 0;
}

bool equals_general(const Value& a, const Value& b) {
  // None equals None and nothing else. This must come before compare(), which throws on None.
  if (a.is_none() || b.is_none()) return a.is_none() && b.is_none();
  return std::is_eq(compare(a, b));
}

Value fn_abs(const Value& x) {
  std::int64_t i = 0;
  // negate() is used in place of -i because of the smallest int64.
  if (small(x, i)) return i < 0 ? negate(Value(i)) : Value(i);
  if (x.is_none()) throw ArithmeticError("abs() of no value (None)");
  if (x.is_float()) return std::fabs(std::get<double>(x.raw()));
  return checked(abs(x.to_mpz()));
}

Value fn_int(const Value& x) {
  std::int64_t i = 0;
  if (small(x, i)) return i;
  if (x.is_none()) throw ArithmeticError("int() of no value (None)");
  if (x.is_int()) return x;
  const double d = std::get<double>(x.raw());
  require_finite_for_int(d);
  // Cuts toward zero, so int(-2.7) is -2.
  return from_integral_double(std::trunc(d));
}

Value fn_float(const Value& x) {
  if (x.is_none()) throw ArithmeticError("float() of no value (None)");
  return x.to_double();
}

Value fn_round(const Value& x) {
  std::int64_t i = 0;
  if (small(x, i)) return i;
  if (x.is_none()) throw ArithmeticError("round() of no value (None)");
  if (x.is_int()) return x;
  const double d = std::get<double>(x.raw());
  require_finite_for_int(d);
  return from_integral_double(std::nearbyint(d));  // the default rounding mode sends halves to even
}

Value fn_round(const Value& x, const Value& ndigits) {
  // With None for the places this acts as the one-argument form, so a float gives a whole number
  // and not a float.
  if (ndigits.is_none()) return fn_round(x);
  if (x.is_none()) throw ArithmeticError("round() of no value (None)");
  if (ndigits.is_float()) throw ArithmeticError("round() needs a whole number of decimal places");
  if (x.is_float()) {
    long n = 0;
    // A count of places beyond 64 bits is clamped to the limits of long. round_double answers for
    // such values before it negates or uses n.
    if (ndigits.fits_int64())
      n = ndigits.to_int64();
    else
      n = sgn(ndigits.to_mpz()) < 0 ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    return round_double(std::get<double>(x.raw()), n);
  }
  // A whole number: unchanged for n >= 0, else to the nearest multiple of 10^-n, halves to even.
  const mpz_class z = x.to_mpz();
  // With a count this large and positive the number stays as it is; with a negative one it rounds
  // to 0, as 10^-n dwarfs it.
  if (!ndigits.fits_int64()) return sgn(ndigits.to_mpz()) < 0 ? Value(0) : Value(z);
  const std::int64_t n = ndigits.to_int64();
  if (n >= 0 || sgn(z) == 0) return Value(z);
  const std::size_t digits = mpz_sizeinbase(z.get_mpz_t(), 10);  // may be one too many
  // Returning here also keeps the power of ten below from growing with n. For z = 47 and n = -4,
  // digits is 2 and -4 < -3, so the result is 0.
  if (n < -static_cast<std::int64_t>(digits) - 1) return 0;      // |z| < 10^-n / 2
  const mpz_class scale = pow10(static_cast<unsigned long>(-n));
  // For 1250 and n = -2 the scale is 100, 12.5 rounds to the even 12, and the result is 1200.
  // Rounding up can lengthen the number, hence the size check.
  return checked(round_half_even(z, scale) * scale);
}

Value fn_max(std::span<const Value> xs) {
  if (xs.size() < 2)
    throw ArithmeticError("max() needs at least two arguments (" + std::to_string(xs.size()) + " given)");
  // Only a strictly greater value replaces the best, so the first of equal ones wins: max(1, 1.0)
  // gives 1. NaN is unordered and replaces nothing, but is not replaced either, so the result then
  // depends on the order of the arguments.
  std::size_t best = 0;
  for (std::size_t i = 1; i < xs.size(); ++i)
    if (std::is_gt(compare(xs[i], xs[best]))) best = i;
  return xs[best];
}

Value fn_min(std::span<const Value> xs) {
  if (xs.size() < 2)
    throw ArithmeticError("min() needs at least two arguments (" + std::to_string(xs.size()) + " given)");
  // As in fn_max, ties go to the earlier argument: min(2, 2.0) gives 2.
  std::size_t best = 0;
  for (std::size_t i = 1; i < xs.size(); ++i)
    if (std::is_lt(compare(xs[i], xs[best]))) best = i;
  return xs[best];
}

}  // namespace rolk
