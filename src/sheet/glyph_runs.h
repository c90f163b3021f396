#pragma once
// How UTF-8 text reaches the sheet's fonts. The base fonts are not embedded and show only the
// WinAnsi (CP1252) character set. The few symbols the sheet uses that WinAnsi lacks are drawn
// otherwise: check and cross marks from the base font ZapfDingbats, the gear as a small vector
// mark; every other character goes to an embedded fallback font (see fallback_fonts.h). In text
// of the base fonts alone one character stays one glyph; text with a fallback character is laid
// out and shaped as a whole (see shaped_text.h).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rolk::sheet {

// The weight and style of a text; the base font and the fallback font follow it.
enum class Font { Helvetica, HelveticaBold, HelveticaOblique };

enum class Face { Text, Dingbat, Gear, Fallback };

// One drawable glyph: its face and its byte in that face's encoding (unused for Gear), or for
// Fallback the character itself.
struct Glyph {
  Face face = Face::Text;
  unsigned char code = '?';
  char32_t cp = 0;
  bool operator==(const Glyph&) const = default;
};

// A code point of a UTF-8 text with where it sits; an invalid byte counts as one U+FFFD.
struct CodePoint {
  char32_t value = 0;
  std::size_t offset = 0;
  std::size_t size = 0;
};

std::vector<CodePoint> decode_utf8(std::string_view text);

// Beyond the first 256 code points: the few the base fonts hold elsewhere, or a fallback.
Glyph wide_glyph_of(char32_t cp);

// Inline, as the sheet asks it for every character it measures or draws.
inline Glyph glyph_of(char32_t cp) {
  // Tabs, line feeds and other control characters have no glyph; a blank keeps the spacing.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
    return {Face::Text, ' '};
  }
  if (cp < 0x100) {
    return {Face::Text, static_cast<unsigned char>(cp)};
  }
  return wide_glyph_of(cp);
}

// Consecutive glyphs of the same face: their bytes, or for Fallback their characters.
struct GlyphRun {
  Face face = Face::Text;
  std::string bytes;
  std::u32string chars;
  bool operator==(const GlyphRun&) const = default;
};

std::vector<GlyphRun> glyph_runs(std::string_view text);

// The text in CP1252, every character WinAnsi lacks as "?".
std::string to_cp1252(std::string_view text);

}  // namespace rolk::sheet
