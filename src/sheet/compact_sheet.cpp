#include "sheet/compact_sheet.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "config/config.h"
#include "config/placeholders.h"
#include "sheet/sheet_helpers.h"

namespace rolk::sheet {
namespace {

constexpr double ROW_H = mm(5);

std::string more_text(std::size_t left_out) {
  return fill_placeholders(t("pdf_more_rows", "\u2026 {n} more"), {{"n", std::to_string(left_out)}});
}

// One weapon on one line: name, level, damage, cost, advantages and defects.
std::string weapon_text(const WeaponLine& w) {
  return w.label + "   " + t("label_lv_col", "Lv") + " " + w.level.text() + "   " +
         t("label_dmg_abbr", "Dmg") + " " + w.damage.value().text() + "   " + t("pdf_col_cp", "CP") + " " +
         w.cost.value().text() + "   " + t("pdf_adv", "Adv:") + " " + adv_str(w.advantages) + "   " +
         t("pdf_def", "Def:") + " " + adv_str(w.defects);
}

// The rows of a list that fit in `room` rows, the last one giving way to "… N more" when some are
// left out.
std::size_t shown_rows(std::size_t rows, std::size_t room) {
  return rows <= room ? rows : (room == 0 ? 0 : room - 1);
}

void more_row(PdfCanvas& c, double x, double y, double w, std::size_t left_out) {
  draw_text(c, x + 2, y - mm(3.8), truncated(c, more_text(left_out), Font::HelveticaOblique, 7.5, w - 4),
            Font::HelveticaOblique, 7.5, C_DIM);
}

// "At the Table   HP 33 / 40   EP 20 / 20": the current figures of play on one line.
std::string play_text(const CharacterReport& report) {
  // A pool that is not tracked (its maximum no whole number in range) leaves a blank to write in,
  // as the full sheet's write-in line does.
  auto pool = [](const std::string& label, const PoolLine& p) {
    if (!p.tracked) return label + " ____ / " + p.maximum.text();
    return label + " " + std::to_string(p.current) + " / " + std::to_string(p.max);
  };
  return t("pdf_play", "At the Table") + "   " + pool(t("pdf_hp", "HP"), report.hp_now) + "   " +
         pool(t("pdf_ep", "EP"), report.ep_now);
}

}  // namespace

void draw_compact_sheet(PageFlow& flow, const CharacterReport& report, const std::vector<AttrRow>& attributes,
                        const std::vector<AttrRow>& defects) {
  PdfCanvas& c = flow.canvas();
  double y = draw_stats(c, CONTENT_TOP, report.derived.value()) - mm(1);

  // The page's rows go to the two columns and the weapons, each list as much as it needs while
  // all fit, else the weapons keep up to a third of them.
  const double room = y - flow.bottom() - 2 * SECT_H - ROW_H - mm(4);
  const auto rows = static_cast<std::size_t>(std::max(0.0, std::floor(room / ROW_H + 1e-6)));
  const std::size_t column_rows = std::max(attributes.size(), defects.size());
  const std::size_t weapons = report.weapons.size();
  std::size_t weapon_room = weapons;
  std::size_t column_room = column_rows;
  if (column_rows + weapons > rows) {
    weapon_room = std::min(weapons, std::max(rows / 3, rows > column_rows ? rows - column_rows : 0));
    column_room = rows - weapon_room;
  }

  const double top = y;
  double end = y;
  for (const auto& [list, x, bar, heading] :
       {std::tuple{&attributes, M, t("pdf_attributes", "Attributes"), t("pdf_col_cp", "CP")},
        std::tuple{&defects, COL2_X, t("pdf_defects", "Defects"), t("pdf_col_refund", "Refund")}}) {
    const std::size_t shown = shown_rows(list->size(), column_room);
    const double table_top = section(c, x, top, COL_W, bar);
    const double table_end =
        draw_attr_table(c, x, table_top, COL_W, std::span<const AttrRow>(*list).first(shown), heading);
    if (shown < list->size()) {
      more_row(c, x, table_end + mm(2), COL_W, list->size() - shown);
      end = std::min(end, table_end - ROW_H);
    } else {
      end = std::min(end, table_end);
    }
  }

  y = section(c, M, end - mm(1), FULL_W, t("pdf_weapons", "Weapons"));
  const std::size_t shown = shown_rows(weapons, weapon_room);
  for (std::size_t i = 0; i < shown; ++i) {
    rr(c, M, y - ROW_H, FULL_W, ROW_H, stripe(i));
    draw_text(c, M + 2, y - mm(3.8),
              truncated(c, weapon_text(report.weapons[i]), Font::Helvetica, 7.5, FULL_W - 4), Font::Helvetica,
              7.5, C_BLACK);
    y -= ROW_H;
  }
  if (shown < weapons) {
    more_row(c, M, y, FULL_W, weapons - shown);
    y -= ROW_H;
  }
  // The current HP and EP where the page has a line left; the compact sheet has no room for the
  // full block of play with its boxes and conditions.
  if (flow.fits(y - mm(1), ROW_H)) {
    y -= mm(1);
    rr(c, M, y - ROW_H, FULL_W, ROW_H, C_HDRBG);
    draw_text(c, M + 2, y - mm(3.8), truncated(c, play_text(report), Font::HelveticaBold, 7.5, FULL_W - 4),
              Font::HelveticaBold, 7.5, C_WHITE);
    y -= ROW_H;
  }
  flow.y = y;
}

}  // namespace rolk::sheet
