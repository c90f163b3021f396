/*
 * Checks the variables that run watches on every write, and int_or, which reads a whole number
 * from them. Watches run in the order they were added, during the call to set. The tests fix what
 * happens when a watch writes to its own variable or removes another watch during such a run.
 */
#include "common/observable.h"

#include <gtest/gtest.h>

#include "common/int_or.h"

namespace rolk {

TEST(Observable, EveryWriteRunsWatchesInOrderEvenWhenUnchanged) {
  TextVar var("a");
  std::string log;
  var.watch([&] { log += "1"; });
  var.watch([&] { log += "2"; });
  var.set("a");
  var.set("b");
  EXPECT_EQ(log, "1212");
}

TEST(Observable, WriteFromOwnWatchChangesValueWithoutRerunningWatches) {
  IntVar var("1");
  int runs = 0;
  var.watch([&] {
    ++runs;
    var.set("99");
  });
  // The value becomes "5", then the watch sets "99". That inner write is stored but starts no
  // second round, so runs stays at 1.
  var.set("5");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(var.get(), "99");
  var.set("6");  // the guard is released afterwards
  EXPECT_EQ(runs, 2);
}

TEST(Observable, UnwatchByIdAndByOwner) {
  BoolVar var(false);
  int a = 0, b = 0, c = 0;
  // Only the address of this variable matters; it marks the watches that are to be removed
  // together.
  int owner = 0;
  const auto id = var.watch([&] { ++a; });
  var.watch([&] { ++b; }, &owner);
  var.watch([&] { ++c; }, &owner);
  EXPECT_EQ(var.watch_ids().size(), 3u);
  var.unwatch(id);
  var.set(true);
  var.unwatch_owner(&owner);
  var.set(false);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(var.watch_count(), 0u);
}

TEST(Observable, WatchRemovedByEarlierWatchDoesNotRun) {
  TextVar var;
  int second_runs = 0;
  WatchId second = 0;
  // The id is captured by reference because the second watch is added later; by the time of the
  // write it is filled in.
  var.watch([&] { var.unwatch(second); });
  second = var.watch([&] { ++second_runs; });
  var.set("x");
  EXPECT_EQ(second_runs, 0);
}

TEST(IntOr, ReadsWholeNumbersOnly) {
  struct Case {
    const char* text;
    std::int64_t text_var;  // through a text variable
    std::int64_t int_var;   // through an integer variable
  };
  // A text variable accepts only whole numbers. An integer variable also takes fractions and
  // exponents and cuts towards zero, so "-3.9" gives -3 and "1e3" gives 1000. The twenty-digit
  // number does not fit 64 bits and yields the fallback 7.
  const Case cases[] = {
      {" 12 ", 12, 12}, {"+3", 3, 3},  {"-3", -3, -3},   {"3.5", 7, 3}, {"-3.9", 7, -3},
      {"", 7, 7},       {"abc", 7, 7}, {"1e3", 7, 1000}, {"--1", 7, 7}, {"99999999999999999999", 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextVar text(c.text);
    IntVar integer(c.text);
    EXPECT_EQ(int_or(&text, 7), c.text_var);
    EXPECT_EQ(int_or(&integer, 7), c.int_var);
  }
  EXPECT_EQ(int_or(static_cast<TextVar*>(nullptr)), 0);
}

}  // namespace rolk
