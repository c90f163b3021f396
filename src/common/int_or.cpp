/*
 * Reads whole numbers out of typed text by trying the strict reading first: an optional sign and
 * digits, into 64 bits or into a GMP integer. Only when that finds nothing and decimals are
 * allowed does the text go through a double, which is then truncated toward zero. The text readers
 * strip white space first, and unreadable text gives an empty result, which int_or turns into the
 * fallback.
 */
#include "common/int_or.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rolk {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view strip(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::int64_t> parse_whole(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  // Parse with the sign attached so that the most negative value still fits.
  std::string digits = negative ? "-" : "";
  digits.append(s);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The finite double that plain decimal notation (digits, one point, an optional exponent) writes.
std::optional<double> parse_decimal(std::string_view s) {
  std::string_view body = s;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  if (body.empty()) return std::nullopt;
  bool digit_seen = false;
  // This filter keeps out "inf" and "nan", which from_chars would accept; the digit check below
  // refuses texts such as "." or "e".
  for (char c : body) {
    if (c >= '0' && c <= '9')
      digit_seen = true;
    else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
      return std::nullopt;
  }
  if (!digit_seen) return std::nullopt;
  // from_chars takes a leading minus but no plus, so "+3.7" is passed on as "3.7".
  std::string text(s.front() == '+' ? s.substr(1) : s);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parse_small_decimal(std::string_view s) {
  const auto value = parse_decimal(s);
  if (!value) return std::nullopt;
  const double truncated = std::trunc(*value);
  // Converting a double outside the 64-bit range is undefined, so the bound stays just inside it
  // (about 9.22e18): "9.3e18" gives none.
  if (truncated < -9.2e18 || truncated > 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(truncated);
}

// Digits with an optional sign, of any length.
std::optional<mpz_class> parse_big_whole(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  // The digits are checked first because this constructor throws on text it cannot read. Base 10
  // is explicit, so "010" is ten.
  mpz_class value(std::string(s), 10);
  if (negative) value = -value;
  return value;
}

}  // namespace

std::optional<std::int64_t> parse_int_text(std::string_view text, bool allow_decimal) {
  const std::string_view s = strip(text);
  if (auto whole = parse_whole(s)) return whole;
  // "1e3" fails the strict reading at the "e" and becomes 1000 here; "-2.5" becomes -2.
  if (allow_decimal) return parse_small_decimal(s);
  return std::nullopt;
}

std::optional<mpz_class> parse_big_int_text(std::string_view text, bool allow_decimal) {
  const std::string_view s = strip(text);
  // Plain digits are read exactly; through a double, whole numbers beyond 2^53 could be rounded.
  if (auto whole = parse_big_whole(s)) return whole;
  if (!allow_decimal) return std::nullopt;
  const auto value = parse_decimal(s);
  if (!value) return std::nullopt;
  return mpz_class(std::trunc(*value));  // every finite double is a whole number this large
}

bool is_int_text(std::string_view text, bool allow_decimal) {
  return parse_int_text(text, allow_decimal) || parse_big_int_text(text, allow_decimal);
}

std::int64_t int_or(const TextVar* var, std::int64_t fallback) {
  if (var == nullptr) return fallback;
  // Decimals are not allowed here, so "3.7" gives the fallback, not 3.
  return parse_int_text(var->get()).value_or(fallback);
}

std::int64_t int_or(const IntVar* var, std::int64_t fallback) {
  if (var == nullptr) return fallback;
  return var->int_value().value_or(fallback);
}

}  // namespace rolk
