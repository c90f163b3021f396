/*
 * Checks that the name of a sync tool's conflict copy leads back to the name of the file it was
 * made from, and that other names give nothing.
 */
#include "common/sync_conflict.h"

#include <gtest/gtest.h>

namespace rolk {
namespace {

TEST(SyncConflictTest, NamesTheFileOfEachToolsConflictCopy) {
  struct Case {
    const char* name;
    std::optional<std::string> original;
  };
  // Only the conflict marker is cut out: "Ann (the Bold)" keeps its own parentheses and loses just
  // the second pair.
  for (const Case& c : std::initializer_list<Case>{
           {"ann.sync-conflict-20270105-010203-ABCDEFG.json", "ann.json"},  // Syncthing
           {"ann (Bo's conflicted copy 2027-01-05).json", "ann.json"},      // Dropbox
           {"ann (conflicted copy 2027-01-05 010203).json", "ann.json"},    // Nextcloud
           {"Ann (the Bold) (conflicted copy 2027-01-05).json", "Ann (the Bold).json"},
           {"ann.json", std::nullopt},
           {"ann (2).json", std::nullopt},
           {".sync-conflict-x.json", std::nullopt},  // no name before it
           {"conflicted copy.json", std::nullopt},
       })
    EXPECT_EQ(conflict_copy_of(c.name), c.original) << c.name;
}

}  // namespace
}  // namespace rolk
