/*
 * Drawing and writing are two phases here: code() records each new glyph in entries_ while pages
 * are drawn, and finish() turns that record into the PDF objects behind the dictionary the pages
 * already use. The position in entries_ ties the tables together: entry i has code i + 1 in the
 * glyph map, the widths and the text map alike. finish() therefore has to run after the last
 * code() call, since a glyph recorded later would be in none of them.
 */
#include "sheet/embedded_font.h"

#include <hb-ot.h>
#include <hb-subset.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace rolk::sheet {
namespace {

// Codes are two bytes and 0 is kept for the empty glyph, so 1 to 65,535 remain, one per entry.
constexpr std::size_t MAX_CODES = std::numeric_limits<std::uint16_t>::max();
constexpr char32_t REPLACEMENT = U'\uFFFD';
// A text map block may hold at most 100 entries.
constexpr std::size_t TEXT_MAP_BLOCK = 100;

// Font units to the nearest thousandth of the em: 1901 units at 2048 per em give 928.
int to_thousandths(double v, unsigned upem) { return static_cast<int>(std::lround(v * 1000.0 / upem)); }

// The mask keeps the value to four digits, which with the terminator fill the buffer exactly: 0x41
// gives "0041".
std::string hex4(unsigned v) {
  std::array<char, 5> buf{};
  std::snprintf(buf.data(), buf.size(), "%04X", v & 0xFFFFu);
  return buf.data();
}

// A character in UTF-16 as the hexadecimal digits of a text map entry.
std::string utf16_hex(char32_t cp) {
  if (cp < 0x10000) {
    return hex4(cp);
  }
  // Characters above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
  // D83D and lower ten bits DE00.
  const char32_t v = cp - 0x10000;
  return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

// The face's PostScript name, reduced to letters, digits and hyphens (a PDF name without escapes).
std::string postscript_name(hb_face_t* face) {
  std::array<char, 64> buf{};
  // The size goes in as the buffer's capacity, terminator included, so a longer name is cut; a
  // face without the name leaves the buffer empty and gets "Fallback" below.
  unsigned size = buf.size();
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buf.data());
  std::string out;
  for (const char c : std::string(buf.data())) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      out.push_back(c);
    }
  }
  return out.empty() ? "Fallback" : out;
}

// The face's bounding box from its header table, in thousandths of the em.
std::array<int, 4> bounding_box(hb_face_t* face, unsigned upem) {
  // Used as it stands, already in thousandths, when the header table is missing or too short.
  std::array<int, 4> box = {0, -200, 1000, 900};
  hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
  unsigned length = 0;
  const auto* d = reinterpret_cast<const unsigned char*>(hb_blob_get_data(head, &length));
  if (d != nullptr && length >= 44) {
    for (std::size_t i = 0; i < 4; ++i) {
      // The four limits are big-endian signed 16-bit values in bytes 36 to 43, hence the length
      // check of 44. Without the cast a negative limit would come out large and positive: FF 38 is
      // -200, not 65336.
      const auto v = static_cast<std::int16_t>((d[36 + 2 * i] << 8) | d[37 + 2 * i]);
      box[i] = to_thousandths(v, upem);
    }
  }
  hb_blob_destroy(head);
  return box;
}

// Registers the dictionary in the document's cross-reference table, so other objects can refer to
// it by number and the document frees it. Null on failure.
HPDF_Dict indirect_dict(HPDF_Doc doc) {
  HPDF_Dict d = HPDF_Dict_New(doc->mmgr);
  if (d != nullptr && HPDF_Xref_Add(doc->xref, d) != HPDF_OK) {
    return nullptr;  // the library freed it and reported the error
  }
  return d;
}

// Unlike indirect_dict(), this needs no registration step, because libharu registers a stream
// dictionary as it creates it. The bytes are copied into the stream, so the caller may release its
// buffer at once; they are compressed when the document is saved.
HPDF_Dict stream_dict(HPDF_Doc doc, const void* data, std::size_t size) {
  HPDF_Dict d = HPDF_DictStream_New(doc->mmgr, doc->xref);
  if (d != nullptr) {
    d->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    HPDF_Stream_Write(d->stream, static_cast<const HPDF_BYTE*>(data), static_cast<HPDF_UINT>(size));
  }
  return d;
}

// Builds the CMap that turns codes back into text. One code may stand for several characters: code
// 1 for "fi" gives the line <0001> <00660069>.
std::string text_map(const std::vector<std::pair<std::uint16_t, std::u32string>>& codes) {
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // Each block states its own number of entries first: 250 codes make blocks of 100, 100 and 50,
  // and an empty list makes none.
  for (std::size_t start = 0; start < codes.size(); start += TEXT_MAP_BLOCK) {
    const std::size_t end = std::min(codes.size(), start + TEXT_MAP_BLOCK);
    out += std::to_string(end - start) + " beginbfchar\n";
    for (std::size_t i = start; i < end; ++i) {
      out += "<" + hex4(codes[i].first) + "> <";
      for (const char32_t cp : codes[i].second) {
        out += utf16_hex(cp);
      }
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

}  // namespace

// The dictionary is registered while still empty so that pages can refer to it before the font is
// complete. If that fails dict_ is null, which finish() checks first.
EmbeddedFont::EmbeddedFont(HPDF_Doc doc, int face) : doc_(doc), face_(face), dict_(indirect_dict(doc)) {}

std::uint16_t EmbeddedFont::code(const ShapedGlyph& glyph) {
  // The key is the glyph id as one leading element and then the text, so a glyph shared by Latin A
  // and Greek Alpha gets two codes and each extracts as its own character. The advance is not in
  // the key: the one from the first use is kept.
  std::u32string key(1, static_cast<char32_t>(glyph.gid));
  key += glyph.text;
  if (const auto it = codes_.find(key); it != codes_.end()) {
    return it->second;
  }
  // Tested after the lookup, so glyphs that already have a code keep it when the table is full.
  if (entries_.size() >= MAX_CODES) {
    return 0;
  }
  entries_.push_back({glyph.gid, glyph.units, glyph.text});
  // Taken after the entry is added, so the first entry gets code 1.
  const auto c = static_cast<std::uint16_t>(entries_.size());
  codes_.emplace(std::move(key), c);
  return c;
}

// Six capital letters from the glyphs used, as PDF names a subset; the same glyphs give the same
// tag, so a document comes out the same every time.
std::string EmbeddedFont::subset_tag() const {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // Both the glyph ids and their texts count, in order of first use.
  for (const Entry& e : entries_) {
    h = (h ^ e.gid) * 1099511628211ull;
    for (const char32_t cp : e.text) {
      h = (h ^ cp) * 1099511628211ull;
    }
  }
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    // Each step takes one base-26 digit, lowest first: a hash of 27 would give BBAAAA.
    tag.push_back(static_cast<char>('A' + h % 26));
    h /= 26;
  }
  return tag;
}

// dict_ is filled at the very end, once the objects it leads to have been made, so an early false
// return leaves it empty.
bool EmbeddedFont::finish() {
  if (dict_ == nullptr) {
    return false;
  }
  const FallbackFace& f = FallbackFonts::instance().face(face_);

  // The font program: the glyphs used, renumbered from 1 in their original order, without hinting.
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr) {
    return false;
  }
  // Asked for by character, the subsetter looks up only those; asked for by glyph, it reads the
  // face's whole character map, so only shaped forms no character names (joined letters,
  // ligatures) are asked for by glyph. The empty glyph is always kept.
  hb_set_t* chars = hb_subset_input_unicode_set(input);
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  for (const Entry& e : entries_) {
    hb_codepoint_t gid = 0;
    // Comparing glyph ids matters because shaping may have chosen another form: a joined Arabic
    // letter is one character, but its glyph is not the one the character map names.
    if (e.text.size() == 1 && hb_font_get_nominal_glyph(f.font, e.text[0], &gid) && gid == e.gid) {
      hb_set_add(chars, e.text[0]);
    } else if (hb_font_get_nominal_glyph(f.font, REPLACEMENT, &gid) && gid == e.gid) {
      // The entry's text is still the character that was typed, which the face may lack, so the
      // mark's glyph is requested through U+FFFD instead.
      hb_set_add(chars, REPLACEMENT);
    } else if (e.gid != 0) {
      hb_set_add(glyphs, e.gid);
    }
  }
  // Without the second flag the subsetter would blank glyph 0, and the empty-glyph box would not
  // show.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  // Text reaches the page already shaped and addressed by glyph, so the layout, kerning and name
  // tables have no use in the embedded program.
  hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const hb_tag_t t :
       {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
        HB_TAG('k', 'e', 'r', 'n'), HB_TAG('n', 'a', 'm', 'e'), HB_TAG('p', 'o', 's', 't')}) {
    hb_set_add(drop, t);
  }
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(f.face, input);
  hb_subset_input_destroy(input);
  if (plan == nullptr) {
    return false;
  }
  // The mapping belongs to the plan, so it has to be read before the plan is destroyed.
  const hb_map_t* new_gid = hb_subset_plan_old_to_new_glyph_mapping(plan);
  // Code -> glyph in the subset, two bytes each, code 0 the empty glyph.
  std::string glyph_map(2 * (entries_.size() + 1), '\0');
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    hb_codepoint_t g = hb_map_get(new_gid, entries_[i].gid);
    if (g == HB_MAP_VALUE_INVALID) {
      g = 0;  // not kept by the subsetter: the empty glyph rather than a stray one
    }
    // High byte first: new glyph 300 (0x012C) in entry 0 puts 01 and 2C in bytes 2 and 3.
    glyph_map[2 * (i + 1)] = static_cast<char>(g >> 8);
    glyph_map[2 * (i + 1) + 1] = static_cast<char>(g & 0xFF);
  }
  hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
  hb_subset_plan_destroy(plan);
  if (subset == nullptr) {
    return false;
  }
  hb_blob_t* program = hb_face_reference_blob(subset);
  unsigned program_size = 0;
  const char* program_data = hb_blob_get_data(program, &program_size);
  HPDF_Dict file = stream_dict(doc_, program_data, program_size);
  hb_blob_destroy(program);
  hb_face_destroy(subset);
  if (file == nullptr) {
    return false;
  }
  // The length of the font program before compression, which a TrueType font stream must state.
  HPDF_Dict_AddNumber(file, "Length1", static_cast<HPDF_INT32>(program_size));

  // Read from the full face, since the subset drops its name table. The same name goes into the
  // descriptor, the descendant and the top dictionary, which have to agree.
  const std::string name = subset_tag() + "+" + postscript_name(f.face);
  const std::array<int, 4> box = bounding_box(f.face, f.upem);
  hb_position_t ascent = 0;
  hb_position_t descent = 0;
  hb_position_t cap_height = 0;
  hb_ot_metrics_get_position(f.font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascent);
  hb_ot_metrics_get_position(f.font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descent);
  // A face that records no capital height uses its ascent.
  if (!hb_ot_metrics_get_position(f.font, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap_height)) {
    cap_height = ascent;
  }
  const float italic_angle = hb_style_get_value(f.font, HB_STYLE_TAG_SLANT_ANGLE);

  HPDF_Dict descriptor = indirect_dict(doc_);
  HPDF_Array bbox = HPDF_Array_New(doc_->mmgr);
  HPDF_Array widths = HPDF_Array_New(doc_->mmgr);
  HPDF_Array width_list = HPDF_Array_New(doc_->mmgr);
  HPDF_Array descendants = HPDF_Array_New(doc_->mmgr);
  if (descriptor == nullptr || bbox == nullptr || widths == nullptr || width_list == nullptr ||
      descendants == nullptr) {
    return false;
  }
  HPDF_Dict_AddName(descriptor, "Type", "FontDescriptor");
  HPDF_Dict_AddName(descriptor, "FontName", name.c_str());
  // Nonsymbolic, and italic when slanted.
  HPDF_Dict_AddNumber(descriptor, "Flags", 32 + (italic_angle != 0 ? 64 : 0));
  for (const int v : box) {
    HPDF_Array_AddNumber(bbox, v);
  }
  HPDF_Dict_Add(descriptor, "FontBBox", bbox);
  HPDF_Dict_AddReal(descriptor, "ItalicAngle", italic_angle);
  HPDF_Dict_AddNumber(descriptor, "Ascent", to_thousandths(ascent, f.upem));
  HPDF_Dict_AddNumber(descriptor, "Descent", to_thousandths(descent, f.upem));
  HPDF_Dict_AddNumber(descriptor, "CapHeight", to_thousandths(cap_height, f.upem));
  HPDF_Dict_AddNumber(descriptor, "StemV", 80);
  HPDF_Dict_Add(descriptor, "FontFile2", file);

  // Widths and the text map.
  std::vector<std::pair<std::uint16_t, std::u32string>> text_codes;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // One width per entry, in code order, so nothing may be skipped here, unlike in the text map.
    HPDF_Array_AddNumber(width_list, entries_[i].units);
    if (!entries_[i].text.empty()) {  // a second glyph of one character reads as nothing
      text_codes.emplace_back(static_cast<std::uint16_t>(i + 1), entries_[i].text);
    }
  }
  // The array reads as a first code and the widths from there on: [1 [600 278]] gives code 1 the
  // width 600 and code 2 the width 278.
  HPDF_Array_AddNumber(widths, 1);
  HPDF_Array_Add(widths, width_list);
  HPDF_Dict glyph_stream = stream_dict(doc_, glyph_map.data(), glyph_map.size());
  const std::string text = text_map(text_codes);
  HPDF_Dict text_stream = stream_dict(doc_, text.data(), text.size());
  HPDF_Dict descendant = indirect_dict(doc_);
  HPDF_Dict system_info = HPDF_Dict_New(doc_->mmgr);
  if (glyph_stream == nullptr || text_stream == nullptr || descendant == nullptr || system_info == nullptr) {
    return false;
  }
  HPDF_Dict_Add(system_info, "Registry", HPDF_String_New(doc_->mmgr, "Adobe", nullptr));
  HPDF_Dict_Add(system_info, "Ordering", HPDF_String_New(doc_->mmgr, "Identity", nullptr));
  HPDF_Dict_AddNumber(system_info, "Supplement", 0);

  HPDF_Dict_AddName(descendant, "Type", "Font");
  HPDF_Dict_AddName(descendant, "Subtype", "CIDFontType2");
  HPDF_Dict_AddName(descendant, "BaseFont", name.c_str());
  // Direct objects such as this one are written in place; registered ones, like the descriptor and
  // the streams, are written as references.
  HPDF_Dict_Add(descendant, "CIDSystemInfo", system_info);
  HPDF_Dict_Add(descendant, "FontDescriptor", descriptor);
  HPDF_Dict_Add(descendant, "W", widths);
  HPDF_Dict_Add(descendant, "CIDToGIDMap", glyph_stream);

  HPDF_Array_Add(descendants, descendant);
  HPDF_Dict_AddName(dict_, "Type", "Font");
  HPDF_Dict_AddName(dict_, "Subtype", "Type0");
  HPDF_Dict_AddName(dict_, "BaseFont", name.c_str());
  // Identity-H passes the two-byte code through unchanged as the character id, which the
  // descendant's CIDToGIDMap then turns into a glyph of the subset.
  HPDF_Dict_AddName(dict_, "Encoding", "Identity-H");
  HPDF_Dict_Add(dict_, "DescendantFonts", descendants);
  HPDF_Dict_Add(dict_, "ToUnicode", text_stream);
  return true;
}

}  // namespace rolk::sheet
