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

std::vector<std::string> split_words(std::string_view paragraph) {
  std::vector<std::string> words;
  std::string current;
  for (const CodePoint& cp : decode_utf8(paragraph)) {
    if (u_isUWhiteSpace(static_cast<UChar32>(cp.value))) {
      if (!current.empty()) {
        words.push_back(std::move(current));
      }
      current.clear();
    } else {
      current.append(paragraph.substr(cp.offset, cp.size));
    }
  }
  if (!current.empty()) {
    words.push_back(std::move(current));
  }
  return words;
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
                                    double size) {
  std::string clean;
  clean.reserve(text.size());
  for (const char ch : text) {
    if (ch != '\r') {
      clean.push_back(ch);
    }
  }
  std::vector<std::string> lines;
  std::string_view rest = clean;
  while (true) {
    const std::size_t nl = rest.find('\n');
    const std::vector<std::string> words = split_words(rest.substr(0, nl));
    if (words.empty()) {
      lines.emplace_back();
    } else {
      std::string line;
      for (const std::string& word : words) {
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
          line = word;
        }
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
      }
    }
    if (nl == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(nl + 1);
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
  const std::vector<std::string> lines = wrap_lines(c, text, w, font, size);
  const std::size_t limit = boxed_line_limit(h);
  for (std::size_t i = 0; i < lines.size() && i < limit; ++i) {
    draw_text(c, x + 2, y_top - mm(4) - static_cast<double>(i) * LINE_PITCH, lines[i], font, size, colour);
  }
}

}  // namespace rolk::sheet
