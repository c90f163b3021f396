/*
 * Checks how a pool of points is laid out for play, as tick boxes or as a write-in line when the
 * maximum is too large. Each test changes a character's pool, takes a fresh report and looks at
 * what pool_boxes returns for it. It then exports the sheet and inspects the real page with
 * command line tools: pdftoppm for pixels, pdftotext for words and their positions. The sheet
 * configuration must be installed before the character is created from it.
 */
#include "sheet/play_blocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/files.h"
#include "model/play.h"
#include "sheet/export_pdf.h"
#include "sheet_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;
using namespace sheet;

// A page rendered at 144 dpi: two pixels a point, the origin at the top left.
struct Raster {
  int w = 0, h = 0;
  // Three bytes a pixel, row after row from the top. The pixel tests below index it without a
  // range check, so x and y must lie within w and h.
  std::string rgb;
  bool ticked(int x, int y) const {  // the tick's dark red
    const auto* p =
        reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (static_cast<std::size_t>(y) * w + x);
    return p[0] > 0x60 && p[0] < 0xC0 && p[1] < 0x60 && p[2] < 0x60;
  }
  // Near-white counts as blank, so faint edge smoothing is not ink. A tick's red is ink too, as
  // its green and blue are far below the limit.
  bool inked(int x, int y) const {
    const auto* p =
        reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (static_cast<std::size_t>(y) * w + x);
    return p[0] < 0xE8 || p[1] < 0xE8 || p[2] < 0xE8;
  }
};

Raster page1(const fs::path& pdf, const fs::path& dir) {
  const fs::path stem = dir / "page";
  test::run_command("pdftoppm -r 144 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + stem.string() + "'");
  const std::string ppm = read_file(stem.string() + ".ppm");
  Raster r;
  int max = 0;
  int used = 0;
  // %n stores how many characters were read but does not count as a conversion, so a good header
  // returns 3. On failure `rgb` stays empty.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &r.w, &r.h, &max, &used) != 3) {
    return r;
  }
  // Exactly one whitespace byte separates the header from the pixels, hence the + 1.
  r.rgb = ppm.substr(static_cast<std::size_t>(used) + 1);
  return r;
}

class PlayBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::install_sheet_config();
    cs = CharacterState::create(config(), {});
    cs->body->set("4");
    cs->soul->set("4");  // HP 40
  }
  std::shared_ptr<CharacterState> cs;
  test::TempDir tmp;
};

TEST_F(PlayBlocksTest, FortyHitPointsGetFortyBoxesInFivesTheDamageTicked) {
  ASSERT_TRUE(
      apply_to_pool(*cs, cs->current_hp, character_report(*cs).hp_now, *parse_pool_entry("-7"), "HP"));
  // Taken again after the entry is applied, so it holds the damage: 33 of 40 left, with boxes 0 to
  // 6 ticked.
  const PoolLine hp = character_report(*cs).hp_now;
  const std::vector<TickBox> boxes = pool_boxes(hp, M + POOL_LABEL_W, 500, FULL_W - POOL_LABEL_W);
  ASSERT_EQ(boxes.size(), 40u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].ticked, i < 7) << i;
    EXPECT_GE(boxes[i].x, M);
    EXPECT_LE(boxes[i].x + BOX, PW - M);
  }
  EXPECT_DOUBLE_EQ(boxes[0].y, boxes[39].y) << "one row";
  EXPECT_GT(boxes[5].x - boxes[4].x, boxes[1].x - boxes[0].x) << "a wider gap after five";

  // On the drawn page: along the middle of the HP row, 40 boxes of two edges each, 7 of them
  // crossed, and nothing else.
  const fs::path pdf = tmp.path() / "hp40.pdf";
  export_pdf(*cs, pdf);
  const Raster page = page1(pdf, tmp.path());
  ASSERT_GT(page.w, 0);
  // Two pixels a point, so this is the column through the first box's centre. Only x carries over
  // from `boxes`; the 500 given as height above is this test's own, so the row is found by looking
  // for the tick.
  const int first_x = static_cast<int>((boxes[0].x + BOX / 2) * 2);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < page.h; ++y) {
    if (page.ticked(first_x, y)) {
      top = top < 0 ? y : top;
      bottom = y;
    }
  }
  ASSERT_GE(top, 0) << "no tick in the first box";
  // Halfway down, the strokes of a cross meet, so each tick gives one run of red; higher or lower
  // it could give two.
  const int mid = (top + bottom) / 2;
  int ticks = 0;
  int runs = 0;
  bool in_tick = false;
  bool in_ink = false;
  // Starts two pixels left of the first box, so that its left edge is met as a change from blank
  // to ink.
  for (int x = static_cast<int>((M + POOL_LABEL_W) * 2) - 2; x < static_cast<int>((PW - M) * 2); ++x) {
    const bool tick = page.ticked(x, mid);
    const bool ink = page.inked(x, mid);
    ticks += tick && !in_tick ? 1 : 0;
    runs += ink && !in_ink ? 1 : 0;
    in_tick = tick;
    in_ink = ink;
  }
  EXPECT_EQ(ticks, 7);
  // Each box gives two runs, its left and right edges, and each tick one more between them: 80 + 7
  // = 87.
  EXPECT_EQ(runs, 40 * 2 + 7);
}

TEST_F(PlayBlocksTest, AMaximumTooLargeForBoxesGetsAWriteInLineWithinTheMargins) {
  cs->hp_mod->set("360");  // HP 400
  auto mecha = cs->new_mecha();
  mecha->current_hp->set("-3");
  cs->mechas.push_back(mecha);
  ASSERT_TRUE(
      apply_to_pool(*cs, cs->current_hp, character_report(*cs).hp_now, *parse_pool_entry("-12"), "HP"));
  const CharacterReport report = character_report(*cs);
  // An empty result means the pool gets no boxes. The EP pool, given the same width, still gets
  // its 25.
  EXPECT_TRUE(pool_boxes(report.hp_now, M + POOL_LABEL_W, 500, FULL_W - POOL_LABEL_W).empty());
  EXPECT_EQ(pool_boxes(report.ep_now, M + POOL_LABEL_W, 500, FULL_W - POOL_LABEL_W).size(), 25u);

  const fs::path pdf = tmp.path() / "hp400.pdf";
  export_pdf(*cs, pdf);
  const std::string html = test::run_command("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::istringstream lines(html);
  // Each word is followed by a space and the list starts with one, so the searches below, spaced
  // at both ends, match whole words only.
  std::string words = " ";
  for (std::string line; std::getline(lines, line);) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const auto open = line.find("<word ");
    if (open == std::string::npos ||
        std::sscanf(line.c_str() + open, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &x0,
                    &y0, &x1, &y1) != 4) {
      continue;
    }
    const std::string word =
        line.substr(line.find('>', open) + 1, line.find("</word>") - line.find('>', open) - 1);
    words += word + " ";
    // The small allowance absorbs rounding in the printed coordinates, which are in points from
    // the top of the page.
    EXPECT_GE(x0, M - 0.01) << word;
    EXPECT_LE(x1, PW - M + 0.01) << word;
    EXPECT_GE(y0, 0) << word;
    EXPECT_LE(y1, PH) << word;
  }
  // The HP row: what is left and the maximum beside the label, the write-in line with the value
  // on it; the mecha's row on its page.
  for (const char* shown : {" HP 388 /400 Current: ", " 388 / 400 ", " -3 /40 "}) {
    EXPECT_NE(words.find(shown), std::string::npos) << shown << "\nin: " << words;
  }
}

}  // namespace
}  // namespace rolk
