#pragma once
// Which rows and blocks go on which page, decided from estimated block heights before anything
// is drawn. Page 1 holds the first `rows_fit` attribute and defect rows; the rest go to a
// continuation page; the mecha follow in groups, one group per page.
#include <cstddef>
#include <vector>

#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

// Estimated heights in points.
double weap_h(std::size_t weapons);
double skill_h(std::size_t bought_skills);
double mecha_block_h(std::size_t attributes, std::size_t defects, std::size_t weapons);

// Room left for the attribute and defect columns on page 1, and the rows that fit in it (at
// least one, however little room there is).
double avail_col(double weapon_h, double skill_h);
std::size_t rows_fit(double avail_col);

struct PagePlan {
  std::size_t rows_fit = 1;
  bool need_p2 = false;
  std::vector<std::vector<std::size_t>> mecha_pages;  // indexes of the mecha on each mecha page
  std::size_t total_pages = 1;
};

// `bottom` is the lowest y a block may reach (the A4 page's bottom margin unless told).
PagePlan plan_pages(std::size_t attribute_rows, std::size_t defect_rows, double weapon_h, double skill_h,
                    const std::vector<double>& mecha_heights, double bottom = M);

// The plan's estimates leave out the notes bar and the table headings, so a page 1 filled up to
// `rows_fit` runs past the page-number line (3 mm under the bottom margin). Where it would, fewer
// rows stay on page 1: as many as let page 1 end above it (the rest join the continuation page),
// or `rows_fit` still
// when not even one row would make it fit (then the weapons, skills or notes continue on the
// next page instead). Every page 1 that fits keeps `rows_fit`.
std::size_t page1_rows(std::size_t rows_fit, std::size_t attribute_rows, std::size_t defect_rows,
                       std::size_t weapons, std::size_t bought_skills, double bottom = M);

}  // namespace rolk::sheet
