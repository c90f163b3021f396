// The page's operators as the sheet writes them: byte for byte what the PDF library's own calls
// write, numbers and text positions included.
#include "sheet/page_content.h"

#include <gtest/gtest.h>
#include <hpdf.h>
#include <hpdf_pages.h>
#include <hpdf_utils.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sheet/pdf_canvas.h"

namespace rolk::sheet {
namespace {

// Checks that PageContent writes the same operators as the PDF library, first for single numbers,
// then for whole pages. The fixture sends each drawing call twice, once to a library page and once
// to a PageContent, and the tests compare the library page's raw stream with the bytes PageContent
// collected. Both sides must therefore get the same calls in the same order, font changes
// included. The last test goes through PdfCanvas instead: it saves a document, cuts the page
// streams out of the file and inflates them.
std::string library_real(float v) {
  std::array<char, HPDF_TMP_BUF_SIZ> buf{};
  const char* end = HPDF_FToA(buf.data(), v, buf.data() + buf.size() - 1);
  return {buf.data(), static_cast<std::size_t>(end - buf.data())};
}

std::string our_real(float v) {
  std::string out;
  append_real(out, v);
  return out;
}

TEST(PageContent, NumbersAsTheLibraryWritesThem) {
  // Edge values: both signed zeros, numbers just below and above half of the fifth decimal
  // (0.000004 and 0.000006), numbers that may carry into the next whole one, and magnitudes around
  // and far beyond 32767.
  std::vector<float> values = {0.0F,      -0.0F,    1.0F,      -1.0F,     0.5F,   0.000004F, 0.000005F,
                               0.000006F, 0.99999F, 0.999995F, 2.999995F, 1e-20F, -1e-20F,   32766.99F,
                               32767.0F,  32768.0F, -32768.0F, 1e10F,     -1e10F, 123.45678F};
  for (int k = -200000; k <= 200000; ++k) {
    values.push_back(static_cast<float>(k) / 1000.0F);
    values.push_back(static_cast<float>(k * 0.0123));
  }
  for (int n = -3000; n <= 3000; ++n) {  // next to whole numbers and halfway between decimals
    // At five decimals 3 - 4.5e-6 rounds up to 3, while 3 - 5.5e-6 rounds to 2.99999. Past a
    // magnitude of 128 a float can no longer hold offsets this small, so there the whole number
    // itself is tested again.
    for (const double off : {-5.5e-6, -4.5e-6, -1e-6, 1e-6, 4.5e-6, 5.5e-6}) {
      values.push_back(static_cast<float>(n + off));
    }
    // For n = 3 this is 0.000035, halfway between 0.00003 and 0.00004 before narrowing to float
    // tips it to one side.
    values.push_back(static_cast<float>((n + 0.5) / 100000.0));
  }
  // The fixed seed repeats the same values on every run, so a mismatch can be reproduced.
  std::mt19937 rng(51);
  std::uniform_real_distribution<float> any(-40000.0F, 40000.0F);
  std::uniform_real_distribution<float> small(-2.0F, 2.0F);
  for (int i = 0; i < 200000; ++i) {
    values.push_back(any(rng));
    values.push_back(small(rng));
  }
  int differ = 0;
  for (const float v : values) {
    // The increment runs only on a mismatch and before the limit is tested, so every mismatch is
    // counted though only the first five are printed.
    if (library_real(v) != our_real(v) && ++differ <= 5) {
      ADD_FAILURE() << "for " << v << ": " << library_real(v) << " against " << our_real(v);
    }
  }
  EXPECT_EQ(differ, 0);
}

// The same drawing through the library's operator calls on one page and through PageContent on
// another gives the same content stream.
class PageContentVsLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = HPDF_New(nullptr, nullptr);
    ASSERT_NE(doc, nullptr);
    font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
    library = HPDF_AddPage(doc);
    ours = HPDF_AddPage(doc);
  }
  void TearDown() override { HPDF_Free(doc); }

  // Reads the operators from the page's in-memory stream, so nothing has to be saved or inflated
  // first. The seek makes the read start at the first byte; `n` goes in as the buffer's size and
  // comes back as the number of bytes read, to which the result is trimmed.
  static std::string stream_of(HPDF_Page page) {
    HPDF_Stream s = static_cast<HPDF_PageAttr>(page->attr)->stream;
    std::string out(HPDF_Stream_Size(s), '\0');
    HPDF_Stream_Seek(s, 0, HPDF_SEEK_SET);
    auto n = static_cast<HPDF_UINT>(out.size());
    HPDF_Stream_Read(s, reinterpret_cast<HPDF_BYTE*>(out.data()), &n);
    out.resize(n);
    return out;
  }

  // Draws one string on both sides. The font is set only when it or the size differs from the last
  // call's; `current` starts null, so the first call sets it.
  void text(HPDF_Font f, float size, float x, float y, const std::string& bytes) {
    if (f != current || size != current_size) {
      HPDF_Page_SetFontAndSize(library, f, size);
      // The name comes from `ours`, which is otherwise never drawn on. Local names are given per
      // page in order of first use, so they match the library page's only while both pages meet
      // the fonts in the same order.
      content.font(HPDF_Page_GetLocalFontName(ours, f), size);
      current = f;
      current_size = size;
    }
    HPDF_Page_TextOut(library, x, y, bytes.c_str());
    // PageContent has no font metrics here, so the caller tells it whether the string has any
    // width; the library writes no show operator for one that has none.
    const auto width = HPDF_Font_TextWidth(f, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                           static_cast<HPDF_UINT>(bytes.size()));
    content.text_at(x, y, bytes, width.width > 0);
  }

  HPDF_Doc doc = nullptr;
  HPDF_Font font = nullptr;
  HPDF_Font bold = nullptr;
  HPDF_Font current = nullptr;
  float current_size = 0;
  HPDF_Page library = nullptr;
  HPDF_Page ours = nullptr;
  PageContent content;
};

TEST_F(PageContentVsLibrary, ShapesAndColours) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-50.0, 900.0);
  for (int grey = 0; grey < 256; ++grey) {
    // The multiplication comes before the XOR: grey 1 gives 0x010101 ^ 0x3a0c00 = 0x3b0d01. Each
    // byte runs through all 256 values over the loop, and the three always differ, so swapped
    // channels would show.
    const Rgb c = rgb_hex(static_cast<std::uint32_t>(grey * 0x010101 ^ 0x3a0c00));
    HPDF_Page_SetRGBFill(library, static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
    content.fill_colour(c);
    HPDF_Page_SetRGBStroke(library, static_cast<float>(c.b), static_cast<float>(c.r),
                           static_cast<float>(c.g));
    content.stroke_colour({c.b, c.r, c.g});
    const double lw = 0.1 * (grey % 13);
    HPDF_Page_SetLineWidth(library, static_cast<float>(lw));
    // PageContent gets the doubles as they are while the library gets floats, so the comparison
    // also covers how PageContent narrows them.
    content.line_width(lw);
    const double x = coord(rng), y = coord(rng), w = coord(rng), h = coord(rng);
    HPDF_Page_Rectangle(library, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h));
    content.rectangle(x, y, w, h);
    // Either branch paints and so ends the rectangle's path. The path must be closed off before
    // the next round, since colours and line width may not be set while one is open.
    if (grey % 2 == 0) {
      HPDF_Page_Fill(library);
      content.fill();
    } else {
      HPDF_Page_FillStroke(library);
      content.fill_stroke();
    }
    HPDF_Page_MoveTo(library, static_cast<float>(x), static_cast<float>(h));
    HPDF_Page_LineTo(library, static_cast<float>(w), static_cast<float>(y));
    HPDF_Page_Stroke(library);
    content.move_to(x, h);
    content.line_to(w, y);
    content.stroke();
  }
  EXPECT_EQ(stream_of(library), content.bytes());
}

TEST_F(PageContentVsLibrary, TextPositionsAndStrings) {
  // Positions that drift in single precision over a long text object, every byte value (escaped
  // where the library escapes), a text longer than the library's own buffer, a text of no width.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-30.0F, 860.0F);
  const std::array<float, 4> sizes = {6.0F, 6.5F, 7.5F, 23.7F};
  for (int object = 0; object < 20; ++object) {
    HPDF_Page_BeginText(library);
    content.begin_text();
    for (int i = 0; i < 200; ++i) {
      std::string bytes;
      for (int k = 0; k < 1 + i % 17; ++k) {
        // Values stay within 1 to 255, because TextOut takes a C string and a zero byte would cut
        // it short. For object 0, i = 1, k = 0 the byte is 1 + 17 = 18.
        bytes.push_back(static_cast<char>(1 + (object * 200 + i * 17 + k) % 255));
      }
      // The size changes every seven strings: i from 0 to 6 uses 6, from 7 to 13 uses 6.5. The
      // order in which the two coordinates are drawn is up to the compiler, but both sides receive
      // the same pair.
      text(i % 3 == 0 ? bold : font, sizes[(i / 7) % sizes.size()], coord(rng), coord(rng), bytes);
    }
    text(font, 8, 10, 20, std::string(300, '('));
    text(font, 8, 10.5F, 20, std::string(1, '\x81'));  // a code with no glyph: moved to, not shown
    HPDF_Page_EndText(library);
    content.end_text();
  }
  EXPECT_EQ(stream_of(library), content.bytes());
}

// Every page's drawing, a blank page's too, is deflated at the fastest level, marked as the
// library marks what it compresses, and inflates to the operators drawn.
TEST(PdfCanvasContent, PagesDeflatedAtTheFastestLevel) {
  PdfCanvas canvas;
  for (int page = 0; page < 2; ++page) {
    canvas.new_page();
    canvas.rect(10, 20 + page, 30, 40, C_ROWALT);
    canvas.text(50, 60, "Page " + std::to_string(page + 1), Font::HelveticaBold, 7.5, C_BLACK);
  }
  canvas.new_page();  // nothing drawn on it
  const std::string pdf = canvas.save();
  std::vector<std::string> pages;
  // Matches only streams whose dictionary ends with this filter entry; the later count of three
  // requires that the pages, and nothing else, are written so.
  for (std::size_t at = pdf.find("/Filter [ /FlateDecode ]\n>>\nstream\r\n"); at != std::string::npos;
       at = pdf.find("/Filter [ /FlateDecode ]\n>>\nstream\r\n", at + 1)) {
    const std::size_t start = pdf.find("stream\r\n", at) + 8;
    const std::string packed = pdf.substr(start, pdf.find("\nendstream", start) - start);
    ASSERT_GE(packed.size(), 2U);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x01);  // the zlib header of the fastest level
    // `size` goes in as the room available and comes back as the inflated length. A page of more
    // than 4096 bytes would fail the Z_OK check.
    std::string raw(4096, '\0');
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    pages.push_back(raw.substr(0, size));
  }
  ASSERT_EQ(pages.size(), 3U);
  EXPECT_EQ(pages[2], "");
  EXPECT_EQ(
      pages[0],
      "0.94118 0.94118 0.94118 rg\n10 20 30 40 re\nf\n0 0 0 rg\nBT\n/F1 7.5 Tf\n50 60 Td\n(Page 1) Tj\nET\n");
  // The first 44 characters end just after the fill, so this page's text is not compared; its
  // rectangle sits at 20 + 1 = 21.
  EXPECT_EQ(pages[1].substr(0, 44), "0.94118 0.94118 0.94118 rg\n10 21 30 40 re\nf\n");
}

}  // namespace
}  // namespace rolk::sheet
