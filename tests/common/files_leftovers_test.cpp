#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
  const auto before_start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Row {
    const char* name;
    bool old;
    bool held;  // locked, as a save running now in another program holds its temporary
    bool removed;
  };
  const Row rows[] = {
      {".hero.json.tmp123456", true, false, true},   {".hero.json.tmp7", true, false, true},
      {".hero.json.tmp8", false, false, true},  // its writer is gone, however new it is
      {".hero.json.tmp42", false, true, false},      {".hero.json.tmp43", true, true, false},  // a long save
      {"hero.json.tmp123", true, false, false},                                                // not our name
      {".hero.json.tmp12x", true, false, false},                                               // nor this
      {".hero.json.tmp1234567", true, false, false},
  };
  // Made without the atomic writer: its first write into the folder is the one that tidies.
  std::vector<int> holders;
  for (const Row& row : rows) {
    std::ofstream(dir / row.name) << "half";
    if (row.old) fs::last_write_time(dir / row.name, before_start);
    if (row.held) {
      holders.push_back(::open((dir / row.name).c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(::flock(holders.back(), LOCK_EX), 0);
    }
  }
  fs::create_directory(dir / ".folder.json.tmp1");
  fs::create_symlink(dir / "hero.json.tmp123", dir / ".link.json.tmp2");
  write_file_atomic(dir / "hero.json", "whole");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fs::exists(dir / row.name), !row.removed);
  }
  for (const int fd : holders) ::close(fd);
  EXPECT_TRUE(fs::is_directory(dir / ".folder.json.tmp1"));
  EXPECT_TRUE(fs::is_symlink(dir / ".link.json.tmp2"));
  EXPECT_EQ(read_text_file(dir / "hero.json"), "whole");
}

// A save killed midway in another process, and the next save into the folder made at once by a
// process started after the kill: the temporary goes, young as it is.
TEST_F(FileLeftoversTest, TemporaryOfASaveKilledJustNowGoesAtTheNextSave) {
  const auto temporaries = [this] {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename().string().rfind(".hero.json.tmp", 0) == 0) found.push_back(it->path());
    }
    return found;
  };
  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    const std::string big(std::size_t{16} << 20, 'x');
    for (;;) write_file_atomic(dir / "hero.json", big);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (temporaries().empty() && std::chrono::steady_clock::now() < until) {
  }
  ::kill(saver, SIGKILL);
  int status = 0;
  ::waitpid(saver, &status, 0);
  ASSERT_FALSE(temporaries().empty()) << "the save was not caught midway";

  const pid_t next = ::fork();
  ASSERT_GE(next, 0);
  if (next == 0) {
    write_file_atomic(dir / "other.json", "{}");
    std::_Exit(0);
  }
  ::waitpid(next, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(temporaries().empty());
  EXPECT_EQ(read_text_file(dir / "other.json"), "{}");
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
