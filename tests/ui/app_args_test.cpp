/*
 * Checks that parse_app_args turns an argument list into either an AppArgs or an error string.
 * Accepted lists go through parsed(), which unwraps the variant, while refused ones are compared
 * with their exact message. The usage, help and version texts are checked at the end.
 */
#include "app/app_args.h"

#include <gtest/gtest.h>

namespace rolk {
namespace {

namespace fs = std::filesystem;

// A refused list fails the test with the parser's own message; the empty AppArgs then lets the
// caller's checks run on instead of std::get throwing.
AppArgs parsed(const std::vector<std::string_view>& args) {
  auto result = parse_app_args(args);
  EXPECT_TRUE(std::holds_alternative<AppArgs>(result)) << std::get<std::string>(result);
  return std::holds_alternative<AppArgs>(result) ? std::get<AppArgs>(result) : AppArgs{};
}

TEST(AppArgs, FilesAndDataFolder) {
  const AppArgs none = parsed({});
  EXPECT_FALSE(none.help || none.version || none.data_dir);
  EXPECT_TRUE(none.files.empty());

  // Everything after "--" is a file, so "--odd.json" and "-" are kept although they start with a
  // dash.
  const AppArgs args = parsed({"a.json", "--data-dir", "/d", "b c.json", "--", "--odd.json", "-"});
  EXPECT_EQ(args.data_dir, fs::path("/d"));
  EXPECT_EQ(args.files, (std::vector<fs::path>{"a.json", "b c.json", "--odd.json", "-"}));

  EXPECT_EQ(parsed({"--data-dir=/e"}).data_dir, fs::path("/e"));
  // A relative folder comes back absolute, resolved against the current directory.
  EXPECT_EQ(parsed({"--data-dir", "rel"}).data_dir, fs::absolute("rel"));
  EXPECT_TRUE(parsed({"--help"}).help);
  EXPECT_TRUE(parsed({"-h"}).help);
  EXPECT_TRUE(parsed({"--version"}).version);
}

TEST(AppArgs, WhatDoesNotFitIsNamed) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  for (const Case& c :
       {Case{{"--bogus"}, "unknown option '--bogus'"}, Case{{"-x", "a.json"}, "unknown option '-x'"},
        Case{{"--data-dir"}, "option '--data-dir' needs a folder"},
        Case{{"--data-dir="}, "option '--data-dir' needs a folder"}}) {
    const auto result = parse_app_args(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.message;
    EXPECT_EQ(std::get<std::string>(result), c.message);
  }
  EXPECT_EQ(app_usage(), "Usage: ROLK2nd_CharGen [--data-dir DIR] [FILE...]\n");
  EXPECT_TRUE(app_help().starts_with(app_usage()));
  EXPECT_TRUE(app_version().starts_with("ROLK2nd_CharGen "));
}

}  // namespace
}  // namespace rolk
