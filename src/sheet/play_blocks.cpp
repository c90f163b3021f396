/*
 * Draws the play block of a character sheet and a mecha's HP row, working down the page from a top
 * y. box_rows makes the choice between tick boxes and the write-in line, and pool_height and
 * pool_boxes both go by it, so the space measured agrees with the space drawn. draw_play asks for
 * room first, then draws the pools and condition lines with a local y that it hands back through
 * flow.y.
 */
#include "sheet/play_blocks.h"

#include <algorithm>
#include <cmath>

#include "config/config.h"
#include "sheet/sheet_helpers.h"

namespace rolk::sheet {
namespace {

constexpr double ROW_H = mm(5);
constexpr double GROUP_W = 5 * BOX + 4 * BOX_GAP;
constexpr double WRITE_IN_W = mm(24);
constexpr Rgb C_TICK = rgb_hex(0x8b1a1a);

// GROUP_GAP is added to the width because the last group has no gap after it. Across the page, 186
// - 22 = 164 mm are left for boxes: 166 / 19.8 = 8.38, so 8 groups, 40 boxes a row. A narrower
// band than one group still gives 5, so callers never divide by zero.
std::size_t boxes_per_row(double w) {
  const auto groups = static_cast<std::size_t>(std::floor((w + GROUP_GAP) / (GROUP_W + GROUP_GAP)));
  return std::max<std::size_t>(groups, 1) * 5;
}

// The rows the boxes of `pool` take; 0 when it gets the write-in line.
std::size_t box_rows(const PoolLine& pool, double w) {
  if (!pool.tracked || pool.max == 0) {
    return 0;
  }
  const std::size_t per_row = boxes_per_row(w);
  // Rounded up: at 40 a row, 45 points take (45 + 39) / 40 = 2 rows. 120 points just fill 3 rows;
  // 121 get the write-in line.
  const std::size_t rows = (static_cast<std::size_t>(pool.max) + per_row - 1) / per_row;
  return rows <= MAX_BOX_ROWS ? rows : 0;
}

// "Current: ____ / 400", the current value written on the line when something was taken.
void draw_write_in(PdfCanvas& c, double x, double top, const PoolLine& pool) {
  const double base = top - mm(3);
  const std::string label = t("pdf_current", "Current:");
  draw_text(c, x, base, label, Font::Helvetica, 7, C_DIM);
  const double line_x = x + c.text_width(label, Font::Helvetica, 7) + mm(1.5);
  c.line(line_x, base - mm(0.6), line_x + WRITE_IN_W, base - mm(0.6), C_RULE, 0.4);
  if (pool.tracked && !pool.full()) {
    draw_text(c, line_x + WRITE_IN_W / 2, base, std::to_string(pool.current), Font::HelveticaBold, 8, C_TICK,
              Align::Centre);
  }
  draw_text(c, line_x + WRITE_IN_W + mm(1.5), base, "/ " + pool.maximum.text(), Font::Helvetica, 7, C_DIM);
}

// One pool: its label and maximum, then its boxes or its write-in line. Returns the y under it.
double draw_pool(PdfCanvas& c, double x, double top, double w, const std::string& label,
                 const PoolLine& pool) {
  draw_text(c, x + 2, top - mm(3), label, Font::HelveticaBold, 8, C_BLACK);
  // The maximum, and what is left of it once something was taken, between the label and the boxes.
  const double figures_x = x + POOL_LABEL_W - mm(2);
  const double room = figures_x - (x + 2 + c.text_width(label, Font::HelveticaBold, 8) + mm(1.5));
  const bool taken = pool.tracked && !pool.full();
  const std::string max_text = taken ? "/" + pool.maximum.text() : pool.maximum.text();
  const std::string current = taken ? std::to_string(pool.current) : std::string();
  const double wide =
      c.text_width(max_text, Font::Helvetica, 8) + c.text_width(current, Font::HelveticaBold, 8);
  // Text width grows in step with font size, so 50 pt of figures in 40 pt of room come to size
  // 6.39; the 0.999 absorbs rounding. A long label can make the room negative, which ends in the
  // cut-short line below.
  const double size = wide <= room ? 8 : 8 * room / wide * 0.999;
  if (size < 5) {
    // Figures too long for any readable size: one line, cut short.
    draw_text(c, figures_x, top - mm(3), fitted(c, current + max_text, Font::Helvetica, 8, room, 5).text,
              Font::Helvetica, 5, C_DIM, Align::Right);
  } else {
    draw_text(c, figures_x, top - mm(3), max_text, Font::Helvetica, size, C_DIM, Align::Right);
    if (taken) {
      // Ends where the maximum begins, so the two pieces read as one figure, such as 35/50.
      draw_text(c, figures_x - c.text_width(max_text, Font::Helvetica, size), top - mm(3), current,
                Font::HelveticaBold, size, C_TICK, Align::Right);
    }
  }
  const double box_x = x + POOL_LABEL_W;
  const double box_w = w - POOL_LABEL_W;
  const std::vector<TickBox> boxes = pool_boxes(pool, box_x, top, box_w);
  if (boxes.empty()) {
    draw_write_in(c, box_x, top, pool);
  }
  for (const TickBox& b : boxes) {
    c.rect(b.x, b.y, BOX, BOX, C_WHITE, C_RULE, 0.5);
    if (b.ticked) {
      const double in = mm(0.5);
      c.line(b.x + in, b.y + in, b.x + BOX - in, b.y + BOX - in, C_TICK, 0.9);
      c.line(b.x + in, b.y + BOX - in, b.x + BOX - in, b.y + in, C_TICK, 0.9);
    }
  }
  return top - pool_height(pool, w);
}

std::string rounds_cell(const ConditionLine& line) {
  return line.rounds ? std::to_string(*line.rounds) : std::string();
}

}  // namespace

std::vector<TickBox> pool_boxes(const PoolLine& pool, double x, double top, double w) {
  std::vector<TickBox> boxes;
  const std::size_t rows = box_rows(pool, w);
  if (rows == 0) {
    return boxes;
  }
  const std::size_t per_row = boxes_per_row(w);
  const auto count = static_cast<std::size_t>(pool.max);
  // A negative taken count ticks nothing, and one beyond the maximum ticks every box.
  const auto ticked = static_cast<std::size_t>(std::clamp<std::int64_t>(pool.taken(), 0, pool.max));
  boxes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = i / per_row;
    const std::size_t col = i % per_row;
    const std::size_t group = col / 5;
    // At 40 a row, box 47 is in row 1, column 7, so group 1, place 2: x + 19.8 mm + 2 x 3.7 mm.
    const double bx = x + static_cast<double>(group) * (GROUP_W + GROUP_GAP) +
                      static_cast<double>(col % 5) * (BOX + BOX_GAP);
    boxes.push_back({bx, top - mm(0.4) - static_cast<double>(row) * BOX_ROW_H - BOX, i < ticked});
  }
  return boxes;
}

// Takes the whole band's width, label included, whereas pool_boxes takes the part right of the
// label; both must reach the same box width, or the next block would start at the wrong height.
// The write-in line counts as one row.
double pool_height(const PoolLine& pool, double w) {
  const std::size_t rows = box_rows(pool, w - POOL_LABEL_W);
  return static_cast<double>(std::max<std::size_t>(rows, 1)) * BOX_ROW_H + mm(1);
}

double play_head_h(const CharacterReport& report) {
  return mm(1) + SECT_H + pool_height(report.hp_now, FULL_W) + pool_height(report.ep_now, FULL_W) + mm(4) +
         ROW_H;
}

// Leaves out the reserve that draw_play adds to the same height, so a caller with a reserve needs
// more room than this tests.
bool play_fits(const PageFlow& flow, const CharacterReport& report) {
  return flow.fits(flow.y, play_head_h(report));
}

double draw_play(PageFlow& flow, const CharacterReport& report, double reserve) {
  PdfCanvas& c = flow.canvas();
  flow.make_room(play_head_h(report) + reserve);
  double y = section(c, M, flow.y - mm(1), FULL_W, t("pdf_play", "At the Table"));
  y = draw_pool(c, M, y, FULL_W, t("pdf_hp", "HP"), report.hp_now);
  y = draw_pool(c, M, y, FULL_W, t("pdf_ep", "EP"), report.ep_now);

  // The conditions that hold, then empty lines to write in while they fit above `reserve`.
  const double rounds_x = M + FULL_W - mm(14);
  draw_text(c, M + 2, y - mm(3.2), t("pdf_conditions", "Conditions"), Font::HelveticaBold, 7, C_DIM);
  draw_text(c, rounds_x, y - mm(3.2), t("pdf_col_rounds", "Rounds"), Font::HelveticaBold, 7, C_DIM);
  y -= mm(4);
  const std::size_t lines = std::max(CONDITION_LINES, report.conditions.size());
  for (std::size_t i = 0; i < lines; ++i) {
    const bool filled = i < report.conditions.size();
    // A condition that holds needs just its own row and may go into the reserve, since it has to
    // be printed. An empty line must leave the reserve free and is dropped otherwise, except the
    // first, which moves to a new page so that there is at least one line.
    if (!flow.fits(y, ROW_H + (filled ? 0 : reserve))) {
      if (!filled && i > 0) {
        break;
      }
      flow.new_page();
      y = flow.y;
    }
    const double base = y - mm(3.5);
    if (filled) {
      const ConditionLine& line = report.conditions[i];
      std::string text = line.name;
      if (!line.note.empty()) {
        text += " \u2014 " + line.note;
      }
      draw_text(c, M + 2, base, truncated(c, text, Font::Helvetica, 7.5, rounds_x - M - mm(4)),
                Font::Helvetica, 7.5);
      draw_text(c, rounds_x, base, rounds_cell(line), Font::Helvetica, 7.5);
    }
    c.line(M, y - ROW_H, M + FULL_W, y - ROW_H, C_RULE, 0.3);
    y -= ROW_H;
  }
  flow.y = y;
  return y;
}

// Uses the same FULL_W as draw_mecha_pool; with another width the rows counted could differ from
// those drawn.
double mecha_pool_h(const MechaReport& mecha) { return pool_height(mecha.hp_now, FULL_W); }

double draw_mecha_pool(PdfCanvas& c, double top, const MechaReport& mecha) {
  return draw_pool(c, M, top, FULL_W, t("pdf_hp", "HP"), mecha.hp_now);
}

}  // namespace rolk::sheet
