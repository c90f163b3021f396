#pragma once
// How a sheet is printed: on A4 or US Letter paper, as the full sheet or as a compact one-page
// sheet for a non-player character, and which optional sections it holds.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sheet/sheet_geometry.h"

namespace rolk {

enum class Paper { A4, Letter };

// The sections a sheet may leave out.
struct SheetSections {
  bool portrait = true;
  bool advancement = true;
  bool mecha = true;
  bool notes = true;  // the equipment and adventuring notes

  bool operator==(const SheetSections&) const = default;
};

struct SheetOptions {
  Paper paper = Paper::A4;
  bool compact = false;
  SheetSections sections;

  bool operator==(const SheetOptions&) const = default;
};

// "a4" or "letter" (any case); nothing for another name.
std::optional<Paper> paper_named(std::string_view name);
const char* paper_name(Paper paper);

// A list of section names separated by commas ("portrait,notes"), or "none"; the message of
// what does not fit otherwise.
std::variant<SheetSections, std::string> parse_sections(std::string_view list);
// The list parse_sections reads back.
std::string sections_text(const SheetSections& sections);

}  // namespace rolk

namespace rolk::sheet {

// The paper a sheet is drawn on, seen from the sheet's design, which is laid out on A4: the
// design's origin sits `dx`, `dy` from the paper's lower-left corner (its width centred, its top
// at the paper's top), so the design's own coordinates reach from -dx to PW + dx across and
// from `bottom_edge` up to PH.
struct PaperFrame {
  double width = PW;
  double height = PH;
  double dx = 0;
  double dy = 0;

  // The design's y of the paper's bottom edge.
  double bottom_edge() const { return -dy; }
  // The lowest y a block may reach: the 12 mm bottom margin.
  double bottom() const { return bottom_edge() + M; }
  // The baseline of the page number, in the margin under it.
  double footer_y() const { return bottom_edge() + mm(6); }
  double left_edge() const { return -dx; }
  double right_edge() const { return PW + dx; }
};

PaperFrame paper_frame(Paper paper);

}  // namespace rolk::sheet
