#pragma once
// The blocks of the character sheet. Each drawer takes the y of its top edge and returns the y
// where the next block starts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/value.h"
#include "model/character_state.h"
#include "model/levelled_entry.h"
#include "model/mecha_state.h"
#include "model/rules.h"
#include "model/weapon_record.h"
#include "sheet/pdf_canvas.h"

namespace rolk::sheet {

// An attribute or defect as the sheet prints it.
struct AttrRow {
  std::string name;
  Value level{0};
  Value cost;
  std::string notes;
};

// Attributes cost through the character's formula, defects always through "Default".
std::vector<AttrRow> attr_rows(const LevelledEntries& entries, const std::string& formula);

struct HeaderContent {
  std::string name;  // as typed; an empty name prints as "Unnamed"
  // "spent/total" of the character and skill points, printed on page 1 only.
  std::optional<std::string> cp_text;
  std::optional<std::string> sp_text;
  HPDF_Image logo = nullptr;
};

// The header band, logo, name box (with the CP and SP boxes when given) and page number.
void draw_header(PdfCanvas& c, std::size_t page, std::size_t total_pages, const HeaderContent& header);

double draw_char_details(PdfCanvas& c, double y, std::string_view details);
double draw_stats(PdfCanvas& c, double y, const Derived& derived);
double draw_attr_table(PdfCanvas& c, double x, double y, double w, const std::vector<AttrRow>& rows,
                       std::string_view cost_heading);
// Weapons are costed through the character's attribute formula, also a mecha's weapons.
double draw_weapon_table(PdfCanvas& c, double x, double y, double w, const WeaponRecords& weapons,
                         std::string_view cost_heading, const std::string& formula);
// The equipment-notes box under its section bar.
void draw_equip_notes(PdfCanvas& c, double y, std::string_view notes);

// One weapon's advantages or defects: levels summed per name in order of first appearance,
// "Name x3" for more than one level, joined with ", "; "—" when there are none.
std::string adv_str(const KeyLevels& entries);

// A bought skill's printed line; combat skills print in bold.
struct SkillItem {
  std::string label;
  bool combat = false;
};
// Combat skills first, then ordinary skills, in the character's order, those above level 0.
std::vector<SkillItem> bought_skills(const CharacterState& cs, const Derived& derived);
// Two columns; returns y unchanged when there is nothing to draw.
double draw_skills(PdfCanvas& c, double x, double y, double w, const std::vector<SkillItem>& skills);

double draw_mecha(PdfCanvas& c, double y, const MechaState& mecha, const std::string& formula);

}  // namespace rolk::sheet
