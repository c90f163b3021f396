#pragma once
// One fallback face as a document embeds it: a composite font (Type0, encoding Identity-H) whose
// character codes are handed out in order of first use, one per character, each mapped to its
// glyph and back to its character (so text extraction gives back what was typed, even for a
// replacement mark). The embedded font program holds only the glyphs used.
//
// Pages refer to the font's dictionary from the first text drawn with it; the rest of the font
// is written by finish(), once every glyph is known. libharu has no interface for fonts built
// this way, so the objects are made with its object layer.
#include <hpdf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sheet/fallback_fonts.h"

namespace rolk::sheet {

class EmbeddedFont {
 public:
  EmbeddedFont(HPDF_Doc doc, int face);
  EmbeddedFont(const EmbeddedFont&) = delete;
  EmbeddedFont& operator=(const EmbeddedFont&) = delete;

  int face() const { return face_; }
  // The font's dictionary, as pages name it in their resources.
  HPDF_Dict dict() const { return dict_; }

  // The two-byte code that draws `cp` with `glyph` (of this font's face). Past 65,535 distinct
  // characters every further one draws as the empty glyph (code 0).
  std::uint16_t code(char32_t cp, const FallbackGlyph& glyph);

  // Writes the subset font program, widths, glyph map, text map and descriptor. Returns false
  // when the subsetter fails (the caller reports the library's error, if any, or its own).
  bool finish();

 private:
  struct Entry {
    char32_t cp;
    std::uint32_t gid;
    int units;
  };
  std::string subset_tag() const;

  HPDF_Doc doc_;
  int face_;
  HPDF_Dict dict_ = nullptr;
  std::unordered_map<char32_t, std::uint16_t> codes_;
  std::vector<Entry> entries_;  // code - 1 -> what it draws
};

}  // namespace rolk::sheet
