#pragma once
// A line of text that needs a fallback font, laid out as a reader sees it: split into direction
// runs by the Unicode bidirectional algorithm (the paragraph's direction from its first strong
// character), each run's fallback characters shaped with HarfBuzz (joining forms, marks on their
// base, ligatures), the pieces in visual order from left to right. Every glyph keeps the
// characters it stands for, so a PDF's text map can give back the text in logical order.
//
// Runs carry no /ActualText: the readers tried (poppler's text output, Qt PDF) take such a text as
// if it were painted left to right and reverse its right-to-left letters, so the typed text would
// copy out with every right-to-left word backwards.
//
// Text in the base fonts alone never comes here: it is drawn as it always was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/glyph_runs.h"

namespace rolk::sheet {

// One glyph of a fallback face; advance and offsets in thousandths of the font size.
struct ShapedGlyph {
  std::uint32_t gid = 0;
  double advance = 0;
  double dx = 0;
  double dy = 0;
  int units = 0;        // the glyph's own advance, for the font's width table
  std::u32string text;  // the characters it stands for (empty for a second glyph of one)
};

// A stretch drawn in one face, in visual order. For Text and Dingbat, `bytes` are the codes in
// that face's encoding (Gear: one byte per gear); for Fallback, `glyphs` of fallback face `face`.
struct ShapedPiece {
  Face face = Face::Text;
  std::string bytes;
  int fallback_face = -1;
  std::vector<ShapedGlyph> glyphs;
};

// Whether a text has a character only a fallback font draws (and so goes through shape_line).
bool needs_fallback(std::string_view utf8);

std::vector<ShapedPiece> shape_line(std::string_view utf8, Font font);

}  // namespace rolk::sheet
