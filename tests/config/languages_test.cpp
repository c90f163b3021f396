#include "config/languages.h"

#include <gtest/gtest.h>

#include "config_test_support.h"

namespace rolk {
namespace {

std::string lang_file(const std::string& label, const std::string& default_line) {
  return "[lang]\nlabel = \"" + label + "\"\n" + default_line + "\n";
}

TEST(Languages, ListSortedWithLabelsAndDefaultTruth) {
  test::TempExeDir exe;
  exe.install("rolk2nd_config_fra.toml",
              lang_file("Français", "default = \"no\""));  // non-empty text: marked
  exe.install("rolk2nd_config_eng.toml", lang_file("English", "default = 0"));
  exe.install("rolk2nd_config_deu.toml", "title = 'no lang table'\n");
  exe.install("rolk2nd_config_bad.toml", "[lang\n");  // not TOML: left out silently
  std::string deep_key = "lang";
  for (int i = 0; i < 35000; ++i) deep_key += ".a";
  exe.install("rolk2nd_config_zzz.toml", deep_key + " = 1\n");    // absurdly deep: left out too
  exe.install("rolk2nd_config_odd.toml", "lang = 3\n");           // lang is not a table: left out
  exe.install("rolk2nd_config_en_gb.toml", lang_file("GB", ""));  // its code would name another file
  exe.install("other.toml", lang_file("Other", "default = true"));
  const auto langs = available_langs();
  ASSERT_EQ(langs.size(), 3u);
  EXPECT_EQ(langs[0].code, "deu");
  EXPECT_EQ(langs[0].label, "DEU");
  EXPECT_FALSE(langs[0].is_default);
  EXPECT_EQ(langs[1].code, "eng");
  EXPECT_FALSE(langs[1].is_default);
  EXPECT_EQ(langs[2].label, "Français");
  EXPECT_TRUE(langs[2].is_default);
  EXPECT_EQ(langs[2].path, CONFIG_DIR() / "rolk2nd_config_fra.toml");
}

TEST(Languages, ScanKeepsEachParsedDocumentBesideItsEntry) {
  test::TempExeDir exe;
  exe.install("rolk2nd_config_fra.toml", lang_file("Français", "default = true"));
  exe.install("rolk2nd_config_bad.toml", "[lang\n");
  exe.install("rolk2nd_config_eng.toml", lang_file("English", ""));
  const ScannedLangs scanned = scan_langs(CONFIG_DIR());
  ASSERT_EQ(scanned.langs.size(), 2u);
  ASSERT_EQ(scanned.docs.size(), 2u);
  for (const char* code : {"eng", "fra"}) {
    SCOPED_TRACE(code);
    const toml::table* doc = scanned.doc_of(code);
    ASSERT_NE(doc, nullptr);
    const LangEntry& entry = scanned.langs[doc == &scanned.docs[0] ? 0 : 1];
    EXPECT_EQ(entry.code, code);
    EXPECT_EQ((*doc)["lang"]["label"].value<std::string>(), entry.label);
  }
  EXPECT_EQ(scanned.doc_of("bad"), nullptr);
  EXPECT_EQ(scanned.doc_of("deu"), nullptr);
}

TEST(Languages, StartupChoiceAndWarnings) {
  const LangEntry eng{"eng", "English", "e", false}, fra{"fra", "Français", "f", false};
  auto marked = [](LangEntry e) {
    e.is_default = true;
    return e;
  };

  auto one = choose_startup_language({eng, marked(fra)});
  EXPECT_EQ(one.code, "fra");
  EXPECT_FALSE(one.warning);

  auto two = choose_startup_language({marked(eng), marked(fra)});
  EXPECT_EQ(two.code, "eng");
  EXPECT_EQ(
      *two.warning,
      "Multiple language files are marked as default:\n\n  English (eng), Français (fra)\n\n'English' was "
      "used.\nPlease set  default = true  in only one TOML file.");

  auto none = choose_startup_language({eng, fra});
  EXPECT_EQ(none.code, "eng");
  EXPECT_EQ(*none.warning,
            "No language file is marked as default.\n\nAvailable languages:  English (eng), Français "
            "(fra)\n\n'English' "
            "was used as fallback.\nPlease set  default = true  in one of your TOML files.");

  auto empty = choose_startup_language({});
  EXPECT_EQ(empty.code, "eng");
  EXPECT_NE(empty.warning->find("'English' was used as fallback."), std::string::npos);
}

TEST(Languages, InstallationNeededWithoutLanguageFiles) {
  test::TempExeDir exe;
  EXPECT_TRUE(installation_needed());
  exe.install("notes.txt", "x");
  EXPECT_TRUE(installation_needed());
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
  EXPECT_FALSE(default_dir(MECHA_DIR()));
  std::filesystem::create_directories(MECHA_DIR());
  EXPECT_EQ(default_dir(MECHA_DIR()), MECHA_DIR().string());
}

}  // namespace
}  // namespace rolk
