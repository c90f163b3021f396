/*
 * Checks the shared helpers for file names, number texts, Unicode, JSON nesting, and reading and
 * saving files. The text helpers are plain calls compared with expected results. The file tests
 * share a fixture that gives them a scratch folder on disk, so a count of its entries at the end
 * shows whether a save left a temporary behind. Refusals are matched by error kind or message
 * text, so rewording a message breaks them. Some cases run only as root, because they need another
 * user's file or a device node.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "common/files.h"
#include "common/json_nesting.h"
#include "common/number_display.h"
#include "common/safe_filename.h"
#include "common/unicode.h"

namespace rolk {
namespace fs = std::filesystem;

// Outer blanks are trimmed while inner ones stay. A name that is empty, or blank throughout, falls
// back to "character", so neither gives an empty file name.
TEST(SafeFilename, ReplacesTheNineCharactersAndTrims) {
  for (char c : std::string("\\/:*?\"<>|")) {
    SCOPED_TRACE(std::string(1, c));
    EXPECT_EQ(safe_filename(std::string("a") + c + "b"), "a_b");
  }
  EXPECT_EQ(safe_filename("  Ann / Bob  "), "Ann _ Bob");
  EXPECT_EQ(safe_filename(" \t "), "character");
  EXPECT_EQ(safe_filename(""), "character");
  EXPECT_EQ(safe_filename("Zoë"), "Zoë");
}

TEST(NumberDisplay, FloatsReadBackAndAlwaysShowAFraction) {
  struct Case {
    double value;
    const char* text;
  };
  // The rows sit on both sides of the switch to exponent form: 9999999999999998.0 and 1e-4 are
  // written out, 1e16 and 1e-5 are not. Whole values get ".0" so that they read as floats;
  // exponent forms, inf and nan get nothing added.
  const Case cases[] = {
      {2.0, "2.0"},
      {7.5, "7.5"},
      {0.1, "0.1"},
      {1e16, "1e+16"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e-5, "1e-05"},
      {1e-4, "0.0001"},
      {123456789012345.6, "123456789012345.6"},
      {-0.0, "-0.0"},
      {1e300, "1e+300"},
      {-2.5e-7, "-2.5e-07"},
      {1.5e100, "1.5e+100"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_text(c.value), c.text);
  }
}

TEST(NumberDisplay, WholeNumbersAndSigns) {
  EXPECT_EQ(number_text(std::int64_t{-42}), "-42");
  EXPECT_EQ(number_text(mpz_class("1267650600228229401496703205376")), "1267650600228229401496703205376");
  EXPECT_EQ(signed_number_text(std::int64_t{0}), "+0");
  EXPECT_EQ(signed_number_text(std::int64_t{-3}), "-3");
  EXPECT_EQ(signed_number_text(2.5), "+2.5");
  EXPECT_EQ(signed_number_text(-2.5), "-2.5");
  EXPECT_EQ(signed_number_text(mpz_class(5)), "+5");
}

TEST(Unicode, FullMappingsAndCodePointWidth) {
  EXPECT_EQ(to_upper("straße"), "STRASSE");
  EXPECT_EQ(to_upper("istanbul"), "ISTANBUL");  // root locale, never Turkish rules
  EXPECT_EQ(case_fold("Straße"), case_fold("STRASSE"));
  // Counts code points, not bytes: five of them here, in eight bytes. pad_right measures the same
  // way, so the two-byte "é" gets two spaces to reach width 3.
  EXPECT_EQ(char_count("Zoë ─"), 5u);
  EXPECT_EQ(pad_right("é", 3), "é  ");
  EXPECT_EQ(pad_right("abcd", 2), "abcd");
  EXPECT_TRUE(is_valid_utf8("Zoë"));
  EXPECT_FALSE(is_valid_utf8("\xC3\x28"));
}

// The folder name holds just the process id, so tests run in one process reuse it in turn. The
// entry counts rely on TearDown having removed what the test before made.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rolk_files_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporary) {
  const auto path = dir / "a.json";
  write_file_atomic(path, "old");
  write_file_atomic(path, "new");
  EXPECT_EQ(read_text_file(path), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, FailedWriteKeepsOldFile) {
  const auto path = dir / "a.json";
  write_file_atomic(path, "old");
  // A folder in the way of the rename makes the last step fail.
  const auto blocked = dir / "sub";
  fs::create_directories(blocked / "x");
  EXPECT_THROW(write_file_atomic(blocked, "data"), FileError);
  try {
    write_file_atomic(dir / "missing" / "b.json", "data");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::NotFound);
  }
  EXPECT_EQ(read_text_file(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, ReadingRefusesInvalidUtf8AndMissingFiles) {
  const auto path = dir / "bad.txt";
  // Plain ASCII is checked eight bytes at a time: faults inside, after and between such runs.
  const std::pair<std::string, std::size_t> bad[] = {
      {"ok\xFF", 2},
      {"\xFF", 0},
      {"abcdefgh\xC3\x28", 8},
      {"abcdefghijklmnopq\xE2\x82", 17},  // cut short at the end
      {"\xC3\xA9"
       "bcdefghij\xED\xA0\x80"
       "xyz",
       11},  // an encoded surrogate
      {"abcdefg\xC3\xA9"
       "hijklmnop\xC0\xAF",
       18},  // an overlong slash
  };
  // The offset is that of the first byte of the bad sequence, even when the fault shows later in
  // it. In the surrogate row a two-byte letter and nine plain ones come first, 2 + 9 = 11; in the
  // overlong row it is 7 + 2 + 9 = 18.
  for (const auto& [text, offset] : bad) {
    SCOPED_TRACE(offset);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    try {
      read_text_file(path);
      FAIL();
    } catch (const FileError& e) {
      // The closing parenthesis ends the number, so an expected 2 cannot match a reported 28.
      EXPECT_NE(std::string(e.what()).find("offset " + std::to_string(offset) + ")"), std::string::npos)
          << e.what();
    }
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "Ζεύς and Zoë, sixteen+ bytes: ①②③";
  EXPECT_EQ(read_text_file(path), "Ζεύς and Zoë, sixteen+ bytes: ①②③");
  try {
    read_text_file(dir / "none.txt");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::NotFound);
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
  }
}

TEST(JsonNesting, FindsTheFirstLevelTooDeep) {
  struct Row {
    const char* name;
    std::string text;
    std::optional<JsonNestingFault> fault;
  };
  const std::string at_limit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  const Row rows[] = {
      {"at the limit", at_limit, std::nullopt},
      {"one deeper", "{\"a\":\n " + std::string(kMaxJsonDepth, '['), JsonNestingFault{2, kMaxJsonDepth + 1}},
      {"closed levels are left", std::string(100, '[') + std::string(100, ']') + std::string(100, '{'),
       std::nullopt},
      {"brackets in strings", "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]",
       std::nullopt},
      {"escaped backslash ends the string", "[\"\\\\\"" + std::string(kMaxJsonDepth, '['),
       JsonNestingFault{1, kMaxJsonDepth + 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto fault = json_nesting_fault(row.text);
    ASSERT_EQ(fault.has_value(), row.fault.has_value());
    if (fault) {
      EXPECT_EQ(fault->line, row.fault->line);
      EXPECT_EQ(fault->column, row.fault->column);
    }
  }
}

TEST_F(FilesTest, OnlyRegularFilesOfSaneSizeAreRead) {
  const auto fifo = dir / "fifo";
  // A plain open of a pipe for reading waits for a writer, and none comes here, so the refusal
  // must not depend on such an open returning.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir / "big.json";
  std::ofstream(big, std::ios::binary) << "x";
  fs::resize_file(big, kMaxReadBytes + 1);  // sparse: no real disk space
  struct Row {
    fs::path path;
    std::string reason;
  };
  // /dev/zero reports size 0 yet never runs out, so a check of the reported size alone would not
  // stop a read of it.
  const Row rows[] = {
      {fifo, "it is a named pipe, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {dir, "Is a directory"},
      {big, "the file is larger than 64 MB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.string());
    try {
      read_file(row.path);
      FAIL();
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot read '" + row.path.string() + "': " + row.reason);
    }
  }
}

TEST_F(FilesTest, SavingKeepsLinksAndPermissions) {
  const auto target = dir / "real.json";
  const auto link = dir / "link.json";
  write_file_atomic(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink("real.json", link);
  write_file_atomic(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_text_file(target), "new");
  // The mode has to be carried over: new content arriving in a fresh file would otherwise bring
  // that file's own mode with it.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
  // A link to a file not yet there creates the file it names.
  fs::create_symlink("later.json", dir / "dangling.json");
  write_file_atomic(dir / "dangling.json", "made");
  EXPECT_EQ(read_text_file(dir / "later.json"), "made");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

// A device of the test's own where it may make one: as root, a regression here would replace
// whatever device it wrote through. Elsewhere /dev cannot be written, so /dev/null is safe.
std::optional<fs::path> char_device(const fs::path& dir) {
  const auto own = dir / "device";
  // Making a device node needs a privilege that even root may lack, in a container for instance.
  // The result is then empty and the caller leaves out its device row.
  if (::mknod(own.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) return own;
  if (::geteuid() != 0) return fs::path("/dev/null");
  return std::nullopt;
}

TEST_F(FilesTest, SavingNeverReplacesWhatIsNotARegularFileOfTheUsers) {
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, dir / "to_fifo.toml");
  fs::create_directory(dir / "folder");
  fs::create_symlink("folder", dir / "to_folder.toml");
  struct Row {
    fs::path path;
    fs::path target;
    std::string reason;
  };
  std::vector<Row> rows = {
      {fifo, fifo, "it is a named pipe, not a regular file"},
      {dir / "to_fifo.toml", fifo, "it is a named pipe, not a regular file"},
      {dir / "to_folder.toml", dir / "folder", "Is a directory"},
  };
  if (const auto device = char_device(dir)) {
    fs::create_symlink(*device, dir / "to_device.toml");
    rows.push_back({dir / "to_device.toml", *device, "it is a device, not a regular file"});
  }
  // Someone else's file is reached through a link only by the one it belongs to.
  const auto theirs = dir / "theirs.toml";
  write_file_atomic(theirs, "theirs");
  if (::geteuid() == 0 && ::chown(theirs.c_str(), 65534, 65534) == 0) {
    fs::create_symlink(theirs, dir / "to_theirs.toml");
    rows.push_back({dir / "to_theirs.toml", theirs,
                    "it is a link to a file of another user, '" + theirs.string() + "'"});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.string());
    struct stat before {};
    // lstat looks at the target itself. A save that renamed a new file over it would show up as
    // another inode, or as another file type in st_mode.
    ASSERT_EQ(::lstat(row.target.c_str(), &before), 0);
    try {
      write_file_atomic(row.path, "new");
      // Not FAIL(), which would return from the test here and skip the comparison of the target
      // below.
      ADD_FAILURE() << "written";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot write '" + row.path.string() + "': " + row.reason);
    }
    struct stat after {};
    ASSERT_EQ(::lstat(row.target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(read_text_file(theirs), "theirs");
  // Nothing else was left in the folder: no temporary file of a refused save.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  // Without a link, a file of another user's that may be written is replaced as before.
  if (::geteuid() == 0) {
    write_file_atomic(theirs, "mine too");
    EXPECT_EQ(read_text_file(theirs), "mine too");
  }
}

TEST_F(FilesTest, SavingPastTheFileSizeLimitFailsCleanly) {
  const auto path = dir / "a.json";
  write_file_atomic(path, "old");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Just the soft limit is lowered. An unprivileged process may raise it again up to the hard
  // limit, which is what lets the saved value be put back.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Compared only after the limit is lifted, since the limit covers the whole process. If nothing
  // is thrown, it stays empty and the comparison fails.
  std::string message;
  try {
    // Writing past the limit also raises SIGXFSZ, whose default action ends the process, so the
    // catch is reached only if that signal is ignored, blocked or handled.
    write_file_atomic(path, std::string(4096, 'x'));
  } catch (const FileError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(message, "Cannot write '" + path.string() + "': File too large");
  EXPECT_EQ(read_text_file(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace rolk
