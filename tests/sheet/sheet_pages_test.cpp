// Crowded sheets stay on their pages: blocks that reach the page-number line continue on the
// next page, and the footers count every page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "sheet/export_pdf.h"
#include "sheet/sheet_geometry.h"
#include "sheet_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Pages count from 1, and y grows downwards, so y_max is the lower edge of a word.
struct Word {
  int page = 0;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // from the page's top-left corner, in points
  std::string text;
};

// The blank in front keeps the name from matching the tail of a longer attribute. The 3 skips that
// blank, the equals sign and the quote: for xMin the number starts 7 characters after the match,
// and stod stops at the closing quote. A missing xMin or yMin yields a value far below zero, which
// fails the bounds check of the test.
double attribute(const std::string& tag, const char* name) {
  const auto at = tag.find(std::string(" ") + name + "=\"");
  return at == std::string::npos ? -1e9 : std::stod(tag.substr(at + std::string(name).size() + 3));
}

// Every word of the PDF with its box, as pdftotext -bbox reports it.
std::vector<Word> words_of(const fs::path& pdf) {
  const std::string html = test::run_command("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<Word> words;
  int page = 0;
  // Page and word tags are met in document order, so the running counter is the page of each word
  // found. The blank in "<page " and "<word " keeps other tags out, closing ones included.
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 6, "<page ") == 0) {
      ++page;
    } else if (html.compare(at, 6, "<word ") == 0) {
      const std::size_t close = html.find('>', at);
      const std::string tag = html.substr(at, close - at);
      const std::size_t end = html.find("</word>", close);
      words.push_back({page, attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"),
                       attribute(tag, "yMax"), html.substr(close + 1, end - close - 1)});
    }
  }
  return words;
}

// Names are numbered from 1, so finding the last one, such as "Attr 36", shows that the list was
// printed to its end. The configuration must be installed before the call.
std::shared_ptr<CharacterState> with_rows(std::size_t attributes, std::size_t defects, std::size_t weapons) {
  auto cs = CharacterState::create(config(), {});
  for (std::size_t i = 0; i < attributes; ++i)
    cs->attributes.push_back(std::make_shared<LevelledEntry>("Attr " + std::to_string(i + 1), 1, "1"));
  for (std::size_t i = 0; i < defects; ++i)
    cs->defects.push_back(std::make_shared<LevelledEntry>("Def " + std::to_string(i + 1), 1, "1"));
  for (std::size_t i = 0; i < weapons; ++i)
    cs->weapons.push_back(std::make_shared<WeaponRecord>("Weapon " + std::to_string(i + 1)));
  return cs;
}

// Numbering restarts for each mecha, so "Part 1" appears once per mecha on a sheet with several.
void add_mecha(CharacterState& cs, std::size_t attributes, std::size_t weapons) {
  auto mecha = cs.new_mecha();
  for (std::size_t i = 0; i < attributes; ++i)
    mecha->attributes.push_back(std::make_shared<LevelledEntry>("Part " + std::to_string(i + 1), 1, "1"));
  for (std::size_t i = 0; i < weapons; ++i)
    mecha->weapons.push_back(std::make_shared<WeaponRecord>("Gun " + std::to_string(i + 1)));
  cs.mechas.push_back(std::move(mecha));
}

TEST(SheetPages, NothingRunsOffThePageOrIntoTheBottomMargin) {
  test::install_sheet_config();
  struct Row {
    const char* name;
    // A function rather than a finished character, so each one is built when its row runs.
    std::function<std::shared_ptr<CharacterState>()> make;
    int pages;                       // 0: not fixed here
    std::vector<std::string> shown;  // words that must be on the sheet
  };
  const Row rows[] = {
      {"the empty character", [] { return with_rows(0, 0, 0); }, 1, {}},
      {"a full page 1", [] { return with_rows(36, 36, 0); }, 2, {"Attr 36", "Def 36"}},
      {"37 attributes and 2 defects", [] { return with_rows(37, 2, 0); }, 2, {"Attr 37"}},
      {"25 weapons", [] { return with_rows(3, 2, 25); }, 0, {"Weapon 1", "Weapon 25"}},
      {"100 weapons", [] { return with_rows(0, 0, 100); }, 0, {"Weapon 100"}},
      {"2000 attributes", [] { return with_rows(2000, 10, 0); }, 0, {"Attr 1999", "Attr 2000"}},
      {"three mecha of 8 rows and 4 weapons, two to a page",
       [] {
         auto cs = with_rows(0, 0, 0);
         // Page 1 belongs to the character. Two of the mecha share page 2 and the third goes on
         // page 3, which gives the three pages expected.
         for (int i = 0; i < 3; ++i) add_mecha(*cs, 8, 4);
         return cs;
       },
       3,
       {}},
      {"a 60-row mecha",
       [] {
         auto cs = with_rows(0, 0, 0);
         add_mecha(*cs, 60, 3);
         return cs;
       },
       0,
       {"Part 60", "Gun 3"}},
  };
  const test::TempDir tmp;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path pdf = tmp.path() / "sheet.pdf";
    // The character lives until the end of this statement, long enough for render_sheet to use it.
    // The file is rewritten for each row.
    write_file_atomic(pdf, render_sheet(*row.make()));
    const std::vector<Word> words = words_of(pdf);
    // This stops the test on an empty list, since the next line takes its last word.
    ASSERT_FALSE(words.empty());
    // Words come in page order and each page carries a footer, so the page of the last word is the
    // number of pages.
    const int pages = words.back().page;
    if (row.pages != 0) {
      EXPECT_EQ(pages, row.pages);
    }

    // The footer of every page counts every page; nothing else comes near it.
    std::vector<std::string> footers(static_cast<std::size_t>(pages) + 1);
    std::string all;
    for (const Word& w : words) {
      all += w.text + " ";
      EXPECT_GE(w.x_min, 0) << w.text << " on page " << w.page;
      EXPECT_LE(w.x_max, sheet::PW) << w.text << " on page " << w.page;
      EXPECT_GE(w.y_min, 0) << w.text << " on page " << w.page;
      EXPECT_LE(w.y_max, sheet::PH) << w.text << " on page " << w.page;
      // A word counts as footer when its lower edge reaches into the bottom margin. Body text that
      // strays there is joined to the footer and breaks the exact comparison below, so one check
      // covers both a wrong count and an overflow.
      if (w.y_max > sheet::PH - sheet::M) footers[static_cast<std::size_t>(w.page)] += w.text + " ";
    }
    for (int p = 1; p <= pages; ++p) {
      EXPECT_EQ(footers[static_cast<std::size_t>(p)],
                "Page " + std::to_string(p) + " / " + std::to_string(pages) + " ")
          << "page " << p;
    }
    for (const std::string& shown : row.shown) {
      // The added blank ends the name, so "Weapon 1" is not found in "Weapon 10". Words were
      // joined with blanks, which lets a name of two words match.
      EXPECT_NE(all.find(shown + " "), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace rolk
