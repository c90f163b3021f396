#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "common/files.h"
#include "common/number_display.h"
#include "common/safe_filename.h"
#include "common/unicode.h"

namespace rolk {
namespace fs = std::filesystem;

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
  EXPECT_EQ(char_count("Zoë ─"), 5u);
  EXPECT_EQ(pad_right("é", 3), "é  ");
  EXPECT_EQ(pad_right("abcd", 2), "abcd");
  EXPECT_TRUE(is_valid_utf8("Zoë"));
  EXPECT_FALSE(is_valid_utf8("\xC3\x28"));
}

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
  std::ofstream(path, std::ios::binary) << "ok\xFF";
  try {
    read_text_file(path);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("offset 2"), std::string::npos);
  }
  try {
    read_text_file(dir / "none.txt");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::NotFound);
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
  }
}

}  // namespace rolk
