#pragma once
// How numbers are shown everywhere: whole numbers in plain decimal of any size; floating-point
// numbers in the shortest form that reads back to the same value, always with a fractional
// part, in exponent form from 1e16 up and below 1e-4 (2.0, 7.5, 1e+16, 1e-05).
#include <gmpxx.h>

#include <cstdint>
#include <string>

namespace rolk {

std::string number_text(std::int64_t value);
std::string number_text(const mpz_class& value);
std::string number_text(double value);

// The same, always with a sign: "+3", "-2", "+0", "+2.5".
std::string signed_number_text(std::int64_t value);
std::string signed_number_text(const mpz_class& value);
std::string signed_number_text(double value);

}  // namespace rolk
