#pragma once
// The sheet's blocks of a character kept over a campaign: the portrait beside the details and
// stats of page 1, and the advancement block with what was earned and the awards.
#include "model/character_report.h"
#include "sheet/page_flow.h"
#include "sheet/pdf_canvas.h"
#include "sheet/sheet_geometry.h"

namespace rolk::sheet {

// The portrait box: a square at the right margin from the top of page 1's content down to the
// bottom of the stats row, so the details and stats beside it keep their heights.
inline constexpr double PORTRAIT_BOX_W = mm(39);
inline constexpr double PORTRAIT_BOX_X = PW - M - PORTRAIT_BOX_W;
// The width left to the details and the stats beside the portrait.
inline constexpr double BESIDE_PORTRAIT_W = FULL_W - PORTRAIT_BOX_W - GR;

// Draws the portrait box and the image in it, scaled to fit with its proportions kept.
// Throws SheetError when the image cannot be decoded.
void draw_portrait(PdfCanvas& c, const std::string& image_bytes);

// The advancement block from flow.y: its bar, the "Earned" line and every award, oldest first,
// the rows that reach the bottom margin continued on the next pages under the bar again. It
// starts on a new page unless its first row and `reserve` (what should follow it on the same
// page) fit. Returns flow.y after it.
double draw_advancement(PageFlow& flow, const CharacterReport& report, double reserve);

}  // namespace rolk::sheet
