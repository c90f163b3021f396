#pragma once
// The installed fonts the sheet draws with when the base fonts lack a character. fontconfig ranks
// the installed fonts against a sans-serif of each weight and style (on Debian DejaVu Sans comes
// first); the first of them that has a character draws it. Only fonts with TrueType outlines
// qualify, since a PDF embeds those as they are; colour (bitmap emoji) fonts do not. A character no
// qualifying font has is drawn with the replacement mark (U+FFFD, else the empty-glyph box) of the
// first qualifying font.
//
// One catalogue serves the whole process. It is built on the first character that needs it, so a
// sheet in Western European text never looks for fonts; fonts are opened when first used.
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "sheet/glyph_runs.h"

namespace rolk::sheet {

// An installed font as HarfBuzz reads it; `font` measures in the face's own units.
struct FallbackFace {
  std::string path;
  unsigned index = 0;  // the face within a font collection
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  unsigned upem = 1000;
};

// Where a character is drawn: a glyph of a face (an index into the catalogue) and its advance in
// thousandths of the font size. Without any qualifying font installed, `face` is -1.
struct FallbackGlyph {
  int face = -1;
  std::uint32_t gid = 0;
  int units = 0;
  bool real = false;  // the character's own glyph, not the replacement mark
  bool operator==(const FallbackGlyph&) const = default;
};

class FallbackFonts {
 public:
  static FallbackFonts& instance();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The glyph that draws `cp` in the weight and style of `font`, or the replacement mark.
  FallbackGlyph glyph(Font font, char32_t cp);
  // Whether an installed font has `cp` itself (not the replacement mark).
  bool has(Font font, char32_t cp);
  // A face a glyph was found in; it stays open for the life of the process.
  const FallbackFace& face(int id) const { return faces_[static_cast<std::size_t>(id)]; }

 private:
  FallbackFonts();
  ~FallbackFonts();

  struct Candidate {
    int face;
    FcCharSet* charset;  // a copy, released with the catalogue
  };
  struct Found {
    FallbackGlyph glyph;
    bool real = false;
  };
  Found find(Font font, char32_t cp);
  FallbackGlyph replacement(Font font);
  bool open(int id);

  std::mutex mutex_;
  std::vector<FallbackFace> faces_;    // fixed in size after construction
  std::vector<bool> opened_, usable_;  // per face
  std::array<std::vector<Candidate>, 3> order_;
  std::array<bool, 3> replacement_known_{};
  std::array<FallbackGlyph, 3> replacement_{};
  std::unordered_map<std::uint64_t, Found> cache_;
};

}  // namespace rolk::sheet
