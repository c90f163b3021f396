/*
 * Draws the blocks of the sheet from the top down, with y falling as blocks are added. Functions
 * given a plain y hang their block from it and leave page breaks to the caller. Functions given a
 * PageFlow reserve room for a heading together with its first row, start new pages when the rows
 * run out of space, and leave flow.y under what they drew. Text that overflows a fixed box is
 * returned as wrapped lines, which draw_continued_text can print further on.
 */
#include "sheet/sheet_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "config/config.h"
#include "formula/typed_value.h"
#include "sheet/play_blocks.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_helpers.h"

namespace rolk::sheet {
namespace {

constexpr double ROW_H = mm(5);
constexpr double SKILL_ROW_H = mm(4.5);
// Has to equal the two steps draw_weapon_table moves down per weapon, ROW_H (5 mm) and then 4 mm,
// because the page-break test there relies on it.
constexpr double WEAPON_ROW_H = mm(9);  // its line of figures and its advantages line

// A table's heading row: grey band, a rule under it, headings in small bold grey.
void heading_row(PdfCanvas& c, double x, double y, double w,
                 const std::vector<std::pair<double, std::string>>& heads) {
  // The band hangs down from y. Nothing is returned, so the caller lowers its own y by ROW_H
  // before the first row.
  rr(c, x, y - ROW_H, w, ROW_H, C_GREY2);
  c.line(x, y - ROW_H, x + w, y - ROW_H, C_RULE, 0.3);
  for (const auto& [hx, label] : heads) {
    draw_text(c, hx + 1, y - mm(3.5), label, Font::HelveticaBold, 6.5, C_DIM);
  }
}

}  // namespace

std::vector<AttrRow> attr_rows(const std::vector<EntryLine>& lines) {
  std::vector<AttrRow> rows;
  rows.reserve(lines.size());
  for (const EntryLine& e : lines) {
    rows.push_back({e.name, e.level, e.cost.value(), e.desc});
  }
  return rows;
}

void draw_header(PdfCanvas& c, const HeaderContent& header, const PaperFrame& paper) {
  // The bands run from edge to edge of the paper, which on Letter begins left of the design's x =
  // 0; the logo and boxes below keep to the design's own margins.
  rr(c, paper.left_edge(), PH - HEADER_H, paper.width, HEADER_H, C_HDRBG);
  rr(c, paper.left_edge(), PH - HEADER_H - mm(0.8), paper.width, mm(0.8), C_ACCENT);
  if (header.logo != nullptr) {
    c.image(header.logo, M, PH - HEADER_H + LOGO_PAD, LOGO_W, LOGO_H);
  }

  // The boxes keep their place whether or not a logo is drawn.
  const double cx = M + LOGO_W + mm(5);
  const double cw = PW - cx - M;
  const double bh = HEADER_H - mm(2);
  const double by = PH - HEADER_H + mm(1);
  const bool cp_sp = header.cp_text.has_value();
  // Without character points there are no points boxes, and the name takes the full width.
  const double name_w = cp_sp ? cw / 2 : cw;
  rr(c, cx, by, name_w - 1, bh, C_YELLOW, C_RULE, 0.4);
  draw_text(c, cx + 2, by + bh - mm(3.5), t("pdf_char_name", "Character Name"), Font::Helvetica, 6, C_DIM);
  // A long name is cut at the box's edges rather than run over the logo and the points boxes.
  const std::string name = header.name.empty() ? "Unnamed" : header.name;
  draw_text(c, cx + name_w / 2, by + mm(3), truncated(c, name, Font::HelveticaBold, 10, name_w - 1 - 4),
            Font::HelveticaBold, 10, C_BLACK, Align::Centre);

  if (cp_sp) {
    // Two gaps of 1 mm, one before each box, are taken off before halving, so the second box ends
    // exactly at the right margin, PW - M.
    const double cp_w = (cw - name_w - mm(2)) / 2;
    // cp_text alone decides whether the pair is drawn; a missing sp_text leaves its box with a
    // caption and no figure.
    const std::array<std::pair<std::string, std::string>, 2> boxes = {
        std::pair{t("pdf_char_points", "Character Points"), *header.cp_text},
        std::pair{t("pdf_skill_points", "Skill Points"), header.sp_text.value_or("")}};
    double x = cx + name_w + mm(1);
    for (const auto& [caption, value] : boxes) {
      rr(c, x, by, cp_w, bh, C_YELLOW, C_RULE, 0.4);
      draw_text(c, x + 2, by + bh - mm(3.5), caption, Font::Helvetica, 6, C_DIM);
      draw_fitted(c, x + cp_w / 2, by + mm(3), value, Font::HelveticaBold, 9, cp_w - 4, C_BLACK,
                  Align::Centre);
      x += cp_w + mm(1);
    }
  }
}

void draw_page_number(PdfCanvas& c, std::size_t page, std::size_t total_pages, const PaperFrame& paper) {
  // With the fallback words, page 2 of 5 reads "Page 2 / 5". The total has to be known before the
  // first footer is drawn.
  const std::string footer = t("pdf_page", "Page") + " " + std::to_string(page) + " " + t("pdf_of", "/") +
                             " " + std::to_string(total_pages);
  draw_text(c, PW - M, paper.footer_y(), footer, Font::Helvetica, 7, C_GREY3, Align::Right);
}

// The lines that do not fit the box replace whatever `rest` held, so it ends up empty when
// everything fitted. With a null `rest` they are dropped.
double draw_char_details(PdfCanvas& c, double y, std::string_view details, double w,
                         std::vector<std::string>* rest) {
  const double y2 = section(c, M, y, w, t("pdf_char_details", "Character Details"));
  rr(c, M, y2 - DET_H, w, DET_H, C_YELLOW, C_RULE, 0.4);
  std::vector<std::string> left = draw_boxed_text(c, M, y2, w, DET_H, details);
  if (rest != nullptr) {
    *rest = std::move(left);
  }
  return y2 - DET_H - mm(3);
}

double draw_stats(PdfCanvas& c, double y, const Derived& derived, double w) {
  const double fw = w;
  const double sw = 0.12 * fw;
  const double box_h = mm(16);
  // `key` and `fallback` give the caption, `value` names the entry looked up in `derived`.
  struct Item {
    const char* key;
    const char* fallback;
    const char* value;
  };
  constexpr std::array<Item, 3> STATS = {
      {{"pdf_body", "BODY", "Body"}, {"pdf_mind", "MIND", "Mind"}, {"pdf_soul", "SOUL", "Soul"}}};
  constexpr std::array<Item, 5> DERIVED = {{{"pdf_hp", "HP", "HP"},
                                            {"pdf_ep", "EP", "EP"},
                                            {"pdf_sv", "SV", "SV"},
                                            {"pdf_acv", "ACV", "ACV"},
                                            {"pdf_dcv", "DCV", "DCV"}}};
  double x = M;
  for (const Item& item : STATS) {
    rr(c, x, y - box_h, sw - 1, box_h, C_BLUE, C_RULE, 0.4);
    draw_text(c, x + sw / 2, y - mm(4.5), t(item.key, item.fallback), Font::Helvetica, 6, C_DIM,
              Align::Centre);
    draw_fitted(c, x + sw / 2, y - mm(12), derived.at(item.value).text(), Font::HelveticaBold, 16, sw - 1 - 4,
                C_BLACK, Align::Centre);
    x += sw + mm(1);
  }
  x += mm(4);
  // What is left after three stat boxes, their 1 mm gaps and the 4 mm break is shared by five
  // boxes, each giving up 0.8 mm for the gap after it. The last box therefore ends 0.8 mm short of
  // the block's right edge.
  const double dw = (fw - 3 * sw - mm(3) - mm(4)) / 5 - mm(0.8);
  for (const Item& item : DERIVED) {
    rr(c, x, y - box_h, dw, box_h, C_GREEN, C_RULE, 0.4);
    draw_text(c, x + dw / 2, y - mm(4.5), t(item.key, item.fallback), Font::Helvetica, 6, C_DIM,
              Align::Centre);
    draw_fitted(c, x + dw / 2, y - mm(12), derived.at(item.value).text(), Font::HelveticaBold, 12, dw - 4,
                C_BLACK, Align::Centre);
    x += dw + mm(0.8);
  }
  return y - mm(19);
}

// Draws the heading and all the rows it is given without looking at the bottom of the page, so the
// caller passes no more rows than fit, as draw_columns does. With no rows the heading still
// appears. The result is 2 mm below the last rule.
double draw_attr_table(PdfCanvas& c, double x, double y, double w, std::span<const AttrRow> rows,
                       std::string_view cost_heading) {
  // The shares add up to 1, so a change to one has to be taken from another or the last column
  // leaves the table.
  const std::array<double, 4> widths = {0.43 * w, 0.09 * w, 0.13 * w, 0.35 * w};
  std::array<double, 4> starts{};
  double cx = x;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    starts[i] = cx;
    cx += widths[i];
  }
  heading_row(c, x, y, w,
              {{starts[0], t("pdf_col_name", "Name")},
               {starts[1], t("label_lv_col", "Lv")},
               {starts[2], std::string(cost_heading)},
               {starts[3], t("pdf_col_notes", "Notes")}});
  y -= ROW_H;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AttrRow& row = rows[i];
    // The stripe follows the index within this call, so a table continued on another page starts
    // its pattern afresh.
    rr(c, x, y - ROW_H, w, ROW_H, stripe(i));
    const std::array<std::string, 4> cells = {row.name, row.level.text(), row.cost.text(), row.notes};
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // Figures are shrunk and marked when cut; names and notes are cut at the column's edge.
      if (k == 1 || k == 2) {
        draw_fitted(c, starts[k] + 1, y - mm(3.8), cells[k], Font::Helvetica, 7.5, widths[k] - 3);
      } else {
        draw_text(c, starts[k] + 1, y - mm(3.8), truncated(c, cells[k], Font::Helvetica, 7.5, widths[k] - 3),
                  Font::Helvetica, 7.5, C_BLACK);
      }
    }
    c.line(x, y - ROW_H, x + w, y - ROW_H, C_RULE, 0.2);
    y -= ROW_H;
  }
  return y - mm(2);
}

// Entries with the same key are merged by adding their levels, and keys keep the order in which
// they first appear. Levels A 1, B 2, A 1 give "A x2, B x2", with the display names in place of
// the keys; a total of 1 shows the bare name, and an empty list gives a dash.
std::string adv_str(const KeyLevels& entries) {
  std::vector<std::pair<std::string, Value>> totals;
  for (const KeyLevel& e : entries) {
    // A linear search over a vector keeps the order of first appearance, which a map sorted by key
    // would lose.
    auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& p) { return p.first == e.key; });
    if (it == totals.end()) {
      totals.emplace_back(e.key, Value(e.level_or_1()));
    } else {
      it->second = add(it->second, Value(e.level_or_1()));
    }
  }
  if (totals.empty()) {
    return "\u2014";
  }
  std::string out;
  for (const auto& [key, total] : totals) {
    if (!out.empty()) {
      out += ", ";
    }
    out += display_name(key);
    if (!equals(total, Value(1))) {
      out += " x" + total.text();
    }
  }
  return out;
}

// Draws two tables side by side and splits them over pages at the same row index. With 12 rows
// left, 3 right and room for 10, the first page holds rows 0-9 and 0-2, the next only rows 10-11
// of the left one, unless the right column is marked `always`.
double draw_columns(PageFlow& flow, const Column& left, const Column& right) {
  PdfCanvas& c = flow.canvas();
  // Bars, headings and at least one row stay together.
  flow.make_room(SECT_H + 2 * ROW_H);
  const std::size_t total = std::max(left.rows.size(), right.rows.size());
  std::size_t done = 0;
  double end = flow.y;
  for (;;) {
    // As many rows as fit above the page-number line, at least one.
    const double rows_top = flow.y - SECT_H - ROW_H;
    // The 1e-6 keeps a space of exactly n rows from being rounded down to n - 1. The minimum of 1
    // makes `done` advance on each pass, so the loop ends even where no row fits.
    const auto room =
        static_cast<std::size_t>(std::max(1.0, std::floor((rows_top - flow.bottom()) / ROW_H + 1e-6)));
    const std::size_t count = std::min(room, total - done);
    end = flow.y;
    for (const auto& [column, x] : {std::pair{&left, M}, std::pair{&right, COL2_X}}) {
      // An `always` column gets its bar and headings on each page of the block, even with no rows
      // at all or none left.
      if (!column->always && done >= column->rows.size()) {
        continue;
      }
      const double y = section(c, x, flow.y, COL_W, column->bar);
      // Both ends are clamped to the column's own length, so the shorter column gets an empty span
      // rather than one past its end.
      const std::size_t first = std::min(done, column->rows.size());
      const std::size_t last = std::min(done + count, column->rows.size());
      // Both columns start at flow.y, and the lower of the two ends is kept for what follows.
      end = std::min(end, draw_attr_table(c, x, y, COL_W, column->rows.subspan(first, last - first),
                                          column->cost_heading));
    }
    done += count;
    if (done >= total) {
      break;
    }
    flow.new_page();
  }
  flow.y = end;
  return end;
}

// Each weapon takes a line of figures and a line of advantages and defects, kept on one page. `y`
// is the working position; flow.y is brought up to date only at the end, so it must not be relied
// on inside the loop.
double draw_weapon_table(PageFlow& flow, double x, double w, std::string_view bar,
                         const std::vector<WeaponLine>& weapons, std::string_view cost_heading) {
  PdfCanvas& c = flow.canvas();
  // An empty list still gets its bar and heading, so only their height is reserved then.
  flow.make_room(SECT_H + ROW_H + (weapons.empty() ? 0 : WEAPON_ROW_H));
  double y = section(c, x, flow.y, w, bar);
  const std::array<double, 5> widths = {0.28 * w, 0.06 * w, 0.09 * w, 0.08 * w, 0.05 * w};
  std::array<double, 5> starts{};
  double dx = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    starts[i] = x + dx;
    dx += widths[i];
  }
  // The five columns take 56% of the width; the description has the other 44%, less 2 pt.
  const double desc_w = w - dx - 2;
  const std::vector<std::pair<double, std::string>> heads = {
      {starts[0], t("pdf_col_name", "Name")}, {starts[1], t("label_lv_col", "Lv")},
      {starts[2], std::string(cost_heading)}, {starts[3], t("label_dmg_abbr", "Dmg")},
      {starts[4], t("pdf_col_gm", "G/M")},    {x + dx, t("pdf_col_desc", "Desc")}};
  heading_row(c, x, y, w, heads);
  y -= ROW_H;
  const std::string adv_label = t("pdf_adv", "Adv:");
  const std::string def_label = t("pdf_def", "Def:");
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    if (!flow.fits(y, WEAPON_ROW_H)) {
      // The rows go on under the table's heading row at the top of the next page.
      flow.new_page();
      // new_page moves flow.y, so the local y has to be read again before drawing. The headings
      // are repeated here, the section bar is not.
      y = flow.y;
      heading_row(c, x, y, w, heads);
      y -= ROW_H;
    }
    const WeaponLine& weap = weapons[i];
    rr(c, x, y - mm(9), w, mm(9), stripe(i));
    const std::array<std::string, 5> cells = {weap.name, weap.level.text(), weap.cost.value().text(),
                                              weap.damage.value().text(), weap.gear ? "\u2713" : " "};
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // Level, cost and damage shrink before they are cut, since a figure that lost its last
      // digits unmarked would read as another number.
      if (k >= 1 && k <= 3) {
        draw_fitted(c, starts[k] + 1, y - mm(3.8), cells[k], Font::HelveticaBold, 7.5, widths[k] - 2);
      } else {
        draw_text(c, starts[k] + 1, y - mm(3.8),
                  truncated(c, cells[k], Font::HelveticaBold, 7.5, widths[k] - 2), Font::HelveticaBold, 7.5,
                  C_BLACK);
      }
    }
    draw_text(c, x + dx + 1, y - mm(3.8), truncated(c, weap.desc, Font::Helvetica, 7, desc_w),
              Font::Helvetica, 7, C_DIM);
    y -= ROW_H;
    // With the fallback labels and no entries on either side the line reads "Adv: —   Def: —",
    // indented by two spaces.
    std::string second = "  " + adv_label;
    second.append(" ").append(adv_str(weap.advantages)).append("   ").append(def_label);
    second.append(" ").append(adv_str(weap.defects));
    draw_text(c, x + 4, y - mm(2.8), truncated(c, second, Font::HelveticaOblique, 6.5, w - 4),
              Font::HelveticaOblique, 6.5, C_DIM);
    c.line(x, y - mm(4), x + w, y - mm(4), C_RULE, 0.2);
    y -= mm(4);
  }
  flow.y = y - mm(2);
  return flow.y;
}

// The box is drawn at full height even for empty notes, and without a section bar. The returned
// lines are wrapped for FULL_W, the width draw_continued_text uses.
std::vector<std::string> draw_equip_notes(PdfCanvas& c, double y, std::string_view notes) {
  rr(c, M, y - EQUIP_H, FULL_W, EQUIP_H, C_GREEN, C_RULE, 0.4);
  return draw_boxed_text(c, M, y, FULL_W, EQUIP_H, notes);
}

// Prints lines that are already wrapped, as they are: they have to come from a box FULL_W wide set
// in Helvetica 7.5, or they may pass the right edge. The bar is repeated over each box, and an
// empty list draws nothing and leaves flow.y alone.
void draw_continued_text(PageFlow& flow, std::string_view bar, const std::vector<std::string>& lines,
                         Rgb fill) {
  PdfCanvas& c = flow.canvas();
  std::size_t done = 0;
  while (done < lines.size()) {
    flow.make_room(mm(1) + SECT_H + boxed_height(1));
    const double y = section(c, M, flow.y - mm(1), FULL_W, bar);
    // As many lines as a box reaching down to the bottom margin holds, at least one.
    const double more = std::floor((y - flow.bottom() - boxed_height(1)) / mm(3.5) + 1e-6);
    // `more` counts the lines after the first. With 20 mm free under the bar, (20 - 5.5) / 3.5
    // gives 4 more, so 5 lines in a box of 19.5 mm.
    const std::size_t fit = more > 0 ? static_cast<std::size_t>(more) + 1 : 1;
    const std::size_t count = std::min(lines.size() - done, fit);
    const double h = boxed_height(count);
    rr(c, M, y - h, FULL_W, h, fill, C_RULE, 0.4);
    for (std::size_t i = 0; i < count; ++i) {
      // The 4 mm and 3.5 mm repeat the first baseline and line pitch behind boxed_height in
      // sheet_helpers.cpp; if they change there and not here, the lines no longer match their box.
      draw_text(c, M + 2, y - mm(4) - static_cast<double>(i) * mm(3.5), lines[done + i], Font::Helvetica, 7.5,
                C_BLACK);
    }
    done += count;
    flow.y = y - h - mm(2);
    if (done < lines.size()) {
      flow.new_page();
    }
  }
}

// Builds one label per skill line, combat skills first, otherwise in report order. With the
// fallback words a combat label reads "Melee  Lv2  (4 SP)  = 7 ACV  — blades"; other skills lack
// the "=" part, and the dash appears only with a description.
std::vector<SkillItem> bought_skills(const CharacterReport& report) {
  const std::string lv = t("label_lv_col", "Lv");
  const std::string sp_label = t("pdf_sp", "SP");
  std::vector<SkillItem> items;
  auto add_items = [&](const std::vector<SkillLine>& skills, bool combat) {
    for (const SkillLine& s : skills) {
      std::string label = s.name;
      label.append("  ").append(lv).append(s.level.text());
      label.append("  (").append(s.cost.value().text()).append(" ").append(sp_label).append(")");
      if (combat) {
        label += "  = " + s.combat_value.value().text() + " " +
                 (s.attack ? t("label_acv", "ACV") : t("label_dcv", "DCV"));
      }
      if (!s.desc.empty()) {
        label += "  \u2014 " + s.desc;
      }
      items.push_back({std::move(label), combat});
    }
  };
  add_items(report.combat_skills, true);
  add_items(report.skills, false);
  return items;
}

// Fills two columns row by row, even indexes left and odd ones right. An empty list draws nothing,
// not even the bar.
double draw_skills(PageFlow& flow, double x, double w, std::string_view bar,
                   const std::vector<SkillItem>& skills) {
  if (skills.empty()) {
    return flow.y;
  }
  PdfCanvas& c = flow.canvas();
  flow.make_room(SECT_H + SKILL_ROW_H);
  const double y = section(c, x, flow.y, w, bar);
  const double half = (w - mm(2)) / 2;
  const std::array<double, 2> col_x = {x, x + half + mm(2)};
  std::array<double, 2> cursor = {y, y};
  for (std::size_t i = 0; i < skills.size(); ++i) {
    // Room is tested only at the start of a pair, when both cursors are level, so a pair is not
    // split between pages. The bar is not repeated on the new page.
    if (i % 2 == 0 && !flow.fits(cursor[0], SKILL_ROW_H)) {
      flow.new_page();
      cursor = {flow.y, flow.y};
    }
    const std::size_t col = i % 2;
    const double cx = col_x[col];
    double& cy = cursor[col];
    // Halving the index gives both cells of a row the same stripe.
    rr(c, cx, cy - SKILL_ROW_H, half, SKILL_ROW_H, stripe(i / 2));
    const Font font = skills[i].combat ? Font::HelveticaBold : Font::Helvetica;
    draw_text(c, cx + 2, cy - mm(3.2), truncated(c, skills[i].label, font, 7, half - 4), font, 7, C_BLACK);
    c.line(cx, cy - SKILL_ROW_H, cx + half, cy - SKILL_ROW_H, C_RULE, 0.2);
    cy -= SKILL_ROW_H;
  }
  // After an odd number of skills the left column is one row longer, so the lower cursor counts.
  flow.y = std::min(cursor[0], cursor[1]) - mm(2);
  return flow.y;
}

double draw_mecha(PageFlow& flow, const MechaReport& mecha) {
  PdfCanvas& c = flow.canvas();
  const Value& mp = mecha.mp.spent.value();
  const Value& mp_total = mecha.mp.total.value();
  const Value& hp = mecha.hp.value();

  // The title bar and details stay with the first rows of the mecha's tables.
  flow.make_room(mm(22) + mecha_pool_h(mecha) + SECT_H + 2 * ROW_H);
  // Of the 22 mm reserved above, 8 mm go to the title bar and its gap, 14 mm to the details.
  double y = flow.y;
  rr(c, M, y - mm(7), FULL_W, mm(7), C_HDRBG);
  const std::string stats = t("pdf_mp", "MP:") + " " + mp.text() + "/" + mp_total.text() + "   " +
                            t("pdf_hp_bar", "HP:") + " " + hp.text();
  const double stats_x = PW - 2 * M;
  // Figures too long for half the bar shrink; a long name stops short of them.
  const FittedText shown_stats = fitted(c, stats, Font::Helvetica, 8, FULL_W / 2, 5);
  const double name_room =
      stats_x - c.text_width(shown_stats.text, Font::Helvetica, shown_stats.size) - mm(4) - (M + 3);
  // The figures are fitted first because the room for the name depends on the width they end up
  // with.
  draw_text(c, M + 3, y - mm(5), truncated(c, "\u2699  " + mecha.name, Font::HelveticaBold, 10, name_room),
            Font::HelveticaBold, 10, C_WHITE);
  draw_text(c, stats_x, y - mm(5), shown_stats.text, Font::Helvetica, shown_stats.size, C_MECHA_STAT,
            Align::Right);
  y -= mm(8);

  rr(c, M, y - MECHA_DET_H, FULL_W, MECHA_DET_H, C_YELLOW, C_RULE, 0.4);
  const std::vector<std::string> rest = draw_boxed_text(c, M, y, FULL_W, MECHA_DET_H, mecha.details);
  flow.y = y - MECHA_DET_H - mm(1);
  if (!rest.empty()) {
    // The details run on below their box; the mecha's HP boxes follow them.
    flow.y = y - mm(14);
    draw_continued_text(flow, t("pdf_mecha_details_cont", "Mecha Details (continued)"), rest, C_YELLOW);
    // The continued details may have used up the space reserved at the start or moved to another
    // page, so room for the pool is asked for again. draw_mecha_pool gets only the canvas and a y,
    // and cannot break the page through the flow.
    flow.make_room(mecha_pool_h(mecha));
  }
  flow.y = draw_mecha_pool(c, flow.y, mecha) - mm(1);

  // The columns refer to their rows through spans, so both vectors have to stay alive and
  // unchanged while draw_columns runs.
  const std::vector<AttrRow> attrs = attr_rows(mecha.attributes);
  const std::vector<AttrRow> defs = attr_rows(mecha.defects);
  const std::string mp_heading = t("pdf_col_mp", "MP");
  const std::string refund_heading = t("pdf_col_refund", "Refund");
  // Both columns are marked `always`, so a mecha without defects still shows that table's bar and
  // headings.
  draw_columns(flow, {t("pdf_mecha_attrs", "Mecha Attributes"), mp_heading, attrs, true},
               {t("pdf_mecha_defects", "Mecha Defects"), refund_heading, defs, true});
  flow.y -= mm(1);
  draw_weapon_table(flow, M, FULL_W, t("pdf_mecha_weapons", "Mecha Weapons"), mecha.weapons, mp_heading);
  flow.y -= mm(3);
  return flow.y;
}

}  // namespace rolk::sheet
