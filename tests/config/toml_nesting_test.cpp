/*
 * Feeds short TOML texts to toml_nesting_fault_line and compares the line number it returns with
 * the expected one, where 0 means no fault. Most texts are built with parts() so that their depth
 * lands on kMaxTomlDepth or just past it. The second test asks toml++ where a string with extra
 * quotes ends, since the counter has to skip the same characters as the library.
 */
#include "config/toml_nesting.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <string>

namespace rolk {
namespace {

// parts(3) gives a.a.a, and an n below 2 still gives a single a.
std::string parts(std::size_t n) {
  std::string key = "a";
  for (std::size_t i = 1; i < n; ++i) key += ".a";
  return key;
}

TEST(TomlNesting, CountsHeadersKeysArraysAndInlineTablesButNotStrings) {
  const std::size_t max = kMaxTomlDepth;
  struct Row {
    const char* name;
    std::string text;
    std::size_t line;  // 0: within the bound
  };
  // Depth adds up across header, key and brackets: in the nested arrays row the key v counts as
  // one, so max brackets after it already make max + 1.
  const Row rows[] = {
      {"key at the limit", parts(max) + " = 1\n", 0},
      {"key one deeper", "x = 1\n" + parts(max + 1) + " = 1\n", 2},
      {"header one deeper", "[" + parts(max + 1) + "]\n", 1},
      {"array of tables header", "[[" + parts(max + 1) + "]]\n", 1},
      {"header and key together", "[" + parts(64) + "]\n" + parts(65) + " = 1\n", 2},
      {"the header's depth ends at the next header", "[" + parts(64) + "]\n[b]\n" + parts(100) + " = 1\n", 0},
      {"nested arrays", "v = " + std::string(max, '[') + std::string(max, ']') + "\n", 1},
      {"keys inside inline tables", "t = { " + parts(60) + " = { " + parts(70) + " = 1 } }\n", 1},
      {"inline tables inside an array", "t = [ {a = 1}, {" + parts(max) + " = 2} ]\n", 1},
      {"floats and dates are no keys", "v = [" + std::string(400, '1') + ".5, 1979-05-27T07:32:00.999]\n", 0},
      {"dots in strings and comments",
       "s = \"" + parts(300) + "\" # " + parts(300) + "\n'" + parts(20) + "' = '" + parts(300) + "'\n", 0},
      {"multi-line strings", "s = \"\"\"\n" + parts(300) + " = 1\n\"\"\"\n" + parts(max + 1) + " = 1\n", 4},
      {"quotes before the closing three", "s = \"\"\"a\"\"\"\"\"\n" + parts(max + 1) + " = 1\n", 2},
      {"an open string stops at its line", "s = \"open\n" + parts(max + 1) + " = 1\n", 2},
      {"35,000 parts", parts(35000) + " = 1\n", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(toml_nesting_fault_line(row.text), row.line);
  }
}

TEST(TomlNesting, LibraryAgreesOnTheTextsCountedAsFine) {
  // The strings above that are valid TOML must mean to the library what they mean here.
  EXPECT_NO_THROW(toml::parse("s = \"\"\"a\"\"\"\"\"\nb = 1\n"));
  // Five quotes follow the a: the last three close the string and the two before them belong to
  // its value.
  EXPECT_EQ(toml::parse("s = \"\"\"a\"\"\"\"\"\n")["s"].value<std::string>(), "a\"\"");
}

}  // namespace
}  // namespace rolk
