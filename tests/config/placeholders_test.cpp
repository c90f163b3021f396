/*
 * Checks that filled-in values are not searched again and that unknown or unclosed placeholders
 * stay as written.
 */
#include "config/placeholders.h"

#include <gtest/gtest.h>

namespace rolk {
namespace {

TEST(PlaceholdersTest, FilledInOnePass) {
  EXPECT_EQ(fill_placeholders("\"{name}\" copied to {char}.", {{"name", "{char}"}, {"char", "Ann"}}),
            "\"{char}\" copied to Ann.");
  EXPECT_EQ(fill_placeholders("{n} {x} {", {{"n", "2"}}), "2 {x} {");
}

}  // namespace
}  // namespace rolk
