#pragma once
// The compact sheet of a non-player character: one page with the name, the stats and derived
// values, attributes and defects with their levels and weapons one line each. What does not fit
// on the page ends its list with "… N more".
#include <vector>

#include "model/character_report.h"
#include "sheet/page_flow.h"
#include "sheet/sheet_sections.h"

namespace rolk::sheet {

// Draws below the header band of the page the flow has open; opens no page.
void draw_compact_sheet(PageFlow& flow, const CharacterReport& report, const std::vector<AttrRow>& attributes,
                        const std::vector<AttrRow>& defects);

}  // namespace rolk::sheet
