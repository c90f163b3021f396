/*
 * Builds the operators of a PDF content stream in one growing byte buffer. Writers reserve the
 * most they could need with room(), write through the pointer and set the new end with commit().
 * Numbers go through a small cache in front of format_real(). Text calls belong between
 * begin_text() and end_text(), and text_at() measures its moves from a position tracked since
 * begin_text().
 */
#include "sheet/page_content.h"

#include <hpdf_consts.h>
#include <hpdf_utils.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rolk::sheet {

// Returns the end of the text and writes no terminating zero. 12.5 gives whole 12 and decimals
// 50000, cut to "12.5".
char* format_real(float value, char* out) {
  // The library's arithmetic step for step, in the same precisions, so every digit agrees.
  if (std::isnan(value)) {
    value = 0;  // no position the sheet computes; kept from a conversion without a value
  }
  if (value > HPDF_LIMIT_MAX_REAL) {
    value = HPDF_LIMIT_MAX_REAL;
  } else if (value < HPDF_LIMIT_MIN_REAL) {
    value = HPDF_LIMIT_MIN_REAL;
  }
  char* at = out;
  if (value < 0) {
    *at++ = '-';
    value = -value;
  }
  // Rounding before the split lets a carry reach the whole part: 0.999996 gives whole 1 and a
  // slightly negative part, which the second 0.000005 lifts to decimals 0, so "1" is written.
  const auto whole = static_cast<std::int32_t>(static_cast<double>(value) + 0.000005);
  const float part = value - static_cast<float>(whole);
  // Five decimals: the library keeps the last five digits of this, then drops trailing zeros.
  auto decimals =
      static_cast<std::int32_t>(static_cast<float>(static_cast<double>(part) + 0.000005) * 100000.0F) %
      100000;
  at = std::to_chars(at, out + REAL_CHARS, whole).ptr;
  if (decimals != 0) {
    *at++ = '.';
    std::array<char, 5> digits{};
    for (std::size_t i = digits.size(); i-- > 0;) {
      digits[i] = static_cast<char>('0' + decimals % 10);
      decimals /= 10;
    }
    std::size_t n = digits.size();
    // Ends by itself: decimals was not zero, so some digit is not '0'.
    while (digits[n - 1] == '0') {
      --n;
    }
    at = std::copy_n(digits.data(), n, at);
  }
  return at;
}

void append_real(std::string& out, float value) {
  std::array<char, REAL_CHARS> buf{};
  out.append(buf.data(), format_real(value, buf.data()));
}

// The pointer holds only until the next call, since resizing may move the buffer.
char* PageContent::room(std::size_t n) {
  if (buf_.size() - used_ < n) {
    buf_.resize(std::max(2 * buf_.size(), used_ + n));
  }
  return buf_.data() + used_;
}

void PageContent::commit(const char* end) { used_ = static_cast<std::size_t>(end - buf_.data()); }

// The value's bits pick one slot, and another value found there is overwritten. Comparing bits
// keeps 0 and -0 apart and lets a NaN match itself. The caller must have reserved REAL_CHARS,
// however short the number.
char* PageContent::put_real(char* at, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  Formatted& slot = formatted_[(bits * 2654435761U) >> (32 - FORMATTED_BITS)];
  if (slot.size == 0 || slot.bits != bits) {
    slot.bits = bits;
    slot.size = static_cast<std::uint8_t>(format_real(value, slot.text.data()) - slot.text.data());
  }
  std::memcpy(at, slot.text.data(), REAL_CHARS);  // the room holds it; what follows overwrites the rest
  return at + slot.size;
}

void PageContent::reals(std::initializer_list<double> values, std::string_view op) {
  char* at = room(values.size() * (REAL_CHARS + 1) + op.size() + 1);
  for (const double v : values) {
    at = put_real(at, static_cast<float>(v));
    *at++ = ' ';
  }
  at = std::copy(op.begin(), op.end(), at);
  *at++ = '\n';
  commit(at);
}

void PageContent::raw(std::string_view ops) { commit(std::copy(ops.begin(), ops.end(), room(ops.size()))); }

void PageContent::fill_colour(Rgb colour) { reals({colour.r, colour.g, colour.b}, "rg"); }
void PageContent::stroke_colour(Rgb colour) { reals({colour.r, colour.g, colour.b}, "RG"); }
void PageContent::line_width(double width) { reals({width}, "w"); }
void PageContent::rectangle(double x, double y, double w, double h) { reals({x, y, w, h}, "re"); }
void PageContent::move_to(double x, double y) { reals({x, y}, "m"); }
void PageContent::line_to(double x, double y) { reals({x, y}, "l"); }
void PageContent::fill() { raw("f\n"); }
void PageContent::fill_stroke() { raw("B\n"); }
void PageContent::stroke() { raw("S\n"); }

void PageContent::begin_text() {
  raw("BT\n");
  // BT puts the text position back at the origin, so the tracked one follows.
  line_x_ = 0;
  line_y_ = 0;
}

void PageContent::end_text() { raw("ET\n"); }

void PageContent::font(std::string_view name, double size) {
  char* at = room(name.size() + 2);
  *at++ = '/';
  at = std::copy(name.begin(), name.end(), at);
  *at++ = ' ';
  // Must come before reals(), which writes from used_ on.
  commit(at);
  reals({size}, "Tf");
}

void PageContent::text_at(double x, double y, std::string_view bytes, bool shown) {
  // Td moves relative to the start of the current line: after x 100, a text at x 130 writes 30.
  const float dx = static_cast<float>(x) - line_x_;
  const float dy = static_cast<float>(y) - line_y_;
  reals({dx, dy}, "Td");
  line_x_ += dx;
  line_y_ += dy;
  if (!shown) {
    return;
  }
  char* at = room(4 * bytes.size() + 6);  // every byte escaped at worst
  *at++ = '(';
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // Becomes a backslash and three octal digits: "(" is 0x28, written \050.
    if (HPDF_NEEDS_ESCAPE(c)) {
      *at++ = '\\';
      *at++ = static_cast<char>('0' + (c >> 6));
      *at++ = static_cast<char>('0' + ((c >> 3) & 7));
      *at++ = static_cast<char>('0' + (c & 7));
    } else {
      *at++ = ch;
    }
  }
  commit(std::copy_n(") Tj\n", 5, at));
}

}  // namespace rolk::sheet
