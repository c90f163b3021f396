#pragma once
// The blocks of the character sheet. Each drawer takes the y of its top edge and returns the y
// where the next block starts.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/value.h"
#include "model/character_report.h"
#include "model/character_state.h"
#include "model/levelled_entry.h"
#include "model/mecha_state.h"
#include "model/rules.h"
#include "model/weapon_record.h"
#include "sheet/page_flow.h"
#include "sheet/pdf_canvas.h"

namespace rolk::sheet {

// An attribute or defect as the sheet prints it.
struct AttrRow {
  std::string name;
  Value level{0};
  Value cost;
  std::string notes;
};

// The rows of the report's attribute or defect lines; throws the rule's error of a cost that
// could not be computed.
std::vector<AttrRow> attr_rows(const std::vector<EntryLine>& lines);

struct HeaderContent {
  std::string name;  // as typed; an empty name prints as "Unnamed"
  // "spent/total" of the character and skill points, printed on page 1 only.
  std::optional<std::string> cp_text;
  std::optional<std::string> sp_text;
  HPDF_Image logo = nullptr;
};

// The header band across the paper, logo and name box (with the CP and SP boxes when given).
void draw_header(PdfCanvas& c, const HeaderContent& header, const PaperFrame& paper = {});
// The page's number and the count at its foot; drawn once the count is known.
void draw_page_number(PdfCanvas& c, std::size_t page, std::size_t total_pages, const PaperFrame& paper = {});

// Both span `w` from the left margin: the full width, or what a portrait beside them leaves.
// The details' lines that their box does not hold go to `rest`.
double draw_char_details(PdfCanvas& c, double y, std::string_view details, double w = FULL_W,
                         std::vector<std::string>* rest = nullptr);
double draw_stats(PdfCanvas& c, double y, const Derived& derived, double w = FULL_W);
double draw_attr_table(PdfCanvas& c, double x, double y, double w, std::span<const AttrRow> rows,
                       std::string_view cost_heading);

// One of two tables side by side: attributes on the left, defects on the right.
struct Column {
  std::string bar;  // the section bar's label
  std::string cost_heading;
  std::span<const AttrRow> rows;
  bool always = false;  // drawn (heading only) when it has no rows on a page
};
// Both tables from flow.y, row for row; rows that reach the page-number line continue on the
// next page under the same bars and headings. Returns (and leaves in flow.y) the y under the
// longer table.
double draw_columns(PageFlow& flow, const Column& left, const Column& right);

// The section bar `bar` and the weapon table from flow.y, rows continued on following pages
// under the table's heading row. Returns (and leaves in flow.y) the y where the next block starts.
double draw_weapon_table(PageFlow& flow, double x, double w, std::string_view bar,
                         const std::vector<WeaponLine>& weapons, std::string_view cost_heading);
// The equipment-notes box under its section bar; returns the lines it does not hold.
std::vector<std::string> draw_equip_notes(PdfCanvas& c, double y, std::string_view notes);
// Lines of a text that its box did not hold, under the section bar `bar` in boxes of `fill`
// from flow.y, on as many pages as they take. Draws nothing for no lines.
void draw_continued_text(PageFlow& flow, std::string_view bar, const std::vector<std::string>& lines,
                         Rgb fill);

// One weapon's advantages or defects: levels summed per name in order of first appearance,
// "Name x3" for more than one level, joined with ", "; "—" when there are none.
std::string adv_str(const KeyLevels& entries);

// A bought skill's printed line; combat skills print in bold.
struct SkillItem {
  std::string label;
  bool combat = false;
};
// Combat skills first, then ordinary skills, in the character's order, those above level 0.
std::vector<SkillItem> bought_skills(const CharacterReport& report);
// The section bar `bar` over two columns of skills, continued on following pages as the weapon
// table is; draws nothing and returns flow.y unchanged when there is nothing to draw.
double draw_skills(PageFlow& flow, double x, double w, std::string_view bar,
                   const std::vector<SkillItem>& skills);

// A mecha's block from flow.y; its tables continue on following pages where they must.
double draw_mecha(PageFlow& flow, const MechaReport& mecha);

}  // namespace rolk::sheet
