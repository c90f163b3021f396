#pragma once
// The drawing operators of one page, written exactly as the PDF library's own operator calls
// write them (numbers as single-precision values with at most five decimals, one operator a line)
// into a buffer that goes to the page's content stream in one piece. Each of the library's calls
// clears a 512-byte buffer and checks the page's state: on a long sheet of tens of thousands of
// texts that cost more than the drawing itself.
//
// Text positions follow the library's rule too: inside a text object each "Td" moves from where
// the previous one left the line start, in single precision.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

// The most characters a number takes: "-32767.12345".
inline constexpr std::size_t REAL_CHARS = 12;
// Writes `value` as the library writes a number (clamped to +-32767, rounded to five decimals,
// without trailing zeros or a trailing point) and returns the end of what it wrote.
char* format_real(float value, char* out);
void append_real(std::string& out, float value);

class PageContent {
 public:
  bool empty() const { return used_ == 0; }
  std::string_view bytes() const { return {buf_.data(), used_}; }
  void clear() { used_ = 0; }

  void fill_colour(Rgb colour);                            // rg
  void stroke_colour(Rgb colour);                          // RG
  void line_width(double width);                           // w
  void rectangle(double x, double y, double w, double h);  // re
  void move_to(double x, double y);                        // m
  void line_to(double x, double y);                        // l
  void fill();                                             // f
  void fill_stroke();                                      // B
  void stroke();                                           // S

  void begin_text();  // BT, the line start back at the origin
  void end_text();    // ET
  // Tf with the font's name in the page's resources.
  void font(std::string_view name, double size);
  // The line start moved to (x, y) and `bytes` shown there as a literal string; a text the
  // library measures as nothing wide is not shown, as the library does.
  void text_at(double x, double y, std::string_view bytes, bool shown);
  // Operators written by the caller, as they stand.
  void raw(std::string_view ops);

 private:
  // Room for `n` more bytes at the end, where they go; commit() takes them up to `end`.
  char* room(std::size_t n);
  void commit(const char* end);
  char* put_real(char* at, float value);
  void reals(std::initializer_list<double> values, std::string_view op);
  std::string buf_;
  std::size_t used_ = 0;
  // Numbers recur (column edges, row steps, colours): the last one written in each slot, found
  // by its bits.
  static constexpr int FORMATTED_BITS = 10;
  struct Formatted {
    std::uint32_t bits = 0;
    std::uint8_t size = 0;  // 0 for a slot never used
    std::array<char, REAL_CHARS> text{};
  };
  std::array<Formatted, std::size_t{1} << FORMATTED_BITS> formatted_{};
  float line_x_ = 0;
  float line_y_ = 0;
};

}  // namespace rolk::sheet
