/*
 * Checks the arithmetic that spreads a sheet over pages, without drawing anything. The table test
 * turns row counts into heights with the estimate functions, passes them to plan_pages and
 * compares the whole plan; the other tests pin the estimates and the row count on their own. An
 * error in an estimate can therefore show up in several tests at once.
 */
#include "sheet/page_plan.h"

#include <gtest/gtest.h>

#include <vector>

#include "sheet/sheet_geometry.h"

namespace rolk::sheet {
namespace {

struct MechaShape {
  std::size_t attributes, defects, weapons;
};

TEST(PagePlan, PlanTable) {
  struct Row {
    const char* name;
    std::size_t attributes, defects, weapons, skills;
    std::vector<MechaShape> mecha;
    std::size_t rows_fit;
    bool need_p2;
    std::vector<std::vector<std::size_t>> mecha_pages;
    std::size_t total_pages;
  };
  // A block takes 54 mm with one row, 5 mm for each further row of its longer list and 9 mm for
  // each weapon: 54 + 8 * 5 + 4 * 9 = 130.
  const MechaShape nine_by_four{9, 0, 4};  // planning height 130 mm
  const MechaShape fifty_rows{50, 0, 0};   // 299 mm, taller than the 265 mm of a page
  const MechaShape small{0, 0, 0};         // 54 mm
  // An empty sheet leaves 183 mm for rows of 5 mm, so 36 fit; one weapon leaves 174 mm and 34
  // rows. Of three 130 mm mecha, two do not fit the first mecha page, 4 + 130 + 4 + 130 = 268 mm
  // against 265, but do fit a later one at 264 mm.
  const Row rows[] = {
      {"no rows at all", 0, 0, 0, 0, {}, 36, false, {}, 1},
      {"36 attributes fill page 1", 36, 0, 0, 0, {}, 36, false, {}, 1},
      {"37 attributes spill onto page 2", 37, 2, 0, 0, {}, 36, true, {}, 2},
      {"defects alone can spill", 0, 37, 0, 0, {}, 36, true, {}, 2},
      {"each weapon costs 9 mm", 0, 0, 1, 0, {}, 34, false, {}, 1},
      {"a tie on a row boundary counts in full (165 mm)", 33, 0, 2, 0, {}, 33, false, {}, 1},
      {"five skills take 19.5 mm", 0, 0, 0, 5, {}, 32, false, {}, 1},
      {"negative room still keeps one row", 2, 1, 25, 0, {}, 1, true, {}, 2},
      {"three mecha: later pages start without the 4 mm gap",
       0,
       0,
       0,
       0,
       {nine_by_four, nine_by_four, nine_by_four},
       36,
       false,
       {{0}, {1, 2}},
       3},
      {"three mecha after a continuation page",
       37,
       0,
       0,
       0,
       {nine_by_four, nine_by_four, nine_by_four},
       36,
       true,
       {{0}, {1, 2}},
       4},
      {"a 50-row mecha gets a page of its own",
       0,
       0,
       0,
       0,
       {small, fifty_rows, small},
       36,
       false,
       {{0}, {1}, {2}},
       4},
      {"an oversized first mecha stands alone too",
       0,
       0,
       0,
       0,
       {fifty_rows, small},
       36,
       false,
       {{0}, {1}},
       3},
      {"small mecha share a page", 0, 0, 0, 0, {small, small, small, small}, 36, false, {{0, 1, 2, 3}}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<double> heights;
    for (const MechaShape& m : row.mecha) {
      heights.push_back(mecha_block_h(m.attributes, m.defects, m.weapons));
    }
    const PagePlan plan =
        plan_pages(row.attributes, row.defects, weap_h(row.weapons), skill_h(row.skills), heights);
    EXPECT_EQ(plan.rows_fit, row.rows_fit);
    EXPECT_EQ(plan.need_p2, row.need_p2);
    EXPECT_EQ(plan.mecha_pages, row.mecha_pages);
    // Page 1, the continuation page if needed, and the mecha pages: 1 + 1 + 2 = 4 for 37
    // attributes with three mecha.
    EXPECT_EQ(plan.total_pages, row.total_pages);
  }
}

TEST(PagePlan, HeightEstimates) {
  EXPECT_NEAR(weap_h(0), mm(8), 1e-9);
  EXPECT_NEAR(weap_h(3), mm(35), 1e-9);
  EXPECT_EQ(skill_h(0), 0);
  EXPECT_NEAR(skill_h(1), mm(10.5), 1e-9);
  EXPECT_NEAR(skill_h(5), mm(19.5), 1e-9);
  EXPECT_NEAR(mecha_block_h(0, 0, 0), mm(54), 1e-9);  // one row even without rows
  EXPECT_NEAR(mecha_block_h(9, 2, 4), mm(130), 1e-9);
  EXPECT_NEAR(mecha_block_h(1, 7, 0), mm(84), 1e-9);  // the longer list counts
  EXPECT_NEAR(avail_col(weap_h(0), skill_h(0)), mm(183), 1e-9);
}

TEST(PagePlan, RowsFitNeverBelowOne) {
  EXPECT_EQ(rows_fit(-mm(500)), 1u);
  EXPECT_EQ(rows_fit(0), 1u);
  // Part of a row does not count: 9.9 mm holds one row of 5 mm, 10 mm holds two.
  EXPECT_EQ(rows_fit(mm(9.9)), 1u);
  EXPECT_EQ(rows_fit(mm(10)), 2u);
  EXPECT_EQ(rows_fit(mm(183)), 36u);
}

}  // namespace
}  // namespace rolk::sheet
