/*
 * Checks how a free name for a copy is found, with a set of taken names behind the predicate.
 */
#include "model/copy_name.h"

#include <gtest/gtest.h>

#include <set>

namespace rolk {
namespace {

TEST(CopyNameTest, CountsOnFromTheNameAndSkipsNamesTaken) {
  const std::set<std::string> open = {"Ayla", "Ayla (2)", "Ayla (3)", "Bo (7)"};
  const auto taken = [&](const std::string& name) { return open.count(name) > 0; };
  struct Case {
    std::string name;
    std::string copy;
  };
  // "Ayla (2)" counts on from 3, finds "Ayla (3)" taken and ends at 4; "Bo" gets 2, since only 7
  // is taken.
  for (const Case& c : std::initializer_list<Case>{
           {"Ayla", "Ayla (4)"},
           {"Ayla (2)", "Ayla (4)"},
           {"Bo", "Bo (2)"},
           {"Bo (7)", "Bo (8)"},
           {"", "Unnamed (2)"},
           {"Kit (0)", "Kit (0) (2)"},  // no number of a copy
           {"Kit (x)", "Kit (x) (2)"},
           {"Kit (9999999999)", "Kit (9999999999) (2)"},  // too long to be one
           {"(2)", "(2) (2)"},
       })
    EXPECT_EQ(copy_name(c.name, taken), c.copy) << c.name;
  // Without a predicate no name counts as taken.
  EXPECT_EQ(copy_name("Ayla", nullptr), "Ayla (2)");
}

}  // namespace
}  // namespace rolk
