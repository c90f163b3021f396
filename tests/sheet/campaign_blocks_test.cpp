/*
 * Draws character sheets to PDF and judges them from outside, by what pdftotext and pdfimages
 * report of the finished file, so a change in layout shows up as a moved word or a missing image.
 * The tests cover the portrait box, the refusal of bad portrait bytes and the advancement log. The
 * fixture installs the sheet config before a test builds a character from config(), and lends a
 * temporary folder for the output. Only the refusal test skips the PDF and calls decode_portrait
 * directly.
 */
#include "sheet/campaign_blocks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/files.h"
#include "jpeg_bomb.h"
#include "model/advancement.h"
#include "sheet/export_pdf.h"
#include "sheet/portrait_image.h"
#include "sheet/sheet_error.h"
#include "sheet_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;
using namespace sheet;

std::string fixture(const std::string& name) { return read_file(fs::path(ROLK_FIXTURES_DIR) / name); }

// The words of page 1 with their boxes, from pdftotext -bbox (points, origin at the top left).
struct Word {
  double x0, y0, x1, y1;
  std::string text;
};
// The tool's error output is thrown away, so a failed run ends as an empty list; callers must
// check the count before they trust a loop over the words.
std::vector<Word> page1_words(const fs::path& pdf) {
  std::istringstream html(
      test::run_command("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' - 2>/dev/null"));
  std::vector<Word> words;
  for (std::string line; std::getline(html, line);) {
    Word w{};
    const auto open = line.find("<word ");
    if (open == std::string::npos) {
      continue;
    }
    // Fewer than four numbers read means the box is incomplete, and the line is dropped rather
    // than kept with zeros.
    if (std::sscanf(line.c_str() + open, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.x0,
                    &w.y0, &w.x1, &w.y1) != 4) {
      continue;
    }
    // The text lies between the '>' that ends the opening tag and "</word>": in <word
    // ...>Bow</word> start is at B and the length is 3.
    const auto start = line.find('>', open) + 1;
    w.text = line.substr(start, line.find("</word>") - start);
    words.push_back(w);
  }
  return words;
}

class CampaignBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_sheet_config(); }
  test::TempDir tmp;
};

TEST_F(CampaignBlocksTest, PortraitIsStoredAtItsSizeAndNothingOverlapsIt) {
  for (const char* name : {"portrait_300x200.png", "portrait_300x200.jpg"}) {
    SCOPED_TRACE(name);
    auto cs = test::rich_character();
    cs->portrait->set(fixture(name));
    const fs::path out = tmp.path() / "portrait.pdf";
    export_pdf(*cs, out);

    const std::string images = test::run_command("pdfimages -list '" + out.string() + "' 2>/dev/null");
    EXPECT_NE(images.find(" 300   200 "), std::string::npos) << images;

    // The box in pdftotext's coordinates.
    const double left = PORTRAIT_BOX_X, right = PORTRAIT_BOX_X + PORTRAIT_BOX_W;
    // PDF heights count from the foot of the page and pdftotext's from its head, hence the
    // subtraction from PH. The width serves as the height too, because the box is square.
    const double top = PH - CONTENT_TOP, bottom = top + PORTRAIT_BOX_W;
    const std::vector<Word> words = page1_words(out);
    ASSERT_GT(words.size(), 20u);
    bool beside = false;
    for (const Word& w : words) {
      // Two boxes overlap only if they do so on both axes. The comparisons are strict, so a word
      // that just touches the edge passes.
      EXPECT_FALSE(w.x1 > left && w.x0 < right && w.y1 > top && w.y0 < bottom)
          << "'" << w.text << "' at " << w.x0 << "," << w.y0;
      beside = beside || (w.y0 > top && w.y1 < bottom);
    }
    EXPECT_TRUE(beside) << "the details and stats run beside the box";
  }
}

TEST_F(CampaignBlocksTest, ImagesThatCannotBeDrawnAreRefusedWithTheirCause) {
  std::string huge_header = fixture("portrait_300x200.png");
  // A PNG keeps its width in bytes 16 to 19, highest first. Changing byte 18 turns 300 (0x012C)
  // into 0x7F2C, which is 32556 and above the 4096 allowed. The header's checksum is stale as
  // well, yet the row expects the size to be named.
  huge_header[18] = '\x7f';  // a width of millions of pixels, the rest of the file unchanged
  const std::string png = fixture("portrait_300x200.png");
  const std::string jpg = fixture("portrait_300x200.jpg");
  struct Row {
    const char* name;
    std::string bytes;
    const char* cause;
  };
  const Row rows[] = {
      {"truncated PNG", png.substr(0, png.size() / 2), "portrait': read beyond end of data"},
      {"PNG of huge size", huge_header, "pixels; at most 4096 a side"},
      {"JPEG cut after its start", jpg.substr(0, 20), "the JPEG image is damaged"},
      {"text", "just some text", "neither a PNG nor a JPEG"},
      {"JPEG repeating a scan",
       test::with_last_scan_repeated(fixture("portrait_progressive.jpg"), test::BOMB_REPEATS),
       "Cannot draw the portrait: decoding the JPEG image would take too long (19224 scans over 1200 x 800 "
       "pixels)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      decode_portrait(row.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const SheetError& e) {
      EXPECT_NE(std::string(e.what()).find(row.cause), std::string::npos) << e.what();
    }
  }
}

TEST_F(CampaignBlocksTest, TheSheetShowsWhatWasEarnedAndEveryAward) {
  auto cs = CharacterState::create(config(), {});
  for (int i = 1; i <= 8; ++i) {
    add_award(*cs, {"2026-01-0" + std::to_string(i), std::to_string(i), "1", "Session " + std::to_string(i)});
  }
  const fs::path out = tmp.path() / "awards.pdf";
  export_pdf(*cs, out);
  const std::string text =
      test::run_command("pdftotext -layout -f 1 -l 1 '" + out.string() + "' - 2>/dev/null");
  // The awards carry 1 to 8 CP and 1 SP each: 1 + 2 + ... + 8 = 36 CP, and 8 SP.
  EXPECT_NE(text.find("Earned: 36 CP, 8 SP"), std::string::npos) << text;
  for (const char* s : {"Session 1", "Session 3", "Session 8", "+8 CP", "2026-01-08"}) {
    EXPECT_NE(text.find(s), std::string::npos) << s;
  }
  // A long log goes on under the bar again on the next pages, oldest award first.
  for (int i = 9; i <= 120; ++i) {
    add_award(*cs, {"2026-02-01", "1", "0", "Session " + std::to_string(i)});
  }
  export_pdf(*cs, out);
  const std::string all = test::run_command("pdftotext -layout '" + out.string() + "' - 2>/dev/null");
  std::size_t at = 0;
  for (int i = 1; i <= 120; ++i) {
    // The newline keeps "Session 1" from matching "Session 10", and searching on from the last hit
    // proves the order as well as the presence.
    const std::size_t found = all.find("Session " + std::to_string(i) + "\n", at);
    ASSERT_NE(found, std::string::npos) << "Session " << i;
    at = found;
  }
  EXPECT_NE(all.find("ADVANCEMENT (CONTINUED)"), std::string::npos);
}

}  // namespace
}  // namespace rolk
