#include "sheet/page_content.h"

#include <hpdf_consts.h>
#include <hpdf_utils.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace rolk::sheet {

void append_real(std::string& out, float value) {
  // The library's arithmetic step for step, in the same precisions, so every digit agrees.
  if (std::isnan(value)) {
    value = 0;  // no position the sheet computes; kept from a conversion without a value
  }
  if (value > HPDF_LIMIT_MAX_REAL) {
    value = HPDF_LIMIT_MAX_REAL;
  } else if (value < HPDF_LIMIT_MIN_REAL) {
    value = HPDF_LIMIT_MIN_REAL;
  }
  if (value < 0) {
    out.push_back('-');
    value = -value;
  }
  auto whole = static_cast<std::int32_t>(static_cast<double>(value) + 0.000005);
  const float part = value - static_cast<float>(whole);
  auto fraction =
      static_cast<std::int32_t>(static_cast<float>(static_cast<double>(part) + 0.000005) * 100000.0F);

  std::array<char, 16> buf{};  // written from the end: five decimals, the point, the digits
  std::size_t at = buf.size();
  for (int i = 0; i < 5; ++i) {
    buf[--at] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  buf[--at] = '.';
  if (whole == 0) {
    buf[--at] = '0';
  }
  while (whole > 0) {
    buf[--at] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  std::size_t end = buf.size();
  while (buf[end - 1] == '0') {
    --end;
  }
  if (buf[end - 1] == '.') {
    --end;
  }
  out.append(buf.data() + at, end - at);
}

void PageContent::reals(std::initializer_list<double> values, std::string_view op) {
  for (const double v : values) {
    append_real(out_, static_cast<float>(v));
    out_.push_back(' ');
  }
  out_ += op;
  out_.push_back('\n');
}

void PageContent::fill_colour(Rgb colour) { reals({colour.r, colour.g, colour.b}, "rg"); }
void PageContent::stroke_colour(Rgb colour) { reals({colour.r, colour.g, colour.b}, "RG"); }
void PageContent::line_width(double width) { reals({width}, "w"); }
void PageContent::rectangle(double x, double y, double w, double h) { reals({x, y, w, h}, "re"); }
void PageContent::move_to(double x, double y) { reals({x, y}, "m"); }
void PageContent::line_to(double x, double y) { reals({x, y}, "l"); }
void PageContent::fill() { out_ += "f\n"; }
void PageContent::fill_stroke() { out_ += "B\n"; }
void PageContent::stroke() { out_ += "S\n"; }

void PageContent::begin_text() {
  out_ += "BT\n";
  line_x_ = 0;
  line_y_ = 0;
}

void PageContent::end_text() { out_ += "ET\n"; }

void PageContent::font(std::string_view name, double size) {
  out_.push_back('/');
  out_ += name;
  out_.push_back(' ');
  reals({size}, "Tf");
}

void PageContent::text_at(double x, double y, std::string_view bytes, bool shown) {
  const float dx = static_cast<float>(x) - line_x_;
  const float dy = static_cast<float>(y) - line_y_;
  reals({dx, dy}, "Td");
  line_x_ += dx;
  line_y_ += dy;
  if (!shown) {
    return;
  }
  out_.push_back('(');
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (HPDF_NEEDS_ESCAPE(c)) {
      out_.push_back('\\');
      out_.push_back(static_cast<char>('0' + (c >> 6)));
      out_.push_back(static_cast<char>('0' + ((c >> 3) & 7)));
      out_.push_back(static_cast<char>('0' + (c & 7)));
    } else {
      out_.push_back(ch);
    }
  }
  out_ += ") Tj\n";
}

}  // namespace rolk::sheet
