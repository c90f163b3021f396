#pragma once
// A drawing surface for one PDF document, built in memory with libharu: A4 pages, filled and
// outlined rectangles, lines, UTF-8 text in the three Helvetica base fonts and, for characters
// those fonts lack, embedded fallback fonts of the same weight and style (see glyph_runs.h), PNG
// images and the title and author entries.
//
// libharu reports failures through a callback and then refuses further work; every operation
// here checks and throws SheetError (kind Other) with the library's error at the first failure.
// Nothing touches the disk: save() returns the finished file's bytes.
//
// A colour, line width or font that is in force already is not set again, and text drawn one
// piece after another goes into one text object: a long sheet draws tens of thousands of texts.
// The operators are gathered per page and written to it at once (see page_content.h).
#include <hpdf.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/embedded_font.h"
#include "sheet/glyph_runs.h"
#include "sheet/page_content.h"
#include "sheet/png_decoder.h"
#include "sheet/shaped_text.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_options.h"

namespace rolk::sheet {

enum class Align { Left, Centre, Right };

// The advance of the vector gear mark, in thousandths of the font size (as glyph widths are).
inline constexpr int GEAR_UNITS = 900;

class PdfCanvas {
 public:
  PdfCanvas();
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // Starts a new page of the paper given (A4 unless told); drawing goes to the newest page, in
  // the coordinates of the sheet's A4 design.
  void new_page(const PaperFrame& paper = {});
  int page_count() const { return static_cast<int>(pages_.size()); }
  // Drawing goes on at the end of page `index` (from 0), drawn on top of what it holds, as for
  // the page numbers once the count is known.
  void to_page(std::size_t index);

  void rect(double x, double y, double w, double h, Rgb fill, std::optional<Rgb> stroke = std::nullopt,
            double line_width = 0.4);
  void line(double x1, double y1, double x2, double y2, Rgb colour, double line_width);
  // Text with its baseline at y; `align` says whether x is its left end, centre or right end.
  void text(double x, double y, std::string_view utf8, Font font, double size, Rgb colour,
            Align align = Align::Left);

  // Width in points of a text as drawn, from the base fonts' standard metrics and the fallback
  // fonts' own.
  double text_width(std::string_view utf8, Font font, double size) const;
  // Width of one glyph in thousandths of the font size; inline for the base font's own, which a
  // long sheet measures by the hundred thousand.
  int glyph_units(const Glyph& glyph, Font font) const {
    return glyph.face == Face::Text ? widths_[static_cast<std::size_t>(font)][glyph.code]
                                    : other_units(glyph, font);
  }

  // An image from decoded samples; its transparency becomes a soft mask.
  HPDF_Image load_image(const DecodedPng& png);
  // Draws an image scaled to exactly w x h with its lower-left corner at (x, y).
  void image(HPDF_Image img, double x, double y, double w, double h);

  // Title and author as PDF text strings in UTF-16, so any character survives.
  void set_info(std::string_view title, std::string_view author);

  // The complete PDF file.
  std::string save();

 private:
  void check(const char* what);
  HPDF_Font font_handle(Face face, Font font);
  void draw_gear(double x, double y, double size);
  void draw_glyphs(double x, double y, const ShapedPiece& piece, double size);
  double piece_units(const ShapedPiece& piece, Font font) const;
  int other_units(const Glyph& glyph, Font font) const;
  long ascii_units(std::string_view ascii, Font font) const;
  void draw_bytes(HPDF_Font f, double x, double y, double size, std::string_view bytes, bool shown);
  // Writes the operators held for the page to its content stream.
  void flush();
  void set_fill(Rgb colour);
  void set_stroke(Rgb colour, double line_width);
  void begin_text();
  void end_text();
  // What the page's graphics state holds now: nothing known on a page just started or gone back to.
  struct PageState {
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    double line_width = -1;
    HPDF_Font font = nullptr;
    double font_size = 0;
    bool in_text = false;
  };
  EmbeddedFont& embedded(int face);

  struct ErrorSlot {
    HPDF_STATUS code = 0;
    HPDF_STATUS detail = 0;
    bool ignore_eof = false;
  };
  static void on_error(HPDF_STATUS code, HPDF_STATUS detail, void* user_data);

  ErrorSlot error_;
  HPDF_Doc doc_ = nullptr;
  HPDF_Page page_ = nullptr;
  std::vector<HPDF_Page> pages_;
  PageState state_;
  PageContent content_;  // the current page's operators not yet in its stream
  std::array<HPDF_Font, 3> fonts_{};
  HPDF_Font dingbats_ = nullptr;
  std::array<std::array<std::uint16_t, 256>, 3> widths_{};
  std::array<std::uint16_t, 256> dingbat_widths_{};
  std::vector<std::unique_ptr<EmbeddedFont>> embedded_;
};

}  // namespace rolk::sheet
