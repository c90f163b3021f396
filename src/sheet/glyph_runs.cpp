/*
 * Sorts the characters of a UTF-8 text by the face that can draw them. The text is decoded into
 * code points, glyph_of() settles the low ones inline and passes the rest to the table lookup
 * here, and neighbours of the same face are joined into runs. The CP1252 conversion takes the same
 * path but keeps only the text face.
 */
#include "sheet/glyph_runs.h"

#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <utility>

namespace rolk::sheet {
namespace {

// The characters CP1252 places at 0x80 to 0x9F; the other bytes of the range are unassigned.
constexpr std::array<std::pair<char32_t, unsigned char>, 27> CP1252_HIGH = {{
    {U'\u20AC', 0x80}, {U'\u201A', 0x82}, {U'\u0192', 0x83}, {U'\u201E', 0x84}, {U'\u2026', 0x85},
    {U'\u2020', 0x86}, {U'\u2021', 0x87}, {U'\u02C6', 0x88}, {U'\u2030', 0x89}, {U'\u0160', 0x8A},
    {U'\u2039', 0x8B}, {U'\u0152', 0x8C}, {U'\u017D', 0x8E}, {U'\u2018', 0x91}, {U'\u2019', 0x92},
    {U'\u201C', 0x93}, {U'\u201D', 0x94}, {U'\u2022', 0x95}, {U'\u2013', 0x96}, {U'\u2014', 0x97},
    {U'\u02DC', 0x98}, {U'\u2122', 0x99}, {U'\u0161', 0x9A}, {U'\u203A', 0x9B}, {U'\u0153', 0x9C},
    {U'\u017E', 0x9E}, {U'\u0178', 0x9F},
}};

// Check and cross marks in the ZapfDingbats encoding.
constexpr std::array<std::pair<char32_t, unsigned char>, 4> DINGBATS = {
    {{U'\u2713', '3'}, {U'\u2714', '4'}, {U'\u2717', '7'}, {U'\u2718', '8'}}};

constexpr char32_t GEAR = U'\u2699';

}  // namespace

std::vector<CodePoint> decode_utf8(std::string_view text) {
  std::vector<CodePoint> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t at = i;
    UChar32 c = 0;
    // U8_NEXT moves i past what it consumed and makes c negative when the sequence is ill-formed.
    U8_NEXT(s, i, length, c);
    out.push_back({c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(at),
                   static_cast<std::size_t>(i - at)});
  }
  return out;
}

// Expects a character from U+0100 up: the tables hold nothing lower, so 'A' would come back as
// Fallback.
Glyph wide_glyph_of(char32_t cp) {
  for (const auto& [u, b] : CP1252_HIGH) {
    if (u == cp) {
      return {Face::Text, b};
    }
  }
  for (const auto& [u, b] : DINGBATS) {
    if (u == cp) {
      return {Face::Dingbat, b};
    }
  }
  if (cp == GEAR) {
    return {Face::Gear, 0};
  }
  return {Face::Fallback, 0, cp};
}

std::vector<GlyphRun> glyph_runs(std::string_view text) {
  std::vector<GlyphRun> runs;
  for (const CodePoint& cp : decode_utf8(text)) {
    const Glyph g = glyph_of(cp.value);
    if (runs.empty() || runs.back().face != g.face) {
      runs.push_back({g.face, {}, {}});
    }
    if (g.face == Face::Fallback) {
      runs.back().chars.push_back(g.cp);
    } else {
      // A gear adds a zero byte, so the run's length still counts its gears.
      runs.back().bytes.push_back(static_cast<char>(g.code));
    }
  }
  return runs;
}

std::string to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const CodePoint& cp : decode_utf8(text)) {
    const Glyph g = glyph_of(cp.value);
    out.push_back(g.face == Face::Text ? static_cast<char>(g.code) : '?');
  }
  return out;
}

}  // namespace rolk::sheet
