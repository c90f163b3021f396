/*
 * Checks where the program keeps its data, first the choice itself and then the folders built on
 * it. The choosing functions take what they need as arguments, so the made-up paths never have to
 * exist. The last test goes through settings shared by the whole process.
 */
#include "config/folders.h"

#include <gtest/gtest.h>

namespace rolk {
namespace {

namespace fs = std::filesystem;

TEST(Folders, DataBesideAWritablePortableCopyElseInTheUserFolder) {
  struct Case {
    bool installed;
    bool exe_writable;
    const char* expected;
  };
  // Only a portable copy in a writable folder keeps its data beside the program. An installed one
  // uses the user's folder even where its own is writable.
  for (const Case& c :
       {Case{false, true, "/opt/rolk/bin"}, Case{false, false, "/home/u/.local/share/R"},
        Case{true, false, "/home/u/.local/share/R"}, Case{true, true, "/home/u/.local/share/R"}}) {
    const FolderFacts facts{"/opt/rolk/bin", c.installed, c.exe_writable, "/home/u/.local/share/R"};
    EXPECT_EQ(choose_data_dir(facts), fs::path(c.expected)) << c.installed << c.exe_writable;
  }
}

TEST(Folders, UserDataFolderFollowsXdgDataHome) {
  EXPECT_EQ(user_data_dir("/x/data", "/home/u"), fs::path("/x/data/ROLK2nd_CharGen"));
  EXPECT_EQ(user_data_dir(nullptr, "/home/u"), fs::path("/home/u/.local/share/ROLK2nd_CharGen"));
  // An empty value counts as unset, and a relative path is ignored too, since it would depend on
  // the folder the program was started from.
  EXPECT_EQ(user_data_dir("", "/home/u"), fs::path("/home/u/.local/share/ROLK2nd_CharGen"));
  EXPECT_EQ(user_data_dir("relative/data", "/home/u"), fs::path("/home/u/.local/share/ROLK2nd_CharGen"));
}

TEST(Folders, DataDirOptionMovesEveryDataFolder) {
  const fs::path previous = exe_dir();
  set_exe_dir("/opt/rolk/bin");
  set_data_dir("/data/mine");
  EXPECT_EQ(CONFIG_DIR(), fs::path("/data/mine/ROLK2nd Config"));
  EXPECT_EQ(CHARS_DIR(), fs::path("/data/mine/ROLK2nd Characters"));
  EXPECT_EQ(ARSENAL_DIR(), fs::path("/data/mine/ROLK2nd Arsenal"));
  EXPECT_EQ(MECHA_DIR(), fs::path("/data/mine/ROLK2nd Mecha"));
  // The bundle folder still follows the executable; the option moves only the data folders.
  EXPECT_EQ(bundle_dir(), fs::path("/opt/rolk/bin"));
  set_exe_dir(previous);
}

}  // namespace
}  // namespace rolk
