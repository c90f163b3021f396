/*
 * Exports whole character sheets and checks the PDF with poppler's command-line tools: the text
 * page by page, the metadata, the images and the embedded fonts. Helpers run a tool and reduce its
 * report to plain strings, which the tests search for fragments. The folder of the program, where
 * the logo is looked up, and the working folder belong to the whole process, so the fixture and
 * WorkingFolder put them back after use. The last tests turn to the output folder: a good export
 * replaces the old file, a failed one leaves the folder as it was.
 */
#include "sheet/export_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "config/folders.h"
#include "sheet/fallback_fonts.h"
#include "sheet_fixture.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

// Quotes a path for the shell, so that one with blanks stays a single argument. It holds for paths
// that contain no single quote themselves.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The text of one page as pdftotext lays it out, with every run of blanks made one blank and
// every run of empty lines one empty line, so the checks read the way the sheet reads.
std::string page_text(const fs::path& pdf, int page) {
  const std::string raw = test::run_command("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                            std::to_string(page) + " " + quoted(pdf) + " - 2>/dev/null");
  std::string out;
  // A blank is only remembered here and written when the next visible character comes. Blanks at
  // the start or end of a line therefore vanish: "Bow   1  " and a newline become "Bow 1" and a
  // newline.
  bool blank = false;
  for (const char c : raw) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank && c != '\n' && !out.empty() && out.back() != '\n') {
      out += ' ';
    }
    blank = false;
    // Two newlines in a row already make one empty line, so a third is dropped. A line of nothing
    // but blanks counts as empty too, since its blanks were never written.
    if (c == '\n' && out.size() >= 2 && out.ends_with("\n\n")) {
      continue;
    }
    out += c;
  }
  return out;
}

// The value of one field of pdfinfo's report, for example "Title".
std::string info_field(const fs::path& pdf, const std::string& field) {
  std::istringstream report(test::run_command("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
  for (std::string line; std::getline(report, line);) {
    // Matching at position 0 with the colon included finds the field's own line, not a value
    // further along that happens to contain the word.
    if (line.rfind(field + ":", 0) != 0) {
      continue;
    }
    // Only the padding before the value is skipped; blanks at its end stay, which the title of a
    // nameless character relies on. A field with no value gives "".
    const auto start = line.find_first_not_of(' ', field.size() + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  // An absent field yields this text instead of "", so a failing check tells it from a field that
  // is there but empty.
  return "(no " + field + ")";
}

// The order of a directory_iterator is unspecified, so a caller that expects more than one name
// has to sort them.
std::vector<std::string> folder_entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  return names;
}

// Runs a test in another working folder, where no logo lies.
class WorkingFolder {
 public:
  // The old folder is saved in the initializer, before the body changes it. If the change throws,
  // nothing was altered and no destructor runs.
  explicit WorkingFolder(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
  // Runs on an exception as well, so a failing export cannot leave later tests in the wrong
  // folder.
  ~WorkingFolder() { fs::current_path(previous_); }
  // A copy would put the folder back a second time, at a moment nobody chose.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

class ExportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::install_sheet_config();
    // Must be read before set_exe_dir replaces it. TearDown restores it even after a failed
    // assertion, so a test may change the folder freely.
    previous_exe_dir_ = exe_dir();
    set_exe_dir(ROLK_BIN_DIR);  // where the build ships the logo
  }
  void TearDown() override { set_exe_dir(previous_exe_dir_); }

  test::TempDir tmp;

 private:
  fs::path previous_exe_dir_;
};

TEST_F(ExportPdfTest, RichCharacterMetadataAndPageTexts) {
  auto cs = test::rich_character();
  const fs::path out = tmp.path() / "rich.pdf";
  export_pdf(*cs, out);
  // Set ROLK_KEEP_SHEET to a path to look at the sheet this test draws.
  if (const char* keep = std::getenv("ROLK_KEEP_SHEET")) {
    fs::copy_file(out, keep, fs::copy_options::overwrite_existing);
  }

  // The document title carries the whole name, shield emoji included, while the name box on page 1
  // cuts it short.
  EXPECT_EQ(info_field(out, "Title"),
            "ROLK 2E \xE2\x80\x94 Ys\xC3\xA9ult Vantrebor-Kallisteridou, Warden of the Seventh Gate "
            "\xF0\x9F\x9B\xA1");
  EXPECT_EQ(info_field(out, "Author"), "ROLK Character Creator");
  EXPECT_EQ(info_field(out, "Pages"), "5");
  EXPECT_EQ(info_field(out, "Page size"), "595.276 x 841.89 pts (A4)");

  // The fragments in not_shown pin the page breaks: a row that slips to the neighbouring page
  // fails there even if its own page still reads well.
  struct Page {
    int number;
    std::vector<std::string> shown;
    std::vector<std::string> not_shown;
  };
  // The fragments are compared with page_text's output, so they hold single blanks, and a newline
  // in one demands a line break at that place. Some literals are split after a hex escape because
  // C++ would read a following digit, or a letter from a to f, as part of the escape.
  const Page pages[] = {
      {1,
       {"Character Name Character Points Skill Points",
        "Ys\xC3\xA9ult Vantrebor-Kallisteridou, Warden of 84.0/150 18/29",  // name cut at its box
        "CHARACTER DETAILS",
        // The details box holds three lines; the rest follows the notes.
        "She distrusts wizards, loves bad poetry and owes the Guild 300 crowns.\n",
        "BODY MIND SOUL HP EP SV ACV DCV", "6 5 7 77 60 15 8 6", "ATTRIBUTES DEFECTS",
        "Name Lv CP Notes Name Lv Refund Notes",
        "Tough as Old Boots 3 4.0 Thick skin and a thicker s Fragile 1 1 Old wound",
        "Sworn Enemy: the Pale Court of 2 4 They want the Gate",
        // Page 1 keeps the rows it was planned with; the notes box that would reach into the
        // bottom margin moves to page 2.
        "Minor Talent 24 1 0.5", "WEAPONS", "Name Lv CP Dmg G/M Desc",
        "Gatewarden's Longsword of the Seventh 3 7.0 19 A heavy blade",
        "Adv: Devastating x2, Accurate Def: Slow", "Throwing Knives 1 0 5 \xE2\x9C\x93 A bandolier of six",
        "Adv: \xE2\x80\x94 Def: \xE2\x80\x94",
        "Crossbow 2 2.0 37\nAdv: Heavy-Calibre Def: Ineffective x2, Slow", "F\xC3\x84HIGKEITEN & STRASSE",
        "Melee Lv2 (6 SP) = 10 ACV \xE2\x80\x94 Longsword and shield, taught by the Gate ca Dodge Lv1 (3 SP) "
        "= 7 DCV",
        "Riding (Horses) Lv3 (5 SP) \xCE\xA8\xCF\x85\xCF\x87\xCE\xAE Lv1 (2 SP)",  // Greek, embedded
        "Cooking Lv2 (2 SP) \xE2\x80\x94 Field rations", "Page 1 / 5"},
       // The notes box would reach into the bottom margin: it goes on page 2.
       {"Allies", "Enemies", "Minor Talent 25", "Warden of the Seventh Gate",
        "EQUIPMENT & ADVENTURING NOTES"}},
      {2,
       {"EQUIPMENT & ADVENTURING NOTES",
        "a lucky copper coin \xE2\x82\xAC"
        "5.",
        "Map of the mines \xE2\x80\x94 incomplete.", "CHARACTER DETAILS (CONTINUED)",
        "Allies: Brother Omund (\xE2\x9C\x93 trusted), the ferrywoman.\nEnemies: the Pale Court",
        "Page 2 / 5"},
       {"Minor Talent"}},
      {3,
       // The shield emoji: no installed font draws it; its replacement mark extracts as the emoji.
       {"Ys\xC3\xA9ult Vantrebor-Kallisteridou, Warden of the Seventh Gate \xF0\x9F\x9B\xA1",
        "ATTRIBUTES (CONTINUED)", "Name Lv CP Notes", "Minor Talent 25 2 1.0", "Minor Talent 40 2 1.0",
        "Page 3 / 5"},
       {"DEFECTS", "Character Points", "Minor Talent 24 "}},
      {4,
       {"Bastion of the Seventh Gate, the Walking Fortress of the Salt Marsh Wardens of V MP: 42.0/60 HP: 50",
        "A walking fortress of grey stone and brass.\nCrew of three.", "MECHA ATTRIBUTES MECHA DEFECTS",
        "Name Lv MP Notes Name Lv Refund Notes", "Armour Plates 1 1.0 Slow Turning 2 2",
        "Mecha System 20 1 1.0", "MECHA WEAPONS", "Name Lv MP Dmg G/M Desc", "Bombard 6 2 4.0 0 Stone shot",
        "Adv: Heavy-Calibre Def: \xE2\x80\x94", "Page 4 / 5"},
       {"Marsh Skiff"}},
      {5,
       {"Marsh Skiff MP: 7.0/0 HP: 40", "Hull Part 10 1 0.5", "Harpoon 1 2.0 0", "Adv: Accurate x2",
        "Page 5 / 5"},
       {"Bastion"}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE("page " + std::to_string(page.number));
    const std::string text = page_text(out, page.number);
    for (const std::string& s : page.shown) {
      EXPECT_NE(text.find(s), std::string::npos) << s << "\nin:\n" << text;
    }
    for (const std::string& s : page.not_shown) {
      EXPECT_EQ(text.find(s), std::string::npos) << s;
    }
  }

  // The logo keeps its transparency: an image with a soft mask.
  const std::string images = test::run_command("pdfimages -list " + quoted(out) + " 2>/dev/null");
  // pdfimages lists a soft mask as a row of its own, of type smask; a logo flattened onto a
  // background would have none.
  EXPECT_NE(images.find(" smask "), std::string::npos) << images;
}

TEST_F(ExportPdfTest, EmptyCharacterIsOnePage) {
  auto cs = CharacterState::create(config(), {});
  // With no name the title simply ends after the dash and its blank, while the name box prints
  // "Unnamed".
  cs->char_name->set("");
  const fs::path out = tmp.path() / "empty.pdf";
  {
    // Without a logo anywhere the sheet is still drawn.
    set_exe_dir(tmp.path());
    // The same logo-free folder now serves as program folder and as working folder. The block ends
    // the second change right after the export; the first lasts until TearDown.
    WorkingFolder here(tmp.path());
    export_pdf(*cs, out);
  }
  EXPECT_EQ(info_field(out, "Title"), "ROLK 2E \xE2\x80\x94 ");
  EXPECT_EQ(info_field(out, "Pages"), "1");
  const std::string text = page_text(out, 1);
  for (const char* s :
       {"Unnamed 6/20 0/20", "ATTRIBUTES DEFECTS\n\nName Lv CP Notes Name Lv Refund Notes\n\nWEAPONS",
        "EQUIPMENT & ADVENTURING NOTES", "Page 1 / 1"}) {
    EXPECT_NE(text.find(s), std::string::npos) << s << "\nin:\n" << text;
  }
  EXPECT_EQ(text.find("F\xC3\x84HIGKEITEN"), std::string::npos);  // no skill bought: no skills bar
  const std::string images = test::run_command("pdfimages -list " + quoted(out) + " 2>/dev/null");
  // The list opens with two lines, the column names and a rule of dashes, so exactly two newlines
  // mean that no image was stored.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << "only the list's heading:\n" << images;
}

// The lines of pdffonts' report naming an embedded font.
std::vector<std::string> embedded_fonts(const fs::path& pdf) {
  std::istringstream report(test::run_command("pdffonts " + quoted(pdf) + " 2>/dev/null"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(report, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) {
      f.push_back(w);
    }
    // Counted from the end, because the font type may be two words. "ABCDEF+DejaVuSans CID
    // TrueType Identity-H yes yes yes 12 0" has 9 fields, and 9 - 5 = 4 is the emb column. The
    // size check comes first, since the subtraction would wrap around on a short line.
    if (f.size() >= 7 && f[f.size() - 5] == "yes") {  // emb sub uni object ID
      lines.push_back(line);
    }
  }
  return lines;
}

TEST_F(ExportPdfTest, NamesInEveryScriptComeBackAsTyped) {
  struct Name {
    const char* script;
    std::string text;
  };
  std::vector<Name> names = {
      {"Polish", "\xC5\x81ucja W\xC4\x85sowska"},
      {"Czech", "Ji\xC5\x99\xC3\xAD Dvo\xC5\x99\xC3\xA1k"},
      {"Turkish",
       "A\xC4\x9Fr\xC4\xB1 \xC5\x9E"
       "ahin"},
      {"Vietnamese", "Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B \xC3\x81nh"},
      {"Greek",
       "\xCE\x91\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB7\xCF\x82 \xCE\xA0\xCE\xB1\xCF\x80\xCF\x80\xCE\xAC\xCF\x82"},
      {"Cyrillic",
       "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 "
       "\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2"},
      {"an emoji no installed font draws: its replacement mark", "Drake \xF0\x9F\x90\x89"},
  };
  // Whether a CJK font is installed depends on the machine, so this name joins only if the
  // fallback fonts have its first character. Without one the other scripts are still checked.
  if (sheet::FallbackFonts::instance().has(sheet::Font::Helvetica, U'\u5C71')) {
    names.push_back({"CJK", "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E"});
  }
  // "Heavy" prints in the oblique advantage line.
  auto cfg = test::sheet_config();
  // The weapon below still stores the key "Heavy"; only the name printed for it changes. The
  // config has to be set before the character is created from config().
  cfg->NAMES.set("Heavy", "\xD0\xA2\xD1\x8F\xD0\xB6\xD1\x91\xD0\xBB\xD1\x8B\xD0\xB9");
  set_config(cfg);
  auto cs = CharacterState::create(config(), {});
  cs->char_name->set("Kaede \xC5\x8Ctsuki");
  for (const Name& n : names) {
    // The level 1 is the column after the name, so the check further down looks for the name
    // followed by " 1 ". That proves the name is complete and was not cut at its column.
    cs->attributes.push_back(std::make_shared<LevelledEntry>(n.text, 1, "1", "", "0"));
  }
  const std::string long_name =  // cut at its column like "Sworn Enemy: the Pale Court of"
      "\xD0\x97\xD0\xB0\xD0\xBA\xD0\xBB\xD1\x8F\xD1\x82\xD1\x8B\xD0\xB9 \xD0\xB2\xD1\x80\xD0\xB0\xD0\xB3 "
      "\xD0\x91\xD0\xBB\xD0\xB5\xD0\xB4\xD0\xBD\xD0\xBE\xD0\xB3\xD0\xBE "
      "\xD0\x94\xD0\xB2\xD0\xBE\xD1\x80\xD0\xB0";
  cs->defects.push_back(std::make_shared<LevelledEntry>(long_name, 1, "1", "", "0"));
  auto bow = std::make_shared<WeaponRecord>("Bow", "1", "0", false, "");
  bow->advantages = {{"Heavy", 1}};
  cs->weapons.push_back(bow);
  const fs::path out = tmp.path() / "names.pdf";
  export_pdf(*cs, out);
  if (const char* keep = std::getenv("ROLK_KEEP_NAMES_SHEET")) {
    // An older copy is overwritten. A path that cannot be written throws and fails the test.
    fs::copy_file(out, keep, fs::copy_options::overwrite_existing);
  }

  const std::string text = page_text(out, 1);
  EXPECT_NE(text.find("Kaede \xC5\x8Ctsuki 17/20"), std::string::npos) << text;
  for (const Name& n : names) {
    SCOPED_TRACE(n.script);
    EXPECT_NE(text.find(n.text + " 1 "), std::string::npos) << text;
  }
  EXPECT_NE(text.find("Adv: \xD0\xA2\xD1\x8F\xD0\xB6\xD1\x91\xD0\xBB\xD1\x8B\xD0\xB9"), std::string::npos);
  const std::string shown_cut = long_name.substr(0, 24);  // "Заклятый враг"
  EXPECT_NE(text.find(shown_cut), std::string::npos) << text;
  EXPECT_EQ(text.find(long_name), std::string::npos) << text;

  // DejaVu Sans in the three weights and styles of the text, each a subset ("ABCDEF+" names).
  const std::vector<std::string> fonts = embedded_fonts(out);
  for (const char* face : {"+DejaVuSans ", "+DejaVuSans-Bold ", "+DejaVuSans-Oblique "}) {
    SCOPED_TRACE(face);
    const auto line =
        std::find_if(fonts.begin(), fonts.end(), [&](const std::string& l) { return l.find(face) == 6; });
    // Has to stop the test here, since the next line reads through the iterator.
    ASSERT_NE(line, fonts.end());
    // The three yes stand for embedded, subset and Unicode map; the map is what lets a reader copy
    // the text back as it was typed.
    EXPECT_NE(line->find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << *line;
  }

  // Western European text needs no embedded font.
  cs = CharacterState::create(config(), {});
  // The new character drops the names, the defect and the bow from above, so the fonts listed can
  // only come from this name. It reaches past ASCII with an accent, a dash, the euro sign, a
  // ligature and a check mark.
  cs->char_name->set(
      "Ys\xC3\xA9ult \xE2\x80\x94 \xE2\x82\xAC"
      "5 \xC5\x93uvre \xE2\x9C\x93");
  export_pdf(*cs, out);
  EXPECT_TRUE(embedded_fonts(out).empty());
}

TEST_F(ExportPdfTest, ReplacesAnExistingFile) {
  auto cs = test::rich_character();
  const fs::path out = tmp.path() / "sheet.pdf";
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the export starts.
  std::ofstream(out) << "old";
  export_pdf(*cs, out);
  EXPECT_EQ(read_file(out).substr(0, 5), "%PDF-");
  // The folder must hold the sheet and nothing else, which also catches a working file left beside
  // it.
  EXPECT_EQ(folder_entries(tmp.path()), std::vector<std::string>{"sheet.pdf"});
}

TEST_F(ExportPdfTest, FailuresLeaveNoFileAndExistingFilesUntouched) {
  const fs::path bad_logo_dir = tmp.path() / "bad logo";
  fs::create_directories(bad_logo_dir);
  const std::string logo = read_file(fs::path(ROLK_BIN_DIR) / LOGO_FILE);
  struct Row {
    const char* name;
    std::string logo_bytes;  // empty: the shipped logo
    const char* formula;
    const char* out_name;
    SheetError::Kind kind;
    const char* message_part;
  };
  // Each row breaks one thing and keeps the rest valid: first the output path, then the logo, last
  // the formula. "Half" is the formula that works, so a row using it can fail only for its own
  // reason.
  const Row rows[] = {
      {"missing output folder", "", "Half", "no such folder/sheet.pdf", SheetError::Kind::Other,
       "No such file or directory"},
      {"output path is a folder", "", "Half", "a folder", SheetError::Kind::Other, "Is a directory"},
      {"logo that is no image", "not a PNG at all", "Half", "existing.pdf", SheetError::Kind::Other,
       "Cannot read the image"},
      {"logo cut short", logo.substr(0, logo.size() / 2), "Half", "existing.pdf", SheetError::Kind::Other,
       LOGO_FILE},
      {"formula that fails", "", "Broken", "existing.pdf", SheetError::Kind::Other, "Broken"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new folder for each row, so that nothing one row leaves behind can help or spoil the next.
    test::TempDir out_dir;
    fs::create_directories(out_dir.path() / "a folder");
    std::ofstream(out_dir.path() / "existing.pdf") << "old sheet";
    if (!row.logo_bytes.empty()) {
      // Opening the stream empties the file, so the second bad logo replaces the first completely.
      std::ofstream(bad_logo_dir / LOGO_FILE, std::ios::binary) << row.logo_bytes;
      set_exe_dir(bad_logo_dir);
    } else {
      // Needed in each such row, not just once: the formula row follows two rows that pointed the
      // program at the bad logo.
      set_exe_dir(ROLK_BIN_DIR);
    }
    auto cs = test::rich_character();
    cs->attr_formula->set(row.formula);
    const fs::path out = out_dir.path() / row.out_name;
    try {
      export_pdf(*cs, out);
      // Records the failure without leaving the test, so the folder is still inspected below and
      // the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const SheetError& e) {
      EXPECT_EQ(e.kind(), row.kind);
      EXPECT_NE(std::string(e.what()).find(row.message_part), std::string::npos) << e.what();
    }
    // The export must not create the missing folder on its own to make the path work.
    EXPECT_FALSE(fs::exists(out_dir.path() / "no such folder"));
    EXPECT_TRUE(fs::is_directory(out_dir.path() / "a folder"));
    EXPECT_EQ(read_file(out_dir.path() / "existing.pdf"), "old sheet");
    std::vector<std::string> entries = folder_entries(out_dir.path());
    std::sort(entries.begin(), entries.end());
    // The exact list rules out a half-written sheet or a temporary file under another name, which
    // the checks above would miss.
    EXPECT_EQ(entries, (std::vector<std::string>{"a folder", "existing.pdf"}));
  }
}

}  // namespace
}  // namespace rolk
