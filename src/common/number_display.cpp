/*
 * Turns numbers into display text. Integers go straight to decimal, while a finite double is first
 * written in scientific form, split into sign, digits and exponent, and then put together again in
 * plain or exponent layout. The signed versions call the plain ones and add a plus where no minus
 * is present.
 */
#include "common/number_display.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rolk {

std::string number_text(std::int64_t value) { return std::to_string(value); }

std::string number_text(const mpz_class& value) { return value.get_str(10); }

std::string number_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Shortest round-trip digits, then placed the way the program shows numbers.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  const auto e_pos = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e_pos + 1);
  std::string digits;
  for (std::size_t i = 0; i < e_pos; ++i)
    if (sci[i] != '.') digits += sci[i];
  // Position of the decimal point within digits: 7.5 arrives as 7.5e+00, so digits is 75, exponent
  // 0 and decpt 1.
  const int decpt = exponent + 1;
  std::string out;
  // 0.0001 has decpt -3 and stays plain; 0.00001 has decpt -4 and becomes 1e-05.
  if (decpt > -4 && decpt <= 16) {
    if (decpt <= 0) {
      out = "0." + std::string(static_cast<std::size_t>(-decpt), '0') + digits;
    } else if (static_cast<std::size_t>(decpt) >= digits.size()) {
      // 1500 has digits 15 and decpt 4, so two zeros are appended, giving 1500.0.
      out = digits + std::string(static_cast<std::size_t>(decpt) - digits.size(), '0') + ".0";
    } else {
      out = digits.substr(0, static_cast<std::size_t>(decpt)) + "." +
            digits.substr(static_cast<std::size_t>(decpt));
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int e = decpt - 1;
    std::string exp_digits = std::to_string(std::abs(e));
    if (exp_digits.size() < 2) exp_digits.insert(0, "0");
    out += (e < 0 ? "e-" : "e+") + exp_digits;
  }
  return sign + out;
}

std::string signed_number_text(std::int64_t value) {
  return value < 0 ? number_text(value) : "+" + number_text(value);
}

std::string signed_number_text(const mpz_class& value) {
  return sgn(value) < 0 ? number_text(value) : "+" + number_text(value);
}

std::string signed_number_text(double value) {
  // The sign is read from the text, so negative zero stays -0.0.
  const std::string s = number_text(value);
  return (s.front() == '-' || std::isnan(value)) ? (std::isnan(value) ? "+nan" : s) : "+" + s;
}

}  // namespace rolk
