/*
 * Runs the file helpers against a real folder to check two things: which stale temporaries an
 * atomic write clears from the folder it writes to, and how read-only files are recognised. Each
 * test works in a folder of its own, made before it and removed after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

class FileLeftoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and the test name keeps the tests of one run
    // apart.
    dir = fs::temp_directory_path() / ("rolk_leftovers_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileLeftoversTest, TemporariesOfKilledSavesGoAtTheNextWriteIntoTheirFolder) {
  // One hour back stands for a time before this process started. A file with the current time may
  // belong to a save still going on, so it has to survive.
  const auto before_start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Row {
    const char* name;
    bool old;
    bool removed;
  };
  // One digit or six digits after ".tmp" mark a temporary of ours. Seven digits, a trailing letter
  // or a missing leading dot keep the file, however old it is.
  const Row rows[] = {
      {".hero.json.tmp123456", true, true},   {".hero.json.tmp7", true, true},
      {".hero.json.tmp42", false, false},  // a save running now, in another program
      {"hero.json.tmp123", true, false},   // not our name
      {".hero.json.tmp12x", true, false},  // nor this
      {".hero.json.tmp1234567", true, false},
  };
  // Made without the atomic writer: its first write into the folder is the one that tidies.
  for (const Row& row : rows) {
    std::ofstream(dir / row.name) << "half";
    if (row.old) fs::last_write_time(dir / row.name, before_start);
  }
  fs::create_directory(dir / ".folder.json.tmp1");
  // The link points at an old regular file, so a check that followed it would judge the target
  // instead of the link. The entry has to stay.
  fs::create_symlink(dir / "hero.json.tmp123", dir / ".link.json.tmp2");
  write_file_atomic(dir / "hero.json", "whole");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fs::exists(dir / row.name), !row.removed);
  }
  EXPECT_TRUE(fs::is_directory(dir / ".folder.json.tmp1"));
  EXPECT_TRUE(fs::is_symlink(dir / ".link.json.tmp2"));
  EXPECT_EQ(read_text_file(dir / "hero.json"), "whole");
}

TEST_F(FileLeftoversTest, ReadOnlyFilesAreToldApart) {
  write_file_atomic(dir / "plain.json", "{}");
  write_file_atomic(dir / "locked.json", "{}");
  ASSERT_EQ(::chmod((dir / "locked.json").c_str(), 0444), 0);
  // The target is relative to the link's own folder, so the answer for link.json comes from the
  // mode of locked.json.
  fs::create_symlink("locked.json", dir / "link.json");
  EXPECT_FALSE(is_read_only_file(dir / "plain.json"));
  EXPECT_TRUE(is_read_only_file(dir / "locked.json"));
  EXPECT_TRUE(is_read_only_file(dir / "link.json"));
  EXPECT_FALSE(is_read_only_file(dir / "missing.json"));
  EXPECT_FALSE(is_read_only_file(dir));
  // Replaced on request, it stays read-only.
  write_file_atomic(dir / "locked.json", "{\"a\": 1}");
  EXPECT_TRUE(is_read_only_file(dir / "locked.json"));
}

}  // namespace
}  // namespace rolk
