#include "sheet/sheet_helpers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "common/unicode.h"
#include "sheet/shaped_text.h"

namespace rolk::sheet {
namespace {

// Box heights are multiples of the line pitch; a little slack keeps 14 mm / 3.5 mm at 4 lines
// after the conversion to points.
constexpr double RATIO_SLACK = 1e-9;
constexpr double LINE_PITCH = mm(3.5);
constexpr double FIRST_BASELINE = mm(4);
// Helvetica's descenders at 7.5 pt reach 0.55 mm under the baseline; the last line of a full box
// ends within the box's outline.
constexpr double DESCENT = mm(0.5);

// Hands each whitespace-separated word of the paragraph to `take` until it returns false, so a
// box that is full stops reading a long text.
template <typename Take>
void for_each_word(std::string_view paragraph, Take take) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(paragraph.data());
  const auto length = static_cast<std::int64_t>(paragraph.size());
  std::int64_t start = -1;
  std::int64_t i = 0;
  while (i < length) {
    const std::int64_t at = i;
    UChar32 cp = 0;
    U8_NEXT(s, i, length, cp);
    if (cp >= 0 && u_isUWhiteSpace(cp)) {
      if (start >= 0 &&
          !take(paragraph.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)))) {
        return;
      }
      start = -1;
    } else if (start < 0) {
      start = at;
    }
  }
  if (start >= 0) take(paragraph.substr(static_cast<std::size_t>(start)));
}

// The longest beginning (in logical order, so a right-to-left text loses its logical end) whose
// shaped width fits, found by halving over its characters.
std::string truncated_shaped(const PdfCanvas& c, std::string_view text, Font font, double size,
                             double max_w) {
  const std::vector<CodePoint> cps = decode_utf8(text);
  auto fits = [&](std::size_t n) {
    const std::size_t bytes = n == cps.size() ? text.size() : cps[n].offset;
    return c.text_width(text.substr(0, bytes), font, size) <= max_w;
  };
  std::size_t lo = 0;  // fits
  std::size_t hi = cps.size();
  if (fits(hi)) {
    return std::string(text);
  }
  while (hi - lo > 1) {  // lo fits, hi does not
    const std::size_t mid = lo + (hi - lo) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return std::string(text.substr(0, lo == 0 ? 0 : lo == cps.size() ? text.size() : cps[lo].offset));
}

// A word wider than the box, cut into lines at the last character that fits each; the last part
// is returned to go on filling the line. Every line holds at least one character.
std::string break_word(const PdfCanvas& c, std::string_view word, double room, Font font, double size,
                       std::vector<std::string>& lines, std::size_t max_lines) {
  while (lines.size() < max_lines && !word.empty()) {
    std::string part = truncated(c, word, font, size, room);
    if (part.size() == word.size()) {
      break;
    }
    if (part.empty()) {
      part = std::string(word.substr(0, decode_utf8(word.substr(0, 4)).front().size));
    }
    word.remove_prefix(part.size());
    lines.push_back(std::move(part));
  }
  return std::string(word);
}

}  // namespace

void rr(PdfCanvas& c, double x, double y, double w, double h, Rgb fill, std::optional<Rgb> stroke,
        double lw) {
  c.rect(x, y, w, h, fill, stroke, lw);
}

void draw_text(PdfCanvas& c, double x, double y, std::string_view value, Font font, double size, Rgb colour,
               Align align) {
  c.text(x, y, value, font, size, colour, align);
}

double section(PdfCanvas& c, double x, double y, double w, std::string_view label) {
  rr(c, x, y - mm(5), w, mm(5), C_SECTBG);
  draw_text(c, x + 2, y - mm(5) + mm(1.5), to_upper(label), Font::HelveticaBold, 7.5, C_WHITE);
  return y - mm(6);
}

std::string truncated(const PdfCanvas& c, std::string_view text, Font font, double size, double max_w) {
  // Widths only grow as characters are added, so cutting from the end until the text fits keeps
  // the longest beginning that fits; finding it from the front reads no more than that.
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  bool shaped = false;  // of what was read so far, which is all the answer depends on
  long units = 0;
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t at = i;
    UChar32 cp = 0;
    U8_NEXT(s, i, length, cp);
    const Glyph g = glyph_of(cp < 0 ? U'\uFFFD' : static_cast<char32_t>(cp));
    shaped = shaped || g.face == Face::Fallback;
    units += c.glyph_units(g, font);
    // Shaping (joined letters, ligatures) rarely makes a text narrower than half its letters
    // apart; this far the letters alone give a bound for the search below.
    if (static_cast<double>(units) * size / 1000.0 > (shaped ? 2 * max_w : max_w)) {
      return shaped ? truncated_shaped(c, text.substr(0, static_cast<std::size_t>(at)), font, size, max_w)
                    : std::string(text.substr(0, static_cast<std::size_t>(at)));
    }
  }
  return shaped ? truncated_shaped(c, text, font, size, max_w) : std::string(text);
}

std::vector<std::string> wrap_lines(const PdfCanvas& c, std::string_view text, double w, Font font,
                                    double size, std::size_t max_lines) {
  std::string clean;
  clean.reserve(text.size());
  for (const char ch : text) {
    if (ch != '\r') {
      clean.push_back(ch);
    }
  }
  std::vector<std::string> lines;
  std::string_view rest = clean;
  while (lines.size() < max_lines) {
    const std::size_t nl = rest.find('\n');
    std::string line;
    bool any_word = false;
    for_each_word(rest.substr(0, nl), [&](std::string_view word) {
      any_word = true;
      std::string candidate = line;
      if (!candidate.empty()) {
        candidate += ' ';
      }
      candidate += word;
      if (c.text_width(candidate, font, size) <= w - 4) {
        line = std::move(candidate);
      } else {
        if (!line.empty()) {
          lines.push_back(std::move(line));
        }
        line = break_word(c, word, w - 4, font, size, lines, max_lines);
      }
      return lines.size() < max_lines;
    });
    if (!any_word) {
      lines.emplace_back();
    } else if (!line.empty()) {
      lines.push_back(std::move(line));
    }
    if (nl == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(nl + 1);
  }
  if (lines.size() > max_lines) {
    lines.resize(max_lines);
  }
  return lines;
}

std::size_t boxed_line_limit(double h) {
  // The first baseline 4 mm under the top edge, each further one 3.5 mm lower, and the last
  // line's descenders down to the bottom edge.
  const double n = std::floor((h - FIRST_BASELINE - DESCENT) / LINE_PITCH + RATIO_SLACK) + 1;
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

double boxed_height(std::size_t lines) {
  return FIRST_BASELINE + static_cast<double>(lines == 0 ? 0 : lines - 1) * LINE_PITCH + mm(1.5);
}

std::vector<std::string> draw_boxed_text(PdfCanvas& c, double x, double y_top, double w, double h,
                                         std::string_view text, Font font, double size, Rgb colour) {
  if (text.empty()) {
    return {};
  }
  const std::size_t limit = boxed_line_limit(h);
  std::vector<std::string> lines = wrap_lines(c, text, w, font, size, limit + MAX_CONTINUED_LINES + 1);
  for (std::size_t i = 0; i < lines.size() && i < limit; ++i) {
    draw_text(c, x + 2, y_top - FIRST_BASELINE - static_cast<double>(i) * LINE_PITCH, lines[i], font, size,
              colour);
  }
  if (lines.size() <= limit) {
    return {};
  }
  std::vector<std::string> rest(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(limit)),
                                std::make_move_iterator(lines.end()));
  if (rest.size() > MAX_CONTINUED_LINES) {
    rest.resize(MAX_CONTINUED_LINES);
    rest.back() = "\u2026";
  }
  return rest;
}

FittedText fitted(const PdfCanvas& c, std::string_view text, Font font, double size, double max_w,
                  double floor) {
  const double w = c.text_width(text, font, size);
  if (w <= max_w) {
    return {std::string(text), size};
  }
  // Widths grow in proportion to the size; a hair less keeps the rounding inside.
  const double smaller = size * max_w / w * 0.999;
  if (smaller >= floor) {
    return {std::string(text), smaller};
  }
  const std::string mark = "\u2026";
  return {truncated(c, text, font, floor, max_w - c.text_width(mark, font, floor)) + mark, floor};
}

void draw_fitted(PdfCanvas& c, double x, double y, std::string_view value, Font font, double size,
                 double max_w, Rgb colour, Align align) {
  const FittedText f = fitted(c, value, font, size, max_w, std::min(size, std::max(5.0, size * 0.5)));
  draw_text(c, x, y, f.text, font, f.size, colour, align);
}

}  // namespace rolk::sheet
