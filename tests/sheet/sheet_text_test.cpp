// Text on the sheet: the WinAnsi mapping, widths, truncation, wrapping and advantage summaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/glyph_runs.h"
#include "sheet/pdf_canvas.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_helpers.h"
#include "sheet/sheet_sections.h"
#include "sheet_fixture.h"

namespace rolk::sheet {
namespace {

TEST(GlyphRuns, WinAnsiAndTheSymbolsItLacks) {
  // Each character becomes a single WinAnsi byte: e acute is E9, the em dash 97, the euro sign 80
  // and the oe ligature 9C. The literals are split so the digit 5 is not read as part of an
  // escape.
  EXPECT_EQ(to_cp1252("Caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC"
                      "5 \xC5\x93"),
            "Caf\xE9 \x97 \x80"
            "5 \x9C");
  EXPECT_EQ(to_cp1252("\xCE\xA8x\xF0\x9F\x9B\xA1"), "?x?");  // Greek and an emoji: one "?" each
  EXPECT_EQ(to_cp1252("a\tb\nc"), "a b c");                  // control characters keep their space
  EXPECT_EQ(to_cp1252("bad \xFF byte"), "bad ? byte");
  // The gear forms a run of its own whose code is a zero byte. It is built with a count because
  // the literal "\0" would make an empty string.
  EXPECT_EQ(glyph_runs("\xE2\x9A\x99  Wolf"),
            (std::vector<GlyphRun>{{Face::Gear, std::string(1, '\0'), {}}, {Face::Text, "  Wolf", {}}}));
  EXPECT_EQ(
      glyph_runs("\xCE\xA8x\xF0\x9F\x9B\xA1"),  // characters WinAnsi lacks go to the fallback fonts
      (std::vector<GlyphRun>{
          {Face::Fallback, "", U"\u03A8"}, {Face::Text, "x", {}}, {Face::Fallback, "", U"\U0001F6E1"}}));
  // The two neighbouring dingbats share one run, coded "3" and "7"; a run ends only where the face
  // changes.
  EXPECT_EQ(glyph_runs("ok \xE2\x9C\x93\xE2\x9C\x97"),
            (std::vector<GlyphRun>{{Face::Text, "ok ", {}}, {Face::Dingbat, "37", {}}}));
  EXPECT_TRUE(glyph_runs("").empty());
}

// Measuring needs just a canvas, so each test gets a fresh one and no PDF is written.
class SheetTextTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_sheet_config(); }
  PdfCanvas canvas;
};

TEST_F(SheetTextTest, WidthsAreTheStandardHelveticaMetrics) {
  // Widths are thousandths of the font size. In Helvetica 722 + 556 + 222 + 222 + 556 = 2278
  // units, which is 22.78 points at size 10; the bold letters add up to 2445.
  EXPECT_NEAR(canvas.text_width("Hello", Font::Helvetica, 10), 22.78, 1e-9);
  EXPECT_NEAR(canvas.text_width("Hello", Font::HelveticaBold, 10), 24.45, 1e-9);
  EXPECT_NEAR(canvas.text_width("Hello", Font::HelveticaOblique, 10), 22.78, 1e-9);
  EXPECT_NEAR(canvas.text_width("\xC3\xA9", Font::Helvetica, 10), 5.56, 1e-9);  // é is one glyph
  // ZapfDingbats a20 (755 units), not the Helvetica "3" it is coded as
  EXPECT_NEAR(canvas.text_width("\xE2\x9C\x93", Font::Helvetica, 10), 7.55, 1e-9);
  // At size 10 a width in thousandths is divided by 100, hence the divisor.
  EXPECT_NEAR(canvas.text_width("\xE2\x9A\x99", Font::Helvetica, 10), GEAR_UNITS / 100.0, 1e-9);
}

TEST_F(SheetTextTest, TruncationRemovesWholeCharactersUntilTheTextFits) {
  struct Row {
    const char* name;
    const char* text;
    Font font;
    double size, max_w;
    const char* expected;
  };
  // Widths at size 10 decide these rows. "Hello" is 22.78, so it fits a limit of that same value
  // but loses a letter at 22.77. "Café" is 21.12, just over 21.11, and the accented letter must go
  // with both its bytes. The check mark row is 13.34 + 7.55 = 20.89, just over 20.88; measured as
  // the Helvetica "3" it would be 18.90 and wrongly fit.
  const Row rows[] = {
      {"fits exactly", "Hello", Font::Helvetica, 10, 22.78, "Hello"},
      {"a hair too narrow", "Hello", Font::Helvetica, 10, 22.77, "Hell"},
      {"bold is wider", "Hello", Font::HelveticaBold, 10, 18.33, "Hel"},  // "Hell" is 18.34 in bold
      {"nothing fits", "Hello", Font::Helvetica, 10, 0, ""},
      {"empty text", "", Font::Helvetica, 10, 5, ""},
      {"a multi-byte character goes whole", "Caf\xC3\xA9", Font::Helvetica, 10, 21.11, "Caf"},
      {"the check mark is measured as drawn", "ok \xE2\x9C\x93", Font::Helvetica, 10, 20.88, "ok "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(truncated(canvas, row.text, row.font, row.size, row.max_w), row.expected);
  }
}

TEST_F(SheetTextTest, ForeignTextIsMeasuredPerRunAndCutLikeLatin) {
  const std::string first = "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9";  // Дмитрий
  const std::string last = "\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2";           // Волков
  // Cyrillic in the fallback font, the blank between in Helvetica.
  EXPECT_NEAR(
      canvas.text_width(first + " " + last, Font::Helvetica, 10),
      canvas.text_width(first, Font::Helvetica, 10) + 2.78 + canvas.text_width(last, Font::Helvetica, 10),
      1e-9);
  // Weight must carry over to the fallback font as well, so the bold form of the same Cyrillic
  // word is wider.
  EXPECT_GT(canvas.text_width(first, Font::HelveticaBold, 10), canvas.text_width(first, Font::Helvetica, 10));

  const double max_w = 60;
  // The same limit is applied to a Latin and a Cyrillic name, as both have to obey the same rule.
  for (const std::string& name :
       {std::string("Sworn Enemy of the Pale Court"), first + " " + last + " " + first}) {
    SCOPED_TRACE(name);
    const std::string cut = truncated(canvas, name, Font::Helvetica, 7.5, max_w);
    // A cut must have happened and something must be left: the remainder is decoded below, and its
    // first character has to exist.
    ASSERT_FALSE(cut.empty());
    ASSERT_LT(cut.size(), name.size());
    EXPECT_EQ(name.substr(0, cut.size()), cut);
    EXPECT_LE(canvas.text_width(cut, Font::Helvetica, 7.5), max_w);
    // Adding back the next whole character, one byte in Latin and two in Cyrillic, must exceed the
    // limit. Together with the checks above, this proves the cut is the longest beginning that
    // fits.
    const std::size_t next = decode_utf8(name.substr(cut.size())).front().size;
    EXPECT_GT(canvas.text_width(name.substr(0, cut.size() + next), Font::Helvetica, 7.5), max_w);
  }
}

TEST_F(SheetTextTest, BoxedTextWrapsGreedilyAndKeepsParagraphs) {
  // Room for "alpha beta" and not a character more (the box keeps 2 pt each side).
  const double w = canvas.text_width("alpha beta", Font::Helvetica, 7.5) + 4;
  struct Row {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
  };
  // Tabs and no-break spaces count as white space along with blanks. A paragraph without words
  // still takes one empty line, which is why the last row expects one line and not none.
  const Row rows[] = {
      {"greedy fill", "alpha beta gamma", {"alpha beta", "gamma"}},
      {"white space runs collapse", "  alpha \t beta\xC2\xA0\xC2\xA0gamma  ", {"alpha beta", "gamma"}},
      {"paragraphs and a blank line kept", "alpha\n\nbeta", {"alpha", "", "beta"}},
      {"carriage returns dropped", "alpha\r\nbeta\r", {"alpha", "beta"}},
      {"a trailing line feed adds an empty line", "alpha\n", {"alpha", ""}},
      // ... cut where it stops fitting; its last part goes on filling the line.
      {"a word wider than the box is cut", "a extraordinarily b", {"a", "extraordin", "arily b"}},
      {"white space only", " \t ", {""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(wrap_lines(canvas, row.text, w, Font::Helvetica, 7.5), row.lines);
  }
}

TEST_F(SheetTextTest, WrappingStopsWhenTheBoxIsFull) {
  const double w = canvas.text_width("alpha beta", Font::Helvetica, 7.5) + 4;
  // Without the limit there would be four lines: twice "alpha beta", the blank one and "epsilon".
  // The next check shows that blank lines count towards the limit too.
  EXPECT_EQ(wrap_lines(canvas, "alpha beta alpha beta\n\nepsilon", w, Font::Helvetica, 7.5, 2),
            (std::vector<std::string>{"alpha beta", "alpha beta"}));
  EXPECT_EQ(wrap_lines(canvas, "alpha\n\n\nbeta", w, Font::Helvetica, 7.5, 2),
            (std::vector<std::string>{"alpha", ""}));
  // Eight megabytes in one paragraph: only the first lines are measured.
  std::string tale;
  while (tale.size() < (8u << 20)) tale += "alpha beta ";
  EXPECT_EQ(wrap_lines(canvas, tale, w, Font::Helvetica, 7.5, 3),
            (std::vector<std::string>{"alpha beta", "alpha beta", "alpha beta"}));
}

// The first line 4 mm under the top, one every 3.5 mm, the last one's descenders inside the box
// (a fourth line in the 14 mm details box would sit on its bottom edge).
TEST_F(SheetTextTest, BoxesHoldWholeLinesOfThreeAndAHalfMillimetres) {
  EXPECT_EQ(boxed_line_limit(DET_H), 3u);
  EXPECT_EQ(boxed_line_limit(EQUIP_H), 6u);
  EXPECT_EQ(boxed_line_limit(MECHA_DET_H), 3u);
  // The first line sits 4 mm down, so a box of 3.4 mm holds none. At 7 mm the second line, due at
  // 7.5 mm, no longer fits.
  EXPECT_EQ(boxed_line_limit(mm(3.4)), 0u);
  EXPECT_EQ(boxed_line_limit(mm(7)), 1u);
  // boxed_height and boxed_line_limit must undo each other: a box sized for a number of lines
  // holds exactly that number, with no line lost to rounding.
  for (std::size_t lines = 1; lines < 60; ++lines) {
    EXPECT_EQ(boxed_line_limit(boxed_height(lines)), lines);
  }
}

TEST_F(SheetTextTest, AdvantageSummaries) {
  struct Row {
    const char* name;
    KeyLevels entries;
    const char* expected;
  };
  // The level is written only when the sum differs from one: 1 + 2 gives "x3" and 0 gives "x0",
  // while a lone 1 or a missing level shows the bare name. Repeats are joined at the place of the
  // first one, and an empty list prints a dash.
  const Row rows[] = {
      {"none", {}, "\xE2\x80\x94"},
      {"one level shows the name alone", {{"Accurate", 1}}, "Accurate"},
      {"a missing level counts as one", {{"Accurate", std::nullopt}}, "Accurate"},
      {"levels add up per name in first-seen order",
       {{"Devastating", 1}, {"Accurate", std::nullopt}, {"Devastating", 2}},
       "Devastating x3, Accurate"},
      {"display names are used", {{"Heavy", 2}}, "Heavy-Calibre x2"},
      {"level 0 is shown as it adds up", {{"Slow", 0}}, "Slow x0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(adv_str(row.entries), row.expected);
  }
}

}  // namespace
}  // namespace rolk::sheet
