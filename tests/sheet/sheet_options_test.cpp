/*
 * Checks the choices offered when a sheet is exported: the paper, the sections to print and the
 * compact single page. The first test works on the parsers alone; the others export a character to
 * a PDF and search what pdfinfo and pdftotext say about it. The fixture installs the configuration
 * before each test, which the characters need in order to be built.
 */
#include "sheet/sheet_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "common/files.h"
#include "model/advancement.h"
#include "model/levelled_entry.h"
#include "sheet/export_pdf.h"
#include "sheet_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

class SheetOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_sheet_config(); }
  // The sheet of `cs` with `options`, and pdfinfo's and pdftotext's view of it.
  struct Sheet {
    std::string info;
    std::string text;
  };
  // Each call overwrites the same file. Both tools have finished before the function returns and
  // the result holds plain text, so an earlier Sheet stays valid after a later export.
  Sheet sheet(const CharacterState& cs, const SheetOptions& options) const {
    const fs::path out = tmp.path() / "sheet.pdf";
    export_pdf(cs, out, options);
    return {test::run_command("pdfinfo '" + out.string() + "' 2>/dev/null"),
            test::run_command("pdftotext -layout '" + out.string() + "' - 2>/dev/null")};
  }
  test::TempDir tmp;
};

TEST_F(SheetOptionsTest, NamesOfPapersAndSections) {
  EXPECT_EQ(paper_named("A4"), Paper::A4);
  EXPECT_EQ(paper_named("letter"), Paper::Letter);
  EXPECT_EQ(paper_named("legal"), std::nullopt);
  struct Row {
    const char* list;
    SheetSections sections;
  };
  // The flags stand for portrait, advancement, mecha and notes, in that order, and a default
  // SheetSections has all four on. The last row shows that blanks, letter case and order in the
  // list do not matter.
  const Row rows[] = {
      {"portrait,advancement,mecha,notes", {}},
      {"none", {false, false, false, false}},
      {"notes", {false, false, false, true}},
      {" Mecha , portrait", {true, false, true, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list);
    const auto parsed = parse_sections(row.list);
    ASSERT_TRUE(std::holds_alternative<SheetSections>(parsed));
    EXPECT_EQ(std::get<SheetSections>(parsed), row.sections);
    // The text form must parse back to the same flags. This includes the row with nothing chosen,
    // whose text can't be empty because an empty list is refused below.
    EXPECT_EQ(std::get<SheetSections>(parse_sections(sections_text(row.sections))), row.sections);
  }
  // The string alternative of the result marks a refusal: for an empty list, an empty item between
  // two commas, and an unknown name.
  for (const char* bad : {"", "notes,,mecha", "skills"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_sections(bad))) << bad;
  }
}

TEST_F(SheetOptionsTest, LetterPaperCarriesTheSameSheet) {
  const auto cs = test::rich_character();
  const Sheet a4 = sheet(*cs, {});
  const Sheet letter = sheet(*cs, {Paper::Letter, false, {}});
  // A4 is 210 x 297 mm, which is 595.276 x 841.89 points; Letter is 8.5 x 11 inches at 72 points
  // each, so 612 x 792.
  EXPECT_NE(a4.info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << a4.info;
  EXPECT_NE(letter.info.find("612 x 792 pts (letter)"), std::string::npos) << letter.info;
  for (const char* shown : {"CHARACTER DETAILS", "ATTRIBUTES", "WEAPONS", "Bastion", "Marsh Skiff"}) {
    EXPECT_NE(letter.text.find(shown), std::string::npos) << shown;
  }
}

TEST_F(SheetOptionsTest, SectionsLeftOutAreNotPrinted) {
  auto cs = test::rich_character();
  // The award gives the advancement section something to print, so its heading can be looked for.
  add_award(*cs, {"2026-01-01", "3", "1", "Session one"});
  struct Row {
    const char* list;
    const char* gone;
  };
  const Row rows[] = {
      {"portrait,mecha,notes", "ADVANCEMENT"},
      {"portrait,advancement,notes", "Bastion"},
      {"portrait,advancement,mecha", "EQUIPMENT & ADVENTURING NOTES"},
  };
  const Sheet all = sheet(*cs, {});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list);
    // The heading must be on the full sheet first, or a misspelt one would pass the absence check
    // below without proving anything.
    EXPECT_NE(all.text.find(row.gone), std::string::npos);
    SheetOptions options;
    options.sections = std::get<SheetSections>(parse_sections(row.list));
    EXPECT_EQ(sheet(*cs, options).text.find(row.gone), std::string::npos);
  }
}

TEST_F(SheetOptionsTest, TheCompactSheetIsOnePage) {
  auto cs = test::rich_character();
  for (int i = 0; i < 30; ++i) {
    cs->attributes.push_back(std::make_shared<LevelledEntry>("Extra " + std::to_string(i), 1, "1"));
  }
  const Sheet compact = sheet(*cs, {Paper::A4, true, {}});
  // The line feed belongs to the search text: it ends the number, so a count such as 12 doesn't
  // match.
  EXPECT_NE(compact.info.find("Pages:           1\n"), std::string::npos) << compact.info;
  for (const char* shown : {"BODY", "HP", "ATTRIBUTES", "DEFECTS", "WEAPONS", "Gatewarden", "Page 1 / 1"}) {
    EXPECT_NE(compact.text.find(shown), std::string::npos) << shown;
  }
  // 70 attributes do not all fit: the list says how many are left out.
  EXPECT_NE(compact.text.find("\xE2\x80\xA6 "), std::string::npos) << compact.text;
  EXPECT_NE(compact.text.find(" more"), std::string::npos) << compact.text;
  // The sections are left at their default, all on, yet the compact sheet has neither mecha nor
  // equipment notes.
  EXPECT_EQ(compact.text.find("Bastion"), std::string::npos);
  EXPECT_EQ(compact.text.find("EQUIPMENT"), std::string::npos);
}

TEST_F(SheetOptionsTest, TheCompactSheetLeavesAnUntrackedPoolToWriteIn) {
  auto cs = test::rich_character();
  cs->hp_mod->set("5000000000");  // beyond what play tracks
  const Sheet compact = sheet(*cs, {Paper::A4, true, {}});
  // Only the leading digits are searched for, so whatever the stats and attributes add to the
  // modifier does not matter.
  EXPECT_NE(compact.text.find("HP ____ / 5000000"), std::string::npos) << compact.text;
  EXPECT_EQ(compact.text.find("HP 0 / 0"), std::string::npos) << compact.text;
}

}  // namespace
}  // namespace rolk
