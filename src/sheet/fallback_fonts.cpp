/*
 * Finds a glyph for a character among the installed TrueType fonts. The constructor lists the
 * faces once in faces_ and ranks them per style in order_; find() walks that ranking, open() loads
 * a face when it is first needed, and replacement() supplies the mark when nothing fits. glyph()
 * and has() take mutex_, and the private methods rely on it being held. After construction faces_
 * keeps its size, so references from face() stay valid.
 */
#include "sheet/fallback_fonts.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace rolk::sheet {
namespace {

constexpr char32_t REPLACEMENT = U'\uFFFD';
// Enough for every character of a few sheets; a text of more distinct characters starts afresh.
constexpr std::size_t CACHE_LIMIT = 1 << 16;

// The style's value is the slot in the three-element arrays, so it must lie between 0 and 2.
std::size_t index_of(Font f) { return static_cast<std::size_t>(f); }

// The advance in thousandths: 1229 units at 2048 per em give 600. The face must be open.
int units_of(const FallbackFace& f, hb_codepoint_t gid) {
  const double advance = hb_font_get_glyph_h_advance(f.font, gid);
  return static_cast<int>(std::lround(advance * 1000.0 / f.upem));
}

// The installed fonts in fontconfig's order of preference for a sans-serif of the font's weight
// and style, with what each is.
FcFontSet* ranked_fonts(FcConfig* config, Font font) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, font == Font::HelveticaBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, font == Font::HelveticaOblique ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  // fontconfig requires both substitutions before sorting: the first applies the configured rules,
  // the second fills in what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFalse turns off trimming, which would leave out fonts whose characters earlier ones already
  // cover. An earlier font may yet fail qualifies(), and then the later one is needed.
  FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  return set;
}

// TrueType outlines, no colour glyphs, no instance of a variable font (its outlines would be
// those of the default instance).
bool qualifies(FcPattern* p) {
  FcChar8* format = nullptr;
  FcBool color = FcFalse;
  FcBool variable = FcFalse;
  int index = 0;
  FcPatternGetBool(p, FC_COLOR, 0, &color);
  FcPatternGetBool(p, FC_VARIABLE, 0, &variable);
  FcPatternGetInteger(p, FC_INDEX, 0, &index);
  // The upper 16 bits of the index hold the instance of a variable font, the lower ones the face
  // in its collection: 2 passes, 0x10000 does not.
  return FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 && color == FcFalse &&
         variable == FcFalse && (index >> 16) == 0;
}

}  // namespace

FallbackFonts& FallbackFonts::instance() {
  static FallbackFonts fonts;
  return fonts;
}

FallbackFonts::FallbackFonts() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    // The lists stay empty, so lookups return a glyph with face -1.
    return;
  }
  // File and face index to id, so a face ranked for several styles is stored and opened once.
  std::map<std::pair<std::string, int>, int> ids;
  for (const Font font : {Font::Helvetica, Font::HelveticaBold, Font::HelveticaOblique}) {
    FcFontSet* set = ranked_fonts(config, font);
    if (set == nullptr) {
      continue;
    }
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* charset = nullptr;
      int index = 0;
      if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch ||
          FcPatternGetCharSet(p, FC_CHARSET, 0, &charset) != FcResultMatch || !qualifies(p)) {
        continue;
      }
      FcPatternGetInteger(p, FC_INDEX, 0, &index);
      // The current size is the position a new face takes in the push_back below.
      const auto [it, added] =
          ids.try_emplace({reinterpret_cast<const char*>(file), index}, static_cast<int>(faces_.size()));
      if (added) {
        faces_.push_back({it->first.first, static_cast<unsigned>(index)});
      }
      // The set belongs to the pattern and goes with the FcFontSet, so the candidate takes its own
      // copy.
      order_[index_of(font)].push_back({it->second, FcCharSetCopy(charset)});
    }
    FcFontSetDestroy(set);
  }
  FcConfigDestroy(config);
  opened_.assign(faces_.size(), false);
  usable_.assign(faces_.size(), false);
}

FallbackFonts::~FallbackFonts() {
  for (const auto& order : order_) {
    for (const Candidate& c : order) {
      FcCharSetDestroy(c.charset);
    }
  }
  for (FallbackFace& f : faces_) {
    // Faces that were not opened hold null pointers, which HarfBuzz's destroy functions ignore.
    hb_font_destroy(f.font);
    hb_face_destroy(f.face);
  }
}

// Opens a face on first use; a file that cannot be read or has no TrueType outlines is skipped.
bool FallbackFonts::open(int id) {
  const auto i = static_cast<std::size_t>(id);
  if (opened_[i]) {
    return usable_[i];
  }
  // Set before the attempt, so a file that fails is not tried again.
  opened_[i] = true;
  FallbackFace& f = faces_[i];
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(f.path.c_str());
  if (blob == nullptr) {
    return false;
  }
  hb_face_t* face = hb_face_create(blob, f.index);
  // The face holds its own reference to the blob.
  hb_blob_destroy(blob);
  hb_blob_t* glyf = hb_face_reference_table(face, HB_TAG('g', 'l', 'y', 'f'));
  // A missing table comes back as an empty blob. The em size must be positive because advances are
  // divided by it.
  const bool outlines = hb_blob_get_length(glyf) > 0 && hb_face_get_upem(face) > 0;
  hb_blob_destroy(glyf);
  if (!outlines) {
    hb_face_destroy(face);
    return false;
  }
  f.face = face;
  f.font = hb_font_create(face);  // measures in the face's units
  f.upem = hb_face_get_upem(face);
  usable_[i] = true;
  return true;
}

FallbackFonts::Found FallbackFonts::find(Font font, char32_t cp) {
  for (const Candidate& c : order_[index_of(font)]) {
    hb_codepoint_t gid = 0;
    // The order matters: the character set is checked without touching the file, and the face's
    // font is null until open() succeeds. The last test confirms that the face itself maps the
    // character.
    if (FcCharSetHasChar(c.charset, cp) == FcTrue && open(c.face) &&
        hb_font_get_nominal_glyph(faces_[static_cast<std::size_t>(c.face)].font, cp, &gid)) {
      return {{c.face, gid, units_of(face(c.face), gid), true}, true};
    }
  }
  return {replacement(font), false};
}

FallbackGlyph FallbackFonts::replacement(Font font) {
  const std::size_t s = index_of(font);
  if (replacement_known_[s]) {
    return replacement_[s];
  }
  // Set before the search, so an outcome with no usable font is remembered too.
  replacement_known_[s] = true;
  FallbackGlyph box;  // the empty-glyph box of the first usable font, if none has U+FFFD
  for (const Candidate& c : order_[s]) {
    if (!open(c.face)) {
      continue;
    }
    hb_codepoint_t gid = 0;
    if (hb_font_get_nominal_glyph(face(c.face).font, REPLACEMENT, &gid)) {
      replacement_[s] = {c.face, gid, units_of(face(c.face), gid)};
      return replacement_[s];
    }
    // Keeps the first usable face while the search for U+FFFD goes on through the rest.
    if (box.face < 0) {
      box = {c.face, 0, units_of(face(c.face), 0)};
    }
  }
  replacement_[s] = box;
  return box;
}

FallbackGlyph FallbackFonts::glyph(Font font, char32_t cp) {
  const std::lock_guard lock(mutex_);
  // Style in the upper half, character in the lower: slot 1 with U+0416 gives 0x100000416.
  const std::uint64_t key = (static_cast<std::uint64_t>(index_of(font)) << 32) | cp;
  if (const auto it = cache_.find(key); it != cache_.end()) {
    return it->second.glyph;
  }
  if (cache_.size() >= CACHE_LIMIT) {
    // Results are handed out by value, so emptying the cache invalidates nothing a caller holds.
    cache_.clear();
  }
  return cache_.emplace(key, find(font, cp)).first->second.glyph;
}

// Searches without the cache, and may open faces on the way.
bool FallbackFonts::has(Font font, char32_t cp) {
  const std::lock_guard lock(mutex_);
  return find(font, cp).real;
}

}  // namespace rolk::sheet
