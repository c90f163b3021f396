#include "sheet/shaped_text.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "sheet/fallback_fonts.h"

namespace rolk::sheet {
namespace {

// What draws a character: a base face, or a fallback face with its own glyph or its replacement
// mark. Without any fallback font installed, a base-font "?" stands in.
struct Source {
  Face face = Face::Text;
  int fallback_face = -1;
  bool real = false;
  bool operator==(const Source&) const = default;
};

Source source_of(Font font, char32_t cp) {
  const Glyph g = glyph_of(cp);
  if (g.face != Face::Fallback) {
    return {g.face, -1, false};
  }
  const FallbackGlyph f = FallbackFonts::instance().glyph(font, cp);
  if (f.face < 0) {
    return {Face::Text, -1, false};
  }
  return {Face::Fallback, f.face, f.real};
}

// A direction run in code point indices.
struct Run {
  std::size_t start = 0;
  std::size_t end = 0;
  bool rtl = false;
};

// The runs of one line in visual order, left to right.
std::vector<Run> visual_runs(const std::vector<char32_t>& cps) {
  icu::UnicodeString u;
  std::vector<std::size_t> cp_at;  // UTF-16 unit -> code point index
  cp_at.reserve(cps.size());
  for (std::size_t i = 0; i < cps.size(); ++i) {
    u.append(static_cast<UChar32>(cps[i]));
    cp_at.resize(static_cast<std::size_t>(u.length()), i);
  }
  std::vector<Run> whole = {{0, cps.size(), false}};
  UErrorCode err = U_ZERO_ERROR;
  const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(u.length(), 0, &err),
                                                            ubidi_close);
  if (U_FAILURE(err)) {
    return whole;
  }
  // The paragraph takes its direction from its first strong character (left to right if none).
  ubidi_setPara(bidi.get(), u.getBuffer(), u.length(), UBIDI_DEFAULT_LTR, nullptr, &err);
  const int32_t count = ubidi_countRuns(bidi.get(), &err);
  if (U_FAILURE(err)) {
    return whole;
  }
  std::vector<Run> runs;
  for (int32_t k = 0; k < count; ++k) {
    int32_t start = 0;
    int32_t length = 0;
    const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), k, &start, &length);
    const auto end = static_cast<std::size_t>(start) + static_cast<std::size_t>(length);
    runs.push_back({cp_at[static_cast<std::size_t>(start)], end < cp_at.size() ? cp_at[end] : cps.size(),
                    dir == UBIDI_RTL});
  }
  return runs;
}

// Characters of one fallback face shaped as one stretch; HarfBuzz hands the glyphs over in visual
// order. Each cluster's characters go to its first glyph, so the text map reads them once.
void shape(const FallbackFace& f, const char32_t* s, std::size_t n, bool rtl, std::vector<ShapedGlyph>& out) {
  hb_buffer_t* buf = hb_buffer_create();
  // Marks keep clusters of their own, so each maps back to its own character.
  hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_buffer_add_utf32(buf, reinterpret_cast<const std::uint32_t*>(s), static_cast<int>(n), 0,
                      static_cast<int>(n));
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(f.font, buf, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  std::vector<unsigned> starts;
  starts.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    starts.push_back(info[i].cluster);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<bool> given(n, false);
  const double scale = 1000.0 / f.upem;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned cl = info[i].cluster;
    const auto next = std::upper_bound(starts.begin(), starts.end(), cl);
    const std::size_t end = next == starts.end() ? n : *next;
    ShapedGlyph g;
    g.gid = info[i].codepoint;
    g.advance = pos[i].x_advance * scale;
    g.dx = pos[i].x_offset * scale;
    g.dy = pos[i].y_offset * scale;
    g.units = static_cast<int>(std::lround(hb_font_get_glyph_h_advance(f.font, g.gid) * scale));
    if (cl < n && !given[cl]) {
      given[cl] = true;
      g.text.assign(s + cl, s + end);
    }
    out.push_back(std::move(g));
  }
  hb_buffer_destroy(buf);
}

// One stretch of a run whose characters share a source, as a piece; `s` in logical order.
ShapedPiece piece_of(const Source& src, std::u32string s, bool rtl, Font font) {
  ShapedPiece piece{src.face == Face::Fallback ? Face::Fallback : src.face, {}, src.fallback_face, {}};
  if (src.face == Face::Fallback && src.real) {
    shape(FallbackFonts::instance().face(src.fallback_face), s.data(), s.size(), rtl, piece.glyphs);
    return piece;
  }
  if (rtl) {
    std::reverse(s.begin(), s.end());
  }
  for (const char32_t cp : s) {
    if (src.face == Face::Fallback) {  // a replacement mark: drawn as it is, text kept
      const FallbackGlyph g = FallbackFonts::instance().glyph(font, cp);
      piece.glyphs.push_back({g.gid, static_cast<double>(g.units), 0, 0, g.units, std::u32string(1, cp)});
      continue;
    }
    // Brackets and the like face the other way inside right-to-left text.
    const Glyph g = glyph_of(rtl ? static_cast<char32_t>(u_charMirror(static_cast<UChar32>(cp))) : cp);
    piece.bytes.push_back(g.face == Face::Fallback ? '?' : static_cast<char>(g.code));
  }
  return piece;
}

}  // namespace

bool needs_fallback(std::string_view utf8) {
  for (const CodePoint& cp : decode_utf8(utf8)) {
    if (glyph_of(cp.value).face == Face::Fallback) {
      return true;
    }
  }
  return false;
}

std::vector<ShapedPiece> shape_line(std::string_view utf8, Font font) {
  std::vector<char32_t> cps;
  for (const CodePoint& cp : decode_utf8(utf8)) {
    // Control characters draw as blanks; as blanks they also cannot end the paragraph.
    const bool control = cp.value < 0x20 || (cp.value >= 0x7F && cp.value < 0xA0);
    cps.push_back(control ? U' ' : cp.value);
  }
  std::vector<Source> sources;
  sources.reserve(cps.size());
  for (const char32_t cp : cps) {
    sources.push_back(source_of(font, cp));
  }
  std::vector<ShapedPiece> pieces;
  for (const Run& run : visual_runs(cps)) {
    std::vector<ShapedPiece> in_run;
    std::size_t i = run.start;
    while (i < run.end) {
      std::size_t j = i + 1;
      while (j < run.end && sources[j] == sources[i]) {
        ++j;
      }
      in_run.push_back(piece_of(sources[i],
                                std::u32string(cps.begin() + static_cast<std::ptrdiff_t>(i),
                                               cps.begin() + static_cast<std::ptrdiff_t>(j)),
                                run.rtl, font));
      i = j;
    }
    if (run.rtl) {
      std::reverse(in_run.begin(), in_run.end());
    }
    for (ShapedPiece& p : in_run) {
      pieces.push_back(std::move(p));
    }
  }
  return pieces;
}

}  // namespace rolk::sheet
