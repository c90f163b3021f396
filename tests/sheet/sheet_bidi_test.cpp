// Right-to-left and joined scripts on the sheet: direction runs, shaping, the order glyphs are
// drawn in, what a PDF reader extracts, truncation and the breaking of words wider than a box.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/character_state.h"
#include "sheet/export_pdf.h"
#include "sheet/fallback_fonts.h"
#include "sheet/pdf_canvas.h"
#include "sheet/shaped_text.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_helpers.h"
#include "sheet_fixture.h"

namespace rolk::sheet {
namespace {

namespace fs = std::filesystem;

const std::string HEBREW = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // שלום
const std::string ARABIC = "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF";  // محمد
const std::string ALI = "\xD8\xB9\xD9\x84\xD9\x8A";             // علي
const std::string DAVID = "\xD7\x93\xD7\x95\xD7\x93";           // דוד
const std::string LAM_ALEF = "\xD9\x84\xD8\xA7";                // لا

std::string utf8_of(const std::u32string& s) {
  std::string out;
  for (const char32_t cp : s) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Every compressed stream of a PDF, inflated.
std::vector<std::string> streams(const std::string& pdf) {
  std::vector<std::string> out;
  const std::regex start("stream\r?\n");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), start); it != std::sregex_iterator(); ++it) {
    const auto from = static_cast<std::size_t>(it->position() + it->length());
    if (it->position() >= 3 && pdf.compare(static_cast<std::size_t>(it->position()) - 3, 3, "end") == 0) {
      continue;
    }
    const std::size_t to = pdf.find("endstream", from);
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + from));
    z.avail_in = static_cast<uInt>(to - from);
    std::string data;
    std::array<char, 16384> buf{};
    int rc = Z_OK;
    while (rc == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(buf.data());
      z.avail_out = buf.size();
      rc = inflate(&z, Z_NO_FLUSH);
      data.append(buf.data(), buf.size() - z.avail_out);
    }
    inflateEnd(&z);
    if (rc == Z_STREAM_END) {
      out.push_back(std::move(data));
    }
  }
  return out;
}

// The characters of each fallback glyph in the order the page's content draws them, separated
// by "|" (the document must embed a single fallback font, whose text map names the codes).
std::string drawn_glyphs(const std::string& pdf) {
  std::map<std::string, std::string> text;
  std::string content;
  for (const std::string& s : streams(pdf)) {
    if (s.find("beginbfchar") != std::string::npos) {
      EXPECT_TRUE(text.empty()) << "more than one fallback font";
      const std::regex entry("<([0-9A-F]{4})> <([0-9A-F]+)>");
      for (auto it = std::sregex_iterator(s.begin(), s.end(), entry); it != std::sregex_iterator(); ++it) {
        std::u32string chars;
        const std::string hex = (*it)[2];
        for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
          char32_t unit = std::stoul(hex.substr(i, 4), nullptr, 16);
          if (unit >= 0xD800 && unit < 0xDC00 && i + 8 <= hex.size()) {
            unit =
                0x10000 + ((unit - 0xD800) << 10) + (std::stoul(hex.substr(i + 4, 4), nullptr, 16) - 0xDC00);
            i += 4;
          }
          chars.push_back(unit);
        }
        text[(*it)[1]] = utf8_of(chars);
      }
    } else if (s.find(" Tj") != std::string::npos) {
      content += s;
    }
  }
  std::string out;
  const std::regex shown("<([0-9A-F]{4})> Tj");
  for (auto it = std::sregex_iterator(content.begin(), content.end(), shown); it != std::sregex_iterator();
       ++it) {
    out += (out.empty() ? "" : "|") + text[(*it)[1]];
  }
  return out;
}

class SheetBidiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::install_sheet_config();
    if (!FallbackFonts::instance().has(Font::Helvetica, U'\u05E9') ||
        !FallbackFonts::instance().has(Font::Helvetica, U'\u0645')) {
      GTEST_SKIP() << "no installed font draws Hebrew and Arabic";
    }
  }
  // A one-page document with `text` drawn once; its bytes.
  static std::string one_line(const std::string& text) {
    PdfCanvas c;
    c.new_page();
    c.text(50, 700, text, Font::Helvetica, 12, C_BLACK);
    return c.save();
  }
  // The page's text as pdftotext reads it (`mode` "-raw": in the content's order), without the
  // embedding marks it puts around right-to-left words.
  std::string extracted(const std::string& pdf, const std::string& mode = "") {
    const fs::path file = tmp.path() / "line.pdf";
    std::ofstream(file, std::ios::binary) << pdf;
    const std::string raw = test::run_command("pdftotext " + mode + " '" + file.string() + "' - 2>/dev/null");
    std::string out = std::regex_replace(raw, std::regex("\xE2\x80[\xAA-\xAE]"), "");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\f')) out.pop_back();
    return out;
  }
  test::TempDir tmp;
};

TEST_F(SheetBidiTest, GlyphsAreDrawnInVisualOrderAndExtractInLogicalOrder) {
  struct Row {
    const char* name;
    std::string text;
    std::string drawn;  // the fallback glyphs' characters, left to right
    std::string raw;    // pdftotext -raw: words in the order drawn, each read in its direction
  };
  const std::vector<Row> rows = {
      {"Hebrew", HEBREW, "\xD7\x9D|\xD7\x95|\xD7\x9C|\xD7\xA9", HEBREW},
      {"Arabic", ARABIC, "\xD8\xAF|\xD9\x85|\xD8\xAD|\xD9\x85", ARABIC},
      // A left-to-right paragraph: "Ali ", then the Arabic word and the number after it as one
      // right-to-left stretch, so the number is drawn left of the word.
      {"mixed", "Ali " + ALI + " 2", "\xD9\x8A|\xD9\x84|\xD8\xB9", "Ali 2 " + ALI},
      {"right-to-left paragraph with a Latin word", HEBREW + " Tel 5", "\xD7\x9D|\xD7\x95|\xD7\x9C|\xD7\xA9",
       "Tel 5 " + HEBREW},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string pdf = one_line(row.text);
    EXPECT_EQ(drawn_glyphs(pdf), row.drawn);
    EXPECT_EQ(extracted(pdf, "-raw"), row.raw);
  }
  // In reading order a right-to-left paragraph reads from its start, and a right-to-left word
  // between a number and a word that go left to right stays between them.
  EXPECT_EQ(extracted(one_line(HEBREW + " Tel 5")), HEBREW + " Tel 5");
  const std::string david = "David 42 " + DAVID + "Cohen";
  EXPECT_EQ(extracted(one_line(david)), david);
  EXPECT_EQ(extracted(one_line(david), "-raw"), david);
  // A ligature is one glyph whose text map entry names both letters in logical order.
  EXPECT_EQ(drawn_glyphs(one_line(LAM_ALEF)), LAM_ALEF);
}

TEST_F(SheetBidiTest, ArabicIsShapedIntoJoinedFormsWithMarksOnTheirBase) {
  auto glyphs_of = [](const std::string& text) {
    std::vector<ShapedGlyph> out;
    for (const ShapedPiece& p : shape_line(text, Font::Helvetica)) {
      out.insert(out.end(), p.glyphs.begin(), p.glyphs.end());
    }
    return out;
  };
  // Every letter of محمد joins its neighbours: no glyph is the letter's isolated form.
  const std::vector<ShapedGlyph> joined = glyphs_of(ARABIC);
  ASSERT_EQ(joined.size(), 4u);
  for (const ShapedGlyph& g : joined) {
    ASSERT_EQ(g.text.size(), 1u);
    EXPECT_NE(g.gid, FallbackFonts::instance().glyph(Font::Helvetica, g.text[0]).gid) << utf8_of(g.text);
  }
  // The ligature is one glyph standing for both letters.
  const std::vector<ShapedGlyph> lam_alef = glyphs_of(LAM_ALEF);
  ASSERT_EQ(lam_alef.size(), 1u);
  EXPECT_EQ(lam_alef[0].text, U"\u0644\u0627");
  // A damma over the mim takes no room of its own.
  const std::vector<ShapedGlyph> marked = glyphs_of("\xD9\x85\xD9\x8F");
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0].text, U"\u064F");
  EXPECT_EQ(marked[0].advance, 0);
  // Widths are the shaped ones.
  PdfCanvas c;
  double advances = 0;
  for (const ShapedGlyph& g : joined) advances += g.advance;
  EXPECT_NEAR(c.text_width(ARABIC, Font::Helvetica, 10), advances / 100, 1e-9);
}

TEST_F(SheetBidiTest, ATruncatedRightToLeftTextLosesItsLogicalEnd) {
  PdfCanvas c;
  const std::string name = ARABIC + " " + ALI + " " + ARABIC;
  const double full = c.text_width(name, Font::HelveticaBold, 10);
  for (const double max_w : {full, full * 0.6, full * 0.3, 1.0}) {
    SCOPED_TRACE(max_w);
    const std::string cut = truncated(c, name, Font::HelveticaBold, 10, max_w);
    EXPECT_EQ(name.substr(0, cut.size()), cut);
    EXPECT_LE(c.text_width(cut, Font::HelveticaBold, 10), max_w);
    if (cut.size() < name.size()) {
      const std::size_t next = decode_utf8(name.substr(cut.size())).front().size;
      EXPECT_GT(c.text_width(name.substr(0, cut.size() + next), Font::HelveticaBold, 10), max_w);
    }
  }
  // Drawn in a narrow cell, the extracted text is the name's beginning.
  const std::string cut = truncated(c, name, Font::HelveticaBold, 10, full * 0.6);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(extracted(one_line(cut)), cut);
}

TEST_F(SheetBidiTest, AWordWiderThanItsBoxIsBrokenInsideIt) {
  const std::string word(300, 'W');
  auto cs = CharacterState::create(config(), {});
  cs->char_details->set(word);
  cs->equip_notes->set("See https://example.org/" + word + " and " + ARABIC);
  cs->mechas.push_back(cs->new_mecha());
  cs->mechas.back()->details->set(word);
  const fs::path out = tmp.path() / "long.pdf";
  export_pdf(*cs, out);
  const std::string boxes = test::run_command("pdftotext -bbox '" + out.string() + "' - 2>/dev/null");
  std::size_t ws = 0;
  std::istringstream lines(boxes);
  for (std::string line; std::getline(lines, line);) {
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
    const std::size_t open = line.find('>');
    if (line.find("<word ") == std::string::npos || line.find("WW") == std::string::npos) {
      continue;
    }
    SCOPED_TRACE(line.substr(0, 90));
    auto attr = [&](const std::string& name) {
      return std::stod(line.substr(line.find(name + "=\"") + name.size() + 2));
    };
    ws += static_cast<std::size_t>(
        std::count(line.begin() + static_cast<std::ptrdiff_t>(open), line.end(), 'W'));
    EXPECT_GE(attr("xMin"), M);
    EXPECT_LE(attr("xMax"), PW - M - 2 + 0.01);  // the box's right edge less its padding
  }
  // Whole lines of W: the details box shows its four lines, the notes all of theirs.
  const auto per_line = static_cast<std::size_t>((FULL_W - 4) / (944 * 7.5 / 1000));
  EXPECT_GE(ws, 4 * per_line + 300 + 3 * per_line);
}

}  // namespace
}  // namespace rolk::sheet
