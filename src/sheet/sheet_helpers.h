#pragma once
// The small drawing helpers every block of the sheet is made with.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/pdf_canvas.h"
#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

// A rectangle with lower-left corner (x, y), filled, outlined only when a stroke is given.
void rr(PdfCanvas& c, double x, double y, double w, double h, Rgb fill,
        std::optional<Rgb> stroke = std::nullopt, double lw = 0.4);

// Text with its baseline at y (the sheet's `_t`; `t` is the string lookup).
void draw_text(PdfCanvas& c, double x, double y, std::string_view value, Font font = Font::Helvetica,
               double size = 8, Rgb colour = C_BLACK, Align align = Align::Left);

// A section bar 5 mm high whose top edge is y, its label in upper case; returns the top of what
// follows (6 mm lower).
double section(PdfCanvas& c, double x, double y, double w, std::string_view label);

// The text shortened by its last characters (in logical order), one at a time, until its width
// as drawn (shaped, for text in a fallback font) fits `max_w` (or nothing is left). Nothing marks
// the cut.
std::string truncated(const PdfCanvas& c, std::string_view text, Font font, double size, double max_w);

// The lines of a multi-line text filled greedily into a box of width w (2 pt padding each side),
// paragraphs kept, a blank line kept, a word wider than the box cut at the last character that
// fits (no mark), so nothing passes the box's right edge; no more than `max_lines` of them, the
// rest of the text left unread.
std::vector<std::string> wrap_lines(const PdfCanvas& c, std::string_view text, double w, Font font,
                                    double size, std::size_t max_lines = SIZE_MAX);

// How many 3.5 mm lines of 7.5 pt text a box of height h holds, the last line's descenders
// inside the box.
std::size_t boxed_line_limit(double h);
// The height of a box that holds `lines` such lines.
double boxed_height(std::size_t lines);

// The most lines a text continues on further pages; a longer text ends with a line "…".
inline constexpr std::size_t MAX_CONTINUED_LINES = 1000;

// Multi-line text inside a box whose top edge is y_top (the box itself is the caller's). Returns
// the lines the box does not hold, at most MAX_CONTINUED_LINES, for the caller to continue.
std::vector<std::string> draw_boxed_text(PdfCanvas& c, double x, double y_top, double w, double h,
                                         std::string_view text, Font font = Font::Helvetica,
                                         double size = 7.5, Rgb colour = C_BLACK);

// A text at `size`, or smaller down to `floor` so that its width fits `max_w`; a text too wide
// even at `floor` is cut there and ends with "…".
struct FittedText {
  std::string text;
  double size = 0;
};
FittedText fitted(const PdfCanvas& c, std::string_view text, Font font, double size, double max_w,
                  double floor);
// Draws a figure fitted into `max_w` (centred on x, or from x, as `align` says).
void draw_fitted(PdfCanvas& c, double x, double y, std::string_view value, Font font, double size,
                 double max_w, Rgb colour = C_BLACK, Align align = Align::Left);

}  // namespace rolk::sheet
