#include "sheet/pdf_canvas.h"

#include <hpdf_pages.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "sheet/content_deflate.h"
#include "sheet/fallback_fonts.h"
#include "sheet/hpdf_errors.h"
#include "sheet/shaped_text.h"
#include "sheet/sheet_error.h"

namespace rolk::sheet {
namespace {

// The order must match the enumerators of Font, because index_of uses their values as indexes
// here, in fonts_ and in widths_.
constexpr std::array<const char*, 3> FONT_NAMES = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique"};

std::size_t index_of(Font f) { return static_cast<std::size_t>(f); }

// A number for the page's content, the same in every locale.
std::string num(double v) {
  std::array<char, 32> buf{};
  // Fixed notation matters because PDF has no exponent form for numbers; 1.5 is written as 1.500.
  const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 3).ptr;
  return std::string(buf.data(), end);
}

// A PDF text string in UTF-16 (big-endian, with its byte-order mark), which keeps every character.
std::string utf16_text_string(std::string_view utf8) {
  const auto u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string out = "\xFE\xFF";
  out.reserve(2 + 2 * static_cast<std::size_t>(u.length()));
  // The loop goes over UTF-16 units, not characters: U+20AC gives the bytes 20 AC, and a character
  // beyond the first plane gives its two surrogates, four bytes in all.
  for (int32_t i = 0; i < u.length(); ++i) {
    const char16_t unit = u.charAt(i);
    out.push_back(static_cast<char>(unit >> 8));
    out.push_back(static_cast<char>(unit & 0xFF));
  }
  return out;
}

// Only characters from blank to tilde: each is its own byte in the base fonts.
bool printable_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Where a text `width` wide starts when `x` is its left end, centre or right end.
double left_end(double x, double width, Align align) {
  return align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
}

bool same(const std::optional<Rgb>& held, Rgb colour) {
  return held && held->r == colour.r && held->g == colour.g && held->b == colour.b;
}

}  // namespace

void PdfCanvas::on_error(HPDF_STATUS code, HPDF_STATUS detail, void* user_data) {
  auto* slot = static_cast<ErrorSlot*>(user_data);
  // ignore_eof is set only while save reads the finished document back; at other times an end of
  // stream counts as a failure.
  if (slot->ignore_eof && code == HPDF_STREAM_EOF) {
    return;
  }
  if (slot->code == 0) {  // the first failure is the cause; later ones follow from it
    slot->code = code;
    slot->detail = detail;
  }
}

PdfCanvas::PdfCanvas() {
  // The library keeps the address of error_ for its callbacks, so the canvas must stay where it
  // was built; the deleted copy operations see to that.
  doc_ = HPDF_New(&PdfCanvas::on_error, &error_);
  if (doc_ == nullptr) {
    throw SheetError(SheetError::Kind::Other, "Cannot start a PDF document: out of memory");
  }
  HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
  for (std::size_t f = 0; f < FONT_NAMES.size(); ++f) {
    fonts_[f] = HPDF_GetFont(doc_, FONT_NAMES[f], "WinAnsiEncoding");
  }
  // Without a named encoder the font keeps its built-in encoding, which the codes of the Dingbat
  // face refer to.
  dingbats_ = HPDF_GetFont(doc_, "ZapfDingbats", nullptr);
  check("loading the base fonts");
  // Every width decision uses these tables, taken once from the library's standard metrics.
  for (std::size_t code = 0; code < 256; ++code) {
    const auto byte = static_cast<HPDF_BYTE>(code);
    for (std::size_t f = 0; f < fonts_.size(); ++f) {
      widths_[f][code] = static_cast<std::uint16_t>(HPDF_Font_TextWidth(fonts_[f], &byte, 1).width);
    }
    dingbat_widths_[code] = static_cast<std::uint16_t>(HPDF_Font_TextWidth(dingbats_, &byte, 1).width);
  }
  check("measuring the base fonts");
}

// The members are destroyed after this body, so the entries of embedded_ outlive the document, and
// their destructors must not use it.
PdfCanvas::~PdfCanvas() {
  if (doc_ != nullptr) {
    HPDF_Free(doc_);
  }
}

// The slot is not cleared after a throw, so once an operation has failed, later checks throw that
// first error again. `what` completes the sentence "PDF error while ...".
void PdfCanvas::check(const char* what) {
  // Some failures are only recorded, without a call to the handler; they belong to this step.
  if (error_.code == 0 && HPDF_GetError(doc_) != HPDF_OK) {
    error_.code = HPDF_GetError(doc_);
    error_.detail = HPDF_GetErrorDetail(doc_);
  }
  if (error_.code == 0) {
    return;
  }
  throw SheetError(SheetError::Kind::Other, std::string("PDF error while ") + what + ": " +
                                                hpdf_error_text(error_.code, error_.detail));
}

void PdfCanvas::new_page(const PaperFrame& paper) {
  end_text();
  flush();
  page_ = HPDF_AddPage(doc_);
  HPDF_Page_SetWidth(page_, static_cast<HPDF_REAL>(paper.width));
  HPDF_Page_SetHeight(page_, static_cast<HPDF_REAL>(paper.height));
  if (paper.dx != 0 || paper.dy != 0) {
    HPDF_Page_Concat(page_, 1, 0, 0, 1, static_cast<HPDF_REAL>(paper.dx), static_cast<HPDF_REAL>(paper.dy));
  }
  check("adding a page");
  pages_.push_back(page_);
  state_ = PageState{};
}

void PdfCanvas::to_page(std::size_t index) {
  end_text();
  flush();
  if (index >= pages_.size()) {
    throw SheetError(SheetError::Kind::Other, "PDF error: no page " + std::to_string(index + 1));
  }
  page_ = pages_[index];
  state_ = PageState{};  // this page ended in a state not followed here
}

void PdfCanvas::flush() {
  if (content_.empty()) {
    return;
  }
  const std::string_view ops = content_.bytes();
  HPDF_Stream_Write(static_cast<HPDF_PageAttr>(page_->attr)->stream,
                    reinterpret_cast<const HPDF_BYTE*>(ops.data()), static_cast<HPDF_UINT>(ops.size()));
  content_.clear();
  check("writing a page");
}

void PdfCanvas::set_fill(Rgb colour) {
  if (!same(state_.fill, colour)) {
    content_.fill_colour(colour);
    state_.fill = colour;
  }
}

void PdfCanvas::set_stroke(Rgb colour, double line_width) {
  if (!same(state_.stroke, colour)) {
    content_.stroke_colour(colour);
    state_.stroke = colour;
  }
  if (state_.line_width != line_width) {
    content_.line_width(line_width);
    state_.line_width = line_width;
  }
}

void PdfCanvas::begin_text() {
  if (!state_.in_text) {
    content_.begin_text();
    state_.in_text = true;
  }
}

void PdfCanvas::end_text() {
  if (state_.in_text) {
    content_.end_text();
    state_.in_text = false;
  }
}

void PdfCanvas::rect(double x, double y, double w, double h, Rgb fill, std::optional<Rgb> stroke,
                     double line_width) {
  end_text();
  set_fill(fill);
  if (stroke) {
    set_stroke(*stroke, line_width);
  }
  content_.rectangle(x, y, w, h);
  if (stroke) {
    content_.fill_stroke();
  } else {
    content_.fill();
  }
}

void PdfCanvas::line(double x1, double y1, double x2, double y2, Rgb colour, double line_width) {
  end_text();
  set_stroke(colour, line_width);
  content_.move_to(x1, y1);
  content_.line_to(x2, y2);
  content_.stroke();
}

int PdfCanvas::other_units(const Glyph& glyph, Font font) const {
  switch (glyph.face) {
    case Face::Text:
      return widths_[index_of(font)][glyph.code];
    case Face::Dingbat:
      return dingbat_widths_[glyph.code];
    case Face::Gear:
      return GEAR_UNITS;
    case Face::Fallback: {
      const FallbackGlyph g = FallbackFonts::instance().glyph(font, glyph.cp);
      return g.face >= 0 ? g.units : widths_[index_of(font)]['?'];
    }
  }
  return 0;
}

long PdfCanvas::ascii_units(std::string_view ascii, Font font) const {
  long units = 0;
  for (const char c : ascii) {
    units += widths_[index_of(font)][static_cast<unsigned char>(c)];
  }
  return units;
}

double PdfCanvas::text_width(std::string_view utf8, Font font, double size) const {
  if (printable_ascii(utf8)) {
    return static_cast<double>(ascii_units(utf8, font)) * size / 1000.0;
  }
  if (needs_fallback(utf8)) {
    double units = 0;
    for (const ShapedPiece& piece : shape_line(utf8, font)) {
      units += piece_units(piece, font);
    }
    return units * size / 1000.0;
  }
  long units = 0;
  for (const CodePoint& cp : decode_utf8(utf8)) {
    units += glyph_units(glyph_of(cp.value), font);
  }
  return static_cast<double>(units) * size / 1000.0;
}

// Adds up both lists of the piece, so it serves pieces made of bytes and pieces made of shaped
// glyphs alike.
double PdfCanvas::piece_units(const ShapedPiece& piece, Font font) const {
  double units = 0;
  for (const char c : piece.bytes) {
    // The cast keeps bytes from 0x80 up positive; where char is signed, 0xE9 would otherwise be a
    // negative code.
    units += glyph_units({piece.face, static_cast<unsigned char>(c)}, font);
  }
  for (const ShapedGlyph& g : piece.glyphs) {
    units += g.advance;
  }
  return units;
}

// text calls this only for Text and Dingbat pieces, as the gear and the fallback faces are drawn
// by routines of their own.
HPDF_Font PdfCanvas::font_handle(Face face, Font font) {
  return face == Face::Dingbat ? dingbats_ : fonts_[index_of(font)];
}

void PdfCanvas::text(double x, double y, std::string_view utf8, Font font, double size, Rgb colour,
                     Align align) {
  if (utf8.empty()) {
    return;
  }
  if (printable_ascii(utf8)) {
    // Most of a sheet's texts: one run in the base font, drawn as the general way below would.
    const long units = ascii_units(utf8, font);
    const double width = static_cast<double>(units) * size / 1000.0;
    set_fill(colour);
    draw_bytes(fonts_[index_of(font)], left_end(x, width, align), y, size, utf8, units > 0);
    return;
  }
  // Text the base fonts draw alone goes out as it always has, byte for byte.
  std::vector<ShapedPiece> pieces;
  if (needs_fallback(utf8)) {
    pieces = shape_line(utf8, font);
  } else {
    for (GlyphRun& run : glyph_runs(utf8)) {
      pieces.push_back({run.face, std::move(run.bytes), -1, {}});
    }
  }
  std::vector<double> widths;
  widths.reserve(pieces.size());
  double total = 0;
  for (const ShapedPiece& piece : pieces) {
    widths.push_back(piece_units(piece, font) * size / 1000.0);
    total += widths.back();
  }
  double pen = left_end(x, total, align);
  set_fill(colour);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].face == Face::Gear) {
      for (std::size_t k = 0; k < pieces[i].bytes.size(); ++k) {
        draw_gear(pen + static_cast<double>(k) * GEAR_UNITS * size / 1000.0, y, size);
      }
    } else if (pieces[i].face == Face::Fallback) {
      draw_glyphs(pen, y, pieces[i], size);
    } else {
      draw_bytes(font_handle(pieces[i].face, font), pen, y, size, pieces[i].bytes, widths[i] > 0);
    }
    pen += widths[i];
  }
  check("drawing text");
}

void PdfCanvas::draw_bytes(HPDF_Font f, double x, double y, double size, std::string_view bytes, bool shown) {
  begin_text();
  if (state_.font != f || state_.font_size != size) {
    if (!(size > 0 && size <= HPDF_MAX_FONTSIZE)) {
      throw SheetError(SheetError::Kind::Other,
                       "PDF error while drawing text: " + hpdf_error_text(HPDF_PAGE_INVALID_FONT_SIZE, 0));
    }
    const char* name = HPDF_Page_GetLocalFontName(page_, f);
    check("naming a font");
    content_.font(name, size);
    state_.font = f;
    state_.font_size = size;
  }
  content_.text_at(x, y, bytes, shown);
}

// Shaped glyphs of one fallback face, each placed where the shaping put it. libharu cannot show
// text in a font it did not make, so the text object's operators are written directly.
void PdfCanvas::draw_glyphs(double x, double y, const ShapedPiece& piece, double size) {
  EmbeddedFont& target = embedded(piece.fallback_face);
  const char* name = HPDF_Page_GetLocalFontName(page_, target.dict());
  check("naming a fallback font");
  if (name == nullptr) {
    throw SheetError(SheetError::Kind::Other, "PDF error while naming a fallback font");
  }
  std::string ops = "/" + std::string(name) + " " + num(size) + " Tf\n";
  const double scale = size / 1000.0;
  for (const ShapedGlyph& g : piece.glyphs) {
    const std::uint16_t code = target.code(g);
    ops += "1 0 0 1 " + num(x + g.dx * scale) + " " + num(y + g.dy * scale) + " Tm <";
    for (int shift = 12; shift >= 0; shift -= 4) {
      ops.push_back("0123456789ABCDEF"[(code >> shift) & 0xF]);
    }
    ops += "> Tj\n";
    x += g.advance * scale;
  }
  // Its own text object: the glyphs are placed by absolute matrices.
  end_text();
  content_.begin_text();
  content_.raw(ops);
  content_.end_text();
  state_.font = nullptr;  // the font set here is not one the library knows of
}

// Keeps one EmbeddedFont per fallback face, made at its first use. The entries are held by
// pointer, so a returned reference stays valid when the vector grows.
EmbeddedFont& PdfCanvas::embedded(int face) {
  for (const auto& e : embedded_) {
    if (e->face() == face) {
      return *e;
    }
  }
  embedded_.push_back(std::make_unique<EmbeddedFont>(doc_, face));
  check("adding a fallback font");
  return *embedded_.back();
}

// A cog of eight teeth with a round hole, filled in the current fill colour and sized like a
// capital letter of the surrounding text.
void PdfCanvas::draw_gear(double x, double y, double size) {
  end_text();
  flush();
  const double advance = GEAR_UNITS * size / 1000.0;
  const double cx = x + advance / 2;
  const double cy = y + 0.36 * size;
  const double outer = 0.40 * size;
  const double inner = 0.29 * size;
  const double hole = 0.12 * size;
  constexpr int TEETH = 8;
  constexpr double STEP = 2 * std::numbers::pi / TEETH;
  auto to = [&](bool first, double radius, double angle) {
    const auto px = static_cast<HPDF_REAL>(cx + radius * std::cos(angle));
    const auto py = static_cast<HPDF_REAL>(cy + radius * std::sin(angle));
    if (first) {
      HPDF_Page_MoveTo(page_, px, py);
    } else {
      HPDF_Page_LineTo(page_, px, py);
    }
  };
  for (int i = 0; i < TEETH; ++i) {
    const double a = i * STEP;
    to(i == 0, inner, a - 0.30 * STEP);
    to(false, outer, a - 0.18 * STEP);
    to(false, outer, a + 0.18 * STEP);
    to(false, inner, a + 0.30 * STEP);
  }
  HPDF_Page_ClosePath(page_);
  HPDF_Page_Circle(page_, static_cast<HPDF_REAL>(cx), static_cast<HPDF_REAL>(cy),
                   static_cast<HPDF_REAL>(hole));
  HPDF_Page_Eofill(page_);
}

HPDF_Image PdfCanvas::load_image(const DecodedPng& png) {
  HPDF_Image img = HPDF_LoadRawImageFromMem(doc_, reinterpret_cast<const HPDF_BYTE*>(png.rgb.data()),
                                            png.width, png.height, HPDF_CS_DEVICE_RGB, 8);
  check("storing an image");
  // An empty alpha means a fully opaque image, which needs no mask. Otherwise the alpha is stored
  // as a grey image of the same size.
  if (!png.alpha.empty()) {
    HPDF_Image mask = HPDF_LoadRawImageFromMem(doc_, reinterpret_cast<const HPDF_BYTE*>(png.alpha.data()),
                                               png.width, png.height, HPDF_CS_DEVICE_GRAY, 8);
    HPDF_Image_AddSMask(img, mask);
    check("storing an image's transparency");
  }
  return img;
}

void PdfCanvas::image(HPDF_Image img, double x, double y, double w, double h) {
  end_text();
  flush();
  HPDF_Page_DrawImage(page_, img, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                      static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
  check("drawing an image");
}

void PdfCanvas::set_info(std::string_view title, std::string_view author) {
  // libharu writes its info strings through a one-byte encoder (or, with its UTF-8 encoder, as
  // single UTF-16 units, which breaks characters beyond the first plane). Binary strings are
  // written as hexadecimal strings unchanged, which is exactly a UTF-16 text string. Setting an
  // entry first makes the library create its information dictionary.
  HPDF_SetInfoAttr(doc_, HPDF_INFO_TITLE, "");
  check("creating the document information");
  for (const auto& [key, text] : {std::pair{"Title", title}, std::pair{"Author", author}}) {
    std::string value = utf16_text_string(text);
    if (value.size() > HPDF_LIMIT_MAX_STRING_LEN) {
      // A PDF string holds at most 65,535 bytes: two per UTF-16 unit, after the byte-order mark.
      std::size_t cut = std::min<std::size_t>(text.size(), 24);
      while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      // The quoted start is at most 24 bytes and is moved back to a character boundary: a two-byte
      // character at bytes 23 and 24 makes the cut 23. The counts in the message are UTF-16 units,
      // so 32,766 fit (65,534 bytes with the mark) and a character beyond the first plane counts
      // twice.
      throw SheetError(SheetError::Kind::Other,
                       std::string("The PDF ") + (key == std::string_view("Title") ? "title" : "author") +
                           " \"" + std::string(text.substr(0, cut)) + "...\" is too long: " +
                           std::to_string(value.size() / 2 - 1) + " characters, at most " +
                           std::to_string(HPDF_LIMIT_MAX_STRING_LEN / 2 - 1) + " fit");
    }
    HPDF_Binary b = HPDF_Binary_New(doc_->mmgr, reinterpret_cast<HPDF_BYTE*>(value.data()),
                                    static_cast<HPDF_UINT>(value.size()));
    // Adding under an existing key replaces its value, so the empty title set above gives way to
    // this one.
    HPDF_Dict_Add(doc_->info, key, b);
  }
  check("setting the document title and author");
}

std::string PdfCanvas::save() {
  end_text();
  flush();
  for (const auto& e : embedded_) {
    if (!e->finish()) {
      check("embedding a fallback font");
      throw SheetError(SheetError::Kind::Other,
                       "PDF error while embedding a fallback font: the font "
                       "could not be cut down to the characters used");
    }
  }
  check("embedding the fallback fonts");
  for (HPDF_Page page : pages_) {
    deflate_page_content(page);  // a page it cannot take is compressed by the library as before
  }
  check("compressing the pages");
  HPDF_SaveToStream(doc_);
  check("assembling the document");
  const HPDF_UINT32 size = HPDF_GetStreamSize(doc_);
  std::string out(size, '\0');
  HPDF_UINT32 total = 0;
  // The memory stream reports its end as an error; that end is expected here.
  error_.ignore_eof = true;
  while (total < size) {
    HPDF_UINT32 n = size - total;
    const HPDF_STATUS st = HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(out.data()) + total, &n);
    total += n;
    if (st != HPDF_OK || n == 0) {
      break;
    }
  }
  error_.ignore_eof = false;
  HPDF_ResetError(doc_);
  check("reading the document back");
  if (total != size) {
    throw SheetError(SheetError::Kind::Other, "PDF error: the document was cut short");
  }
  return out;
}

}  // namespace rolk::sheet
