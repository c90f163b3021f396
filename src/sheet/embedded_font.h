#pragma once
// One fallback face as a document embeds it: a composite font (Type0, encoding Identity-H) whose
// character codes are handed out in order of first use, one per glyph and the characters it
// stands for, each mapped to its glyph and back to those characters (so text extraction gives
// back what was typed, for a joined form, a ligature or a replacement mark too). The embedded
// font program holds only the glyphs used.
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
#include "sheet/shaped_text.h"

namespace rolk::sheet {

class EmbeddedFont {
 public:
  EmbeddedFont(HPDF_Doc doc, int face);
  EmbeddedFont(const EmbeddedFont&) = delete;
  EmbeddedFont& operator=(const EmbeddedFont&) = delete;

  int face() const { return face_; }
  // The font's dictionary, as pages name it in their resources.
  HPDF_Dict dict() const { return dict_; }

  // The two-byte code that draws `glyph` (of this font's face). Past 65,535 distinct glyphs every
  // further one draws as the empty glyph (code 0).
  std::uint16_t code(const ShapedGlyph& glyph);

  // Writes the subset font program, widths, glyph map, text map and descriptor. Returns false
  // when the subsetter fails (the caller reports the library's error, if any, or its own).
  bool finish();

 private:
  struct Entry {
    std::uint32_t gid;
    int units;
    std::u32string text;
  };
  std::string subset_tag() const;

  HPDF_Doc doc_;
  int face_;
  HPDF_Dict dict_ = nullptr;
  std::unordered_map<std::u32string, std::uint16_t> codes_;  // glyph id, then its text
  std::vector<Entry> entries_;                               // code - 1 -> what it draws
};

}  // namespace rolk::sheet
