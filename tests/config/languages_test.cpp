/*
 * Checks how installed language files are found, labelled and chosen at start-up. Scanning goes by
 * file name, reads the lang table and yields entries sorted by code; choose_startup_language then
 * takes such a list and picks one entry, with a warning when the marking is missing or ambiguous.
 * Files that cannot be used are dropped without stopping the scan. The folder functions are tested
 * here as well, since the scan starts from the config folder.
 */
#include "config/languages.h"

#include <gtest/gtest.h>

#include "config_test_support.h"

namespace rolk {
namespace {

// An empty default_line gives a file without any marking.
std::string lang_file(const std::string& label, const std::string& default_line) {
  return "[lang]\nlabel = \"" + label + "\"\n" + default_line + "\n";
}

TEST(Languages, ListSortedWithLabelsAndDefaultTruth) {
  test::TempExeDir exe;
  exe.install("rolk2nd_config_fra.toml",
              lang_file("Français", "default = \"no\""));  // non-empty text: marked
  // The marking goes by truth rather than type: 0 counts as false, while the text "no" above
  // counts as true because it is not empty.
  exe.install("rolk2nd_config_eng.toml", lang_file("English", "default = 0"));
  exe.install("rolk2nd_config_deu.toml", "title = 'no lang table'\n");
  exe.install("rolk2nd_config_bad.toml", "[lang\n");  // not TOML: left out silently
  // Builds one dotted key with 35000 further parts, each of which would be another nested table.
  // The scan has to survive such nesting and drop the file.
  std::string deep_key = "lang";
  for (int i = 0; i < 35000; ++i) deep_key += ".a";
  exe.install("rolk2nd_config_zzz.toml", deep_key + " = 1\n");    // absurdly deep: left out too
  exe.install("rolk2nd_config_odd.toml", "lang = 3\n");           // lang is not a table: left out
  exe.install("rolk2nd_config_en_gb.toml", lang_file("GB", ""));  // its code would name another file
  exe.install("other.toml", lang_file("Other", "default = true"));
  const auto langs = available_langs();
  // Eight files are installed and three remain: deu, eng and fra, in the order of their codes and
  // not of their creation.
  ASSERT_EQ(langs.size(), 3u);
  EXPECT_EQ(langs[0].code, "deu");
  // Without a label the code in capitals is shown.
  EXPECT_EQ(langs[0].label, "DEU");
  EXPECT_FALSE(langs[0].is_default);
  EXPECT_EQ(langs[1].code, "eng");
  EXPECT_FALSE(langs[1].is_default);
  EXPECT_EQ(langs[2].label, "Français");
  EXPECT_TRUE(langs[2].is_default);
  EXPECT_EQ(langs[2].path, CONFIG_DIR() / "rolk2nd_config_fra.toml");
}

// The list reads each file's [lang] table only: the rest of a file is read when it is chosen,
// so a fault there does not hide the language from the list. A file stating its lang table
// otherwise is read whole, as is one whose table cannot be cut out cleanly.
TEST(Languages, ScanReadsJustTheLangTableOfEachFile) {
  test::TempExeDir exe;
  // The header is followed by blanks and a carriage return, which must not stop it from being
  // recognised. The last line has no value, so reading the whole file would fail and lose the
  // entry.
  exe.install("rolk2nd_config_fra.toml",
              "# comment\ntitle = 1\n[lang]  \r\nlabel = \"Français\"\ndefault = true\n[ui]\nbroken = \n");
  // There is no [lang] header to cut at, so the label can only come from reading the whole file.
  exe.install("rolk2nd_config_ita.toml", "lang = { label = \"Italiano\" }\n[ui]\n");
  // The line "[ui]" here is part of a multi-line text. Cutting there leaves the text unclosed and
  // the piece unreadable, so the file has to be read whole.
  exe.install("rolk2nd_config_spa.toml", "[lang]\nlabel = \"Español\"\nnote = \"\"\"\n[ui]\n\"\"\"\n");
  // The fault lies inside the lang table itself, so this file is left out.
  exe.install("rolk2nd_config_bad.toml", "[lang]\nlabel = \n");
  const ScannedLangs scanned = scan_langs(CONFIG_DIR());
  ASSERT_EQ(scanned.langs.size(), 3u);
  EXPECT_EQ(scanned.entry_of("bad"), nullptr);
  ASSERT_NE(scanned.entry_of("fra"), nullptr);
  EXPECT_EQ(scanned.entry_of("fra")->label, "Français");
  EXPECT_TRUE(scanned.entry_of("fra")->is_default);
  EXPECT_EQ(scanned.entry_of("fra")->path, CONFIG_DIR() / "rolk2nd_config_fra.toml");
  ASSERT_NE(scanned.entry_of("ita"), nullptr);
  EXPECT_EQ(scanned.entry_of("ita")->label, "Italiano");
  ASSERT_NE(scanned.entry_of("spa"), nullptr);
  EXPECT_EQ(scanned.entry_of("spa")->label, "Español");
}

TEST(Languages, StartupChoiceAndWarnings) {
  const LangEntry eng{"eng", "English", "e", false}, fra{"fra", "Français", "f", false};
  // Takes its entry by value, so eng and fra themselves stay unmarked for the later cases.
  auto marked = [](LangEntry e) {
    e.is_default = true;
    return e;
  };

  auto one = choose_startup_language({eng, marked(fra)});
  EXPECT_EQ(one.code, "fra");
  EXPECT_FALSE(one.warning);

  // With several marked entries the first in list order is used, and the warning names all of
  // them.
  auto two = choose_startup_language({marked(eng), marked(fra)});
  EXPECT_EQ(two.code, "eng");
  EXPECT_EQ(
      *two.warning,
      "Multiple language files are marked as default:\n\n  English (eng), Français (fra)\n\n'English' was "
      "used.\nPlease set  default = true  in only one TOML file.");

  // With none marked the first entry serves as fallback, this time under a different warning.
  auto none = choose_startup_language({eng, fra});
  EXPECT_EQ(none.code, "eng");
  EXPECT_EQ(*none.warning,
            "No language file is marked as default.\n\nAvailable languages:  English (eng), Français "
            "(fra)\n\n'English' "
            "was used as fallback.\nPlease set  default = true  in one of your TOML files.");

  // Even an empty list must give a usable code, since there is no entry to take one from.
  auto empty = choose_startup_language({});
  EXPECT_EQ(empty.code, "eng");
  EXPECT_NE(empty.warning->find("'English' was used as fallback."), std::string::npos);
}

TEST(Languages, InstallationNeededWithoutLanguageFiles) {
  test::TempExeDir exe;
  EXPECT_TRUE(installation_needed());
  exe.install("notes.txt", "x");
  EXPECT_TRUE(installation_needed());
  // The file is empty, so the answer depends on its name and not on readable content. The text
  // file before it did not count.
  exe.install("rolk2nd_config_eng.toml", "");
  EXPECT_FALSE(installation_needed());
}

TEST(Folders, AllBesideTheExecutable) {
  test::TempExeDir exe;
  EXPECT_EQ(CONFIG_DIR(), exe.path() / "ROLK2nd Config");
  EXPECT_EQ(CHARS_DIR(), exe.path() / "ROLK2nd Characters");
  EXPECT_EQ(ARSENAL_DIR(), exe.path() / "ROLK2nd Arsenal");
  EXPECT_EQ(MECHA_DIR(), exe.path() / "ROLK2nd Mecha");
  EXPECT_EQ(bundle_dir(), exe.path());
  // Nothing is returned until the folder exists, so a caller cannot be handed a path that is not
  // there.
  EXPECT_FALSE(default_dir(MECHA_DIR()));
  std::filesystem::create_directories(MECHA_DIR());
  EXPECT_EQ(default_dir(MECHA_DIR()), MECHA_DIR().string());
}

}  // namespace
}  // namespace rolk
