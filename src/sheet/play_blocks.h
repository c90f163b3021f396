#pragma once
// The sheet's blocks for play at the table: HP and EP as rows of tick boxes with the points
// already taken ticked, lines for conditions, and a mecha's HP boxes on its page.
#include <cstddef>
#include <string>
#include <vector>

#include "model/character_report.h"
#include "sheet/page_flow.h"
#include "sheet/pdf_canvas.h"
#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

// Tick boxes: one a point, in groups of five, at most MAX_BOX_ROWS rows; a larger maximum gets a
// write-in line instead.
inline constexpr double BOX = mm(3);
inline constexpr double BOX_GAP = mm(0.7);
inline constexpr double GROUP_GAP = mm(2);
inline constexpr double BOX_ROW_H = mm(3.9);
inline constexpr std::size_t MAX_BOX_ROWS = 3;
// Where a pool's boxes start after its label.
inline constexpr double POOL_LABEL_W = mm(22);
// At least this many condition lines, to write in; more when more conditions hold.
inline constexpr std::size_t CONDITION_LINES = 3;

struct TickBox {
  double x = 0;
  double y = 0;  // bottom edge
  bool ticked = false;
};

// The boxes of `pool` in a band from `x`, `w` wide, its first row's top at `top`; none when the
// maximum needs more than MAX_BOX_ROWS rows or is not tracked (the write-in line then).
std::vector<TickBox> pool_boxes(const PoolLine& pool, double x, double top, double w);
// How tall the boxes (or the write-in line) of `pool` stand in a band `w` wide.
double pool_height(const PoolLine& pool, double w);

// Whether the play block's bar, HP and EP rows and one condition line fit under flow.y.
bool play_fits(const PageFlow& flow, const CharacterReport& report);
// The play block from flow.y: its bar, the HP and EP rows, the conditions that hold and empty
// lines to write in (at least CONDITION_LINES, more while they fit above `reserve`, the height of
// what must still follow on the page). Returns flow.y after it.
double draw_play(PageFlow& flow, const CharacterReport& report, double reserve);
// The height a mecha's HP row adds to its block, and the row drawn across the page from `top`
// (returning the y under it).
double mecha_pool_h(const MechaReport& mecha);
double draw_mecha_pool(PdfCanvas& c, double top, const MechaReport& mecha);

}  // namespace rolk::sheet
