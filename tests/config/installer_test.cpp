/*
 * Runs the installer's steps on a temporary program folder: copying ticked language files, marking
 * one as the default, and filling the arsenal and template folders without touching what the user
 * has there. The default is a line of text inside each configuration file; the installer rewrites
 * it and choose_startup_language later decides by it. Installing templates depends on earlier
 * calls, since a template handed out once doesn't come back after the user deletes it.
 */
#include "config/installer.h"

#include <gtest/gtest.h>

#include "config/languages.h"
#include "config_test_support.h"

namespace rolk {
namespace {

TEST(Installer, RewritesTheDefaultLine) {
  struct Case {
    const char* label;
    std::string text;
    bool value;
    std::string expected;
  };
  // The rewrite goes by lines of text, which is why spacing and comments survive. A default line
  // has to start in the first column, and whatever value it has is replaced. Without one, a new
  // line goes in right behind the label's value, so the comment after "Français" ends up behind
  // the new default. A default line without a value is left alone and also keeps a second one from
  // being added.
  const Case cases[] = {
      {"true to false", "[lang]\nlabel = \"English\"\ndefault = true\n", false,
       "[lang]\nlabel = \"English\"\ndefault = false\n"},
      {"false to true", "[lang]\ndefault=false\n", true, "[lang]\ndefault=true\n"},
      {"comment kept", "default = true # main language\n", false, "default = false # main language\n"},
      {"every default line", "default = 1\n[x]\ndefault  =  \"no\"\n", true,
       "default = true\n[x]\ndefault  =  true\n"},
      {"indented is not a default line", "[lang]\nlabel = \"A\"\n  default = true\n", false,
       "[lang]\nlabel = \"A\"\ndefault = false\n  default = true\n"},
      {"no default line", "[lang]\nlabel   =  \"Français\" # name\n", true,
       "[lang]\nlabel   =  \"Français\"\ndefault = true # name\n"},
      {"no label line", "[lang]\nname = \"x\"\n", true, "[lang]\nname = \"x\"\n"},
      {"value missing stays", "default =\nlabel = \"A\"\n", true, "default =\nlabel = \"A\"\n"},
      {"crlf", "[lang]\r\ndefault = true\r\n", false, "[lang]\ndefault = false\n"},
      {"defaults is another key", "defaults = 1\nlabel = \"A\"", false,
       "defaults = 1\nlabel = \"A\"\ndefault = false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Whole texts are compared, so line ends count too: CRLF comes out as LF, and a text without a
    // final line break stays without one.
    EXPECT_EQ(rewrite_default(c.text, c.value), c.expected);
  }
}

TEST(Installer, UntickingTheDefaultMovesIt) {
  // The arguments are the ticks after the change, the row just unticked and the current default.
  // The default moves to the first ticked row from the top: with rows 1 and 2 ticked it becomes 1,
  // and in the next line row 0 wins over row 2.
  EXPECT_EQ(default_after_untick({false, true, true}, 0, 0), 1);
  EXPECT_EQ(default_after_untick({true, false, true}, 1, 1), 0);
  EXPECT_EQ(default_after_untick({false, false, true}, 1, 0), 0);  // not the default: unchanged
  EXPECT_EQ(default_after_untick({false, false}, 0, 0), 0);        // nothing else ticked: stays
}

TEST(Installer, InstallsTickedFilesFoldersAndTheStarterArsenalOnce) {
  test::TempExeDir exe;
  const auto shipped = exe.path() / "shipped";
  std::filesystem::create_directories(shipped);
  const auto eng = shipped / "rolk2nd_config_eng.toml";
  const auto fra = shipped / "rolk2nd_config_fra.toml";
  const auto deu = shipped / "rolk2nd_config_deu.toml";
  write_file_atomic(eng, "[lang]\nlabel = \"English\"\ndefault = true\n");
  write_file_atomic(fra, "[lang]\nlabel = \"Français\"\n");
  write_file_atomic(deu, "[lang]\nlabel = \"Deutsch\"\n");
  // The starter arsenal lies beside the program, while the user already has one of the same name
  // with other content.
  write_file_atomic(exe.path() / "ROLK2nd_Native_Arsenal.json", "{\"arsenal\": []}");
  std::filesystem::create_directories(ARSENAL_DIR());
  write_file_atomic(ARSENAL_DIR() / "ROLK2nd_Native_Arsenal.json", "mine");

  // Ticks and the default index follow the order of the paths, so index 1 is fra. The shipped eng
  // file says default = true and has to be switched off, or two languages would claim the default.
  install_languages({eng, fra, deu}, {true, true, false}, 1);
  EXPECT_EQ(read_file(CONFIG_DIR() / "rolk2nd_config_eng.toml"),
            "[lang]\nlabel = \"English\"\ndefault = false\n");
  EXPECT_EQ(read_file(CONFIG_DIR() / "rolk2nd_config_fra.toml"),
            "[lang]\nlabel = \"Français\"\ndefault = true\n");
  EXPECT_FALSE(std::filesystem::exists(CONFIG_DIR() / "rolk2nd_config_deu.toml"));
  EXPECT_TRUE(std::filesystem::is_directory(CHARS_DIR()));
  EXPECT_TRUE(std::filesystem::is_directory(MECHA_DIR()));
  EXPECT_EQ(read_file(ARSENAL_DIR() / "ROLK2nd_Native_Arsenal.json"), "mine");  // never replaced

  // The second language is now the only default: start-up picks it without a warning.
  const auto choice = choose_startup_language(available_langs());
  EXPECT_EQ(choice.code, "fra");
  EXPECT_FALSE(choice.warning);
}

TEST(Installer, FillsTheTemplatesFolderOnlyWhenItIsMissing) {
  test::TempExeDir exe;
  EXPECT_FALSE(install_templates());  // nothing shipped: no folder made
  EXPECT_FALSE(std::filesystem::exists(TEMPLATES_DIR()));

  std::filesystem::create_directories(exe.path() / "templates");
  write_file_atomic(exe.path() / "templates" / "pilot.json", "{\"name\": \"Pilot\"}");
  write_file_atomic(exe.path() / "templates" / "notes.txt", "not a template");
  // True means that something was copied. notes.txt is no .json file and stays behind.
  EXPECT_TRUE(install_templates());
  EXPECT_EQ(read_file(TEMPLATES_DIR() / "pilot.json"), "{\"name\": \"Pilot\"}");
  EXPECT_FALSE(std::filesystem::exists(TEMPLATES_DIR() / "notes.txt"));

  // A template the user removed stays removed.
  std::filesystem::remove(TEMPLATES_DIR() / "pilot.json");
  // pilot.json is shipped but missing from the folder, just as a new template would be. Comparing
  // the two folders can't tell these apart; it takes a record of what was handed out before.
  EXPECT_FALSE(install_templates());
  EXPECT_TRUE(std::filesystem::is_empty(TEMPLATES_DIR()));
}

TEST(Installer, TemplatesOfANewerReleaseReachAnExistingFolder) {
  test::TempExeDir exe;
  const auto shipped = exe.path() / "templates";
  std::filesystem::create_directories(shipped);
  // A folder filled by a release that noted no templates, with one edited and one of the user's.
  std::filesystem::create_directories(TEMPLATES_DIR());
  write_file_atomic(TEMPLATES_DIR() / "pilot.json", "{\"name\": \"My pilot\"}");
  write_file_atomic(TEMPLATES_DIR() / "mine.json", "{\"name\": \"Mine\"}");
  write_file_atomic(shipped / "pilot.json", "{\"name\": \"Pilot 2\"}");
  write_file_atomic(shipped / "ace.json", "{\"name\": \"Ace\"}");
  // With no record yet, a file name already in the folder counts as the user's: pilot.json keeps
  // its edited text, and just the missing ace.json is copied.
  EXPECT_TRUE(install_templates());
  EXPECT_EQ(read_file(TEMPLATES_DIR() / "ace.json"), "{\"name\": \"Ace\"}");
  EXPECT_EQ(read_file(TEMPLATES_DIR() / "pilot.json"), "{\"name\": \"My pilot\"}");
  EXPECT_EQ(read_file(TEMPLATES_DIR() / "mine.json"), "{\"name\": \"Mine\"}");

  // Removed, it stays removed; a template of a still newer release comes.
  std::filesystem::remove(TEMPLATES_DIR() / "ace.json");
  write_file_atomic(shipped / "medic.json", "{\"name\": \"Medic\"}");
  // Both ace.json and medic.json are missing from the folder now. ace.json was recorded by the
  // call above and stays away; medic.json is new and comes.
  EXPECT_TRUE(install_templates());
  EXPECT_FALSE(std::filesystem::exists(TEMPLATES_DIR() / "ace.json"));
  EXPECT_TRUE(std::filesystem::exists(TEMPLATES_DIR() / "medic.json"));
  EXPECT_FALSE(install_templates());
}

TEST(Installer, RowLabels) {
  test::TempExeDir exe;
  const auto dir = exe.path();
  write_file_atomic(dir / "rolk2nd_config_eng.toml", "[lang]\nlabel = \"English\"\n");
  write_file_atomic(dir / "rolk2nd_config_xyz.toml", "a = 1\n");
  write_file_atomic(dir / "rolk2nd_config_bad.toml", "[lang\n");
  // The label in the file is used when there is one, then the code from the file name in capitals,
  // and for a file that can't be parsed the file name without its extension.
  EXPECT_EQ(bundled_row_label(dir / "rolk2nd_config_eng.toml"), "English");
  EXPECT_EQ(bundled_row_label(dir / "rolk2nd_config_xyz.toml"), "XYZ");
  EXPECT_EQ(bundled_row_label(dir / "rolk2nd_config_bad.toml"), "rolk2nd_config_bad");
}

TEST(Installer, UnwritableConfigFolderFailsWithTheSystemMessage) {
  test::TempExeDir exe;
  write_file_atomic(exe.path() / "rolk2nd_config_eng.toml", "[lang]\n");
  // A file under the folder's name makes the installation fail for each user, even for root, whom
  // missing write permission wouldn't stop.
  write_file_atomic(CONFIG_DIR(), "a file where the folder should be");
  try {
    install_languages({exe.path() / "rolk2nd_config_eng.toml"}, {true}, 0);
    FAIL();
  } catch (const FileError& e) {
    // The message has to contain the path, so that the user sees which folder is meant.
    EXPECT_NE(std::string(e.what()).find("ROLK2nd Config"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rolk
