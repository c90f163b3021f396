#include "sheet/page_plan.h"

#include <algorithm>
#include <cmath>

#include "sheet/sheet_geometry.h"

namespace rolk::sheet {
namespace {

// The heights are millimetre multiples converted to points; the slack lets a nominal value
// that falls exactly on a row boundary (165 mm is 33 rows) or on the page's room count as
// exactly that.
constexpr double SLACK = 1e-6;

// What page 1 takes as drawn with `rows` rows in its longer column: details, stats, the two
// columns, the weapon table, the skills and the notes, each with its section bar and gaps.
double page1_h(std::size_t rows, std::size_t weapons, std::size_t bought_skills) {
  const double skills = bought_skills == 0 ? 0 : skill_h(bought_skills) + mm(2);
  return SECT_H + DET_H + mm(3) + mm(20) + SECT_H + mm(5) * (static_cast<double>(rows) + 1) + mm(3) + SECT_H +
         mm(5) + mm(9) * static_cast<double>(weapons) + mm(2) + skills + mm(1) + SECT_H + EQUIP_H;
}

}  // namespace

double weap_h(std::size_t weapons) { return mm(9.0 * static_cast<double>(weapons) + 5) + mm(3); }

double skill_h(std::size_t bought_skills) {
  if (bought_skills == 0) {
    return 0;
  }
  const std::size_t pairs = (bought_skills + 1) / 2;  // two skills share a row
  return static_cast<double>(pairs) * mm(4.5) + mm(6);
}

double mecha_block_h(std::size_t attributes, std::size_t defects, std::size_t weapons) {
  const auto rows = static_cast<double>(std::max<std::size_t>({attributes, defects, 1}));
  return mm(8) + MECHA_DET_H + mm(2) + SECT_H + (rows + 1) * mm(5) + mm(2) + SECT_H +
         mm(9.0 * static_cast<double>(weapons) + 5) + mm(3);
}

double avail_col(double weapon_h, double skill_h) {
  // The skills bar is counted even when no skill is bought and the bar is not drawn.
  return CONTENT_TOP - DET_H - mm(3) - mm(16) - mm(3) - SECT_H - SECT_H - weapon_h - SECT_H - skill_h -
         SECT_H - EQUIP_H - mm(4);
}

std::size_t rows_fit(double avail_col) {
  const double rows = std::trunc(avail_col / mm(5) + SLACK);
  return rows >= 1 ? static_cast<std::size_t>(rows) : 1;
}

PagePlan plan_pages(std::size_t attribute_rows, std::size_t defect_rows, double weapon_h, double skill_h,
                    const std::vector<double>& mecha_heights, double bottom) {
  PagePlan plan;
  plan.rows_fit = rows_fit(avail_col(weapon_h, skill_h));
  plan.need_p2 = attribute_rows > plan.rows_fit || defect_rows > plan.rows_fit;

  // The first block of the first mecha page counts its 4 mm gap, the first block of a later
  // page does not; the pages come out as the sheet has always planned them.
  const double avail_mecha = CONTENT_TOP - bottom;
  std::vector<std::size_t> group;
  double used = 0;
  for (std::size_t i = 0; i < mecha_heights.size(); ++i) {
    const double h = mecha_heights[i];
    if (!group.empty() && used + h + mm(4) > avail_mecha + SLACK) {
      plan.mecha_pages.push_back(std::move(group));
      group = {i};
      used = h;
    } else {
      group.push_back(i);
      used += h + mm(4);
    }
  }
  if (!group.empty()) {
    plan.mecha_pages.push_back(std::move(group));
  }
  plan.total_pages = 1 + (plan.need_p2 ? 1 : 0) + plan.mecha_pages.size();
  return plan;
}

std::size_t page1_rows(std::size_t rows_fit, std::size_t attribute_rows, std::size_t defect_rows,
                       std::size_t weapons, std::size_t bought_skills, double bottom) {
  // Planned down to the page-number line, 3 mm under the margin, as page 1 always was: what the
  // plan lets reach past the margin the page flow moves to the next page.
  const double room = CONTENT_TOP - (bottom - mm(3));
  const std::size_t shown = std::min(rows_fit, std::max(attribute_rows, defect_rows));
  if (page1_h(shown, weapons, bought_skills) <= room + SLACK) {
    return rows_fit;
  }
  const double rows = std::floor((room - page1_h(0, weapons, bought_skills)) / mm(5) + SLACK);
  return rows >= 1 ? static_cast<std::size_t>(rows) : rows_fit;
}

}  // namespace rolk::sheet
