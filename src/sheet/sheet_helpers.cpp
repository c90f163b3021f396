#include "sheet/sheet_helpers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cmath>
#include <cstdint>

#include "common/unicode.h"

namespace rolk::sheet {
namespace {

// Box heights are multiples of the line pitch; a little slack keeps 14 mm / 3.5 mm at 4 lines
// after the conversion to points.
constexpr double RATIO_SLACK = 1e-9;
constexpr double LINE_PITCH = mm(3.5);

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
  long units = 0;
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t at = i;
    UChar32 cp = 0;
    U8_NEXT(s, i, length, cp);
    units += c.glyph_units(glyph_of(cp < 0 ? U'\uFFFD' : static_cast<char32_t>(cp)), font);
    if (static_cast<double>(units) * size / 1000.0 > max_w) {
      return std::string(text.substr(0, static_cast<std::size_t>(at)));
    }
  }
  return std::string(text);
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
        line = std::string(word);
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
  const double n = std::floor(h / LINE_PITCH + RATIO_SLACK);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void draw_boxed_text(PdfCanvas& c, double x, double y_top, double w, double h, std::string_view text,
                     Font font, double size, Rgb colour) {
  if (text.empty()) {
    return;
  }
  const std::vector<std::string> lines = wrap_lines(c, text, w, font, size, boxed_line_limit(h));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    draw_text(c, x + 2, y_top - mm(4) - static_cast<double>(i) * LINE_PITCH, lines[i], font, size, colour);
  }
}

}  // namespace rolk::sheet
