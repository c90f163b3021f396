// Start-up over language files that cannot be loaded: each is named with why (and the line where
// there is one), and the program starts whenever one language loads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "config/config.h"
#include "fake_dialogs.h"
#include "ui_test_support.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

fs::path lang_file(const std::string& code) { return CONFIG_DIR() / ("rolk2nd_config_" + code + ".toml"); }

// `text` with each {eng} and {fra} given as the quoted path of that language's file.
std::string with_paths(std::string text) {
  // Replaces every mark of one language before turning to the next. {fra} becomes the path of
  // rolk2nd_config_fra.toml in CONFIG_DIR(), in single quotes. The paths are known only once a
  // test has its install, so the tables carry marks and this runs at the comparison.
  for (const std::string code : {"eng", "fra"}) {
    const std::string mark = "{" + code + "}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, mark.size(), "'" + lang_file(code).string() + "'");
  }
  return text;
}

// What stands in a language file's place.
using Plant = std::function<void(const test::TempInstall&, const std::string& code)>;

Plant text(const std::string& content) {
  // Copies the content, because the plant runs later, when the argument it was made from may be
  // gone.
  return [content](const test::TempInstall& install, const std::string& code) {
    install.install(code, content);
  };
}
// A folder under the file's own name: the path exists, but reading it as a file fails.
void folder(const test::TempInstall&, const std::string& code) { fs::create_directories(lang_file(code)); }
void pipe_link(const test::TempInstall& install, const std::string& code) {
  // The pipe lies outside the configuration folder, which holds a link to it, so its kind shows
  // only when the link is followed. Opening a pipe for reading normally waits for a writer, and
  // none comes here; start-up must report it instead of hanging.
  const fs::path pipe = install.path() / ("pipe_" + code);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A link needs its folder to exist, and no file may have been installed there yet.
  fs::create_directories(CONFIG_DIR());
  fs::create_symlink(pipe, lang_file(code));
}
void dangling_link(const test::TempInstall&, const std::string& code) {
  fs::create_directories(CONFIG_DIR());
  // A relative target is resolved from the link's own folder, where there is no gone.toml.
  fs::create_symlink("gone.toml", lang_file(code));
}
void link_loop(const test::TempInstall&, const std::string& code) {
  fs::create_directories(CONFIG_DIR());
  // The link's target is its own name, so following it leads back to itself until the system gives
  // up.
  fs::create_symlink(lang_file(code).filename(), lang_file(code));
}

const std::string SYNTAX_ERROR = "[lang]\nlabel = \"Français\"\ndefault = true\n\n[ui\n";
// The same start without the broken header: it parses, and fails later for want of the
// stat_formulas table.
const std::string NOT_A_CONFIGURATION = "[lang]\nlabel = \"Français\"\ndefault = true\n";

TEST(LanguageFaults, BesideAGoodFileEachIsNamedAndTheGoodOneIsUsed) {
  struct Row {
    const char* name;
    Plant plant;
    std::string fault;  // the line naming the French file ({fra}: its path)
  };
  const Row rows[] = {
      {"TOML syntax error", text(SYNTAX_ERROR),
       "TOML syntax error in 'rolk2nd_config_fra.toml': Error while parsing table header: expected ']', saw "
       "'\\n' (line 5, column 4)"},
      {"valid TOML that is no configuration", text(NOT_A_CONFIGURATION),
       "Invalid configuration 'rolk2nd_config_fra.toml': stat_formulas is missing (a table is required)"},
      {"lang that is no table", text("lang = 3\n"), "rolk2nd_config_fra.toml: lang must be a table"},
      {"folder", folder, "Cannot read {fra}: Is a directory"},
      {"link to a named pipe", pipe_link, "Cannot read {fra}: it is a named pipe, not a regular file"},
      {"dangling link", dangling_link, "Cannot open {fra}: No such file or directory"},
      {"link loop", link_loop, "Cannot open {fra}: Too many levels of symbolic links"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::ScopedFakeDialogs fake;
    test::TempInstall install;
    // English goes in first and loads, so the French file is the one fault in each row.
    install.install_minimal("eng", "English", false);
    row.plant(install, "fra");
    const StartupOutcome outcome = prepare_startup();
    EXPECT_FALSE(outcome.exit_status);
    EXPECT_EQ(current_lang(), "eng");
    EXPECT_EQ(outcome.warning_title, "Language files not loaded");
    EXPECT_EQ(outcome.warning, "These language files could not be loaded:\n\n" + with_paths(row.fault) +
                                   "\n\n'English' was used instead.");
    // The fault comes back in the outcome as a warning for the caller to show; prepare_startup()
    // itself has opened no dialog.
    EXPECT_TRUE(fake->asked.empty()) << fake->asked[0].title.toStdString();
  }
}

TEST(LanguageFaults, WhenNoneLoadsEachIsNamedAndNothingIsInstalledOverThem) {
  struct Row {
    const char* name;
    Plant eng, fra;
    const char* title;
    std::string text;
  };
  const std::string none = "\n\nNo language file could be loaded. The application cannot start.";
  // The last row lists French before English, unlike the other two: the file that cannot be opened
  // is named ahead of the one that was read and found to be no configuration.
  const Row rows[] = {
      {"both TOML syntax errors", text(SYNTAX_ERROR), text(SYNTAX_ERROR), "Cannot start",
       "These language files could not be loaded:\n\nTOML syntax error in 'rolk2nd_config_eng.toml': Error "
       "while "
       "parsing table header: expected ']', saw '\\n' (line 5, column 4)\nTOML syntax error in "
       "'rolk2nd_config_fra.toml': Error while parsing table header: expected ']', saw '\\n' (line 5, column "
       "4)" +
           none},
      {"both folders", folder, folder, "Cannot start",
       "These language files could not be loaded:\n\nCannot read {eng}: Is a directory\nCannot read {fra}: "
       "Is a "
       "directory" +
           none},
      {"no configuration and a dangling link", text(NOT_A_CONFIGURATION), dangling_link, "Cannot start",
       "These language files could not be loaded:\n\nCannot open {fra}: No such file or directory\nInvalid "
       "configuration 'rolk2nd_config_eng.toml': stat_formulas is "
       "missing (a table is required)" +
           none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Has to be in place before prepare_startup(), which reports this failure through a dialog
    // itself; a real box would wait for a click.
    test::ScopedFakeDialogs fake;
    test::TempInstall install;
    row.eng(install, "eng");
    row.fra(install, "fra");
    // symlink_status() looks at the entry itself and does not follow a link, so a link replaced by
    // a file would show as a change.
    const auto planted = [] { return fs::symlink_status(lang_file("eng")).type(); };
    // Taken after planting and before start-up, to compare with what is there afterwards.
    const fs::file_type before = planted();
    EXPECT_EQ(prepare_startup().exit_status, 1);
    ASSERT_EQ(fake->asked.size(), 1u) << fake->asked[0].title.toStdString();  // no first-run dialog
    EXPECT_EQ(fake->asked[0].kind, "error");
    EXPECT_EQ(fake->asked[0].title, row.title);
    EXPECT_EQ(fake->asked[0].text.toStdString(), with_paths(row.text));
    EXPECT_EQ(planted(), before);  // left as it was
  }
}

}  // namespace
}  // namespace rolk
