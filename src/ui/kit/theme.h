#pragma once
// The one dark colour theme shared by every window, its two font families, and the style that
// draws the kit's controls in them (kit_style.h).
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace rolk {

inline constexpr const char* BG = "#1a1a2e";         // window and page background
inline constexpr const char* PANEL = "#16213e";      // panels, forms, odd rows, regions
inline constexpr const char* CARD = "#0f3460";       // top bar, even rows, small buttons, arrows
inline constexpr const char* ACCENT = "#e94560";     // headings, focused border, buttons
inline constexpr const char* ACCENT2 = "#f5a623";    // costs and totals, active button
inline constexpr const char* ACCENT3 = "#7b68ee";    // defects, the arsenal button
inline constexpr const char* TEXT = "#eaeaea";       // normal and entry text
inline constexpr const char* TEXT_DIM = "#8892a4";   // field labels, inactive navigation
inline constexpr const char* ENTRY_BG = "#0d2137";   // entry and spin-box fields
inline constexpr const char* BORDER = "#2a3f5f";     // unfocused border, rules, active scroll bar
inline constexpr const char* NAV_ACT = "#e94560";    // active navigation / tab button
inline constexpr const char* NAV_INACT = "#2a3f5f";  // inactive navigation / tab button
inline constexpr const char* GREEN = "#2ecc71";      // derived values, within budget, advantages
inline constexpr const char* RED_C = "#e74c3c";      // delete/close, over budget, invalid number

// "Georgia" for labels, buttons and headings; the system's serif face where Georgia is missing.
QFont georgia(int point_size, bool bold = false, bool italic = false);
// "Courier" for numbers, costs and entry fields; the system's fixed-pitch face where missing.
QFont courier(int point_size, bool bold = false);

// The kit's style over Fusion (kit_style.h) and the input rules of input_rules.h.
void apply_theme(QApplication& app);

// Solid background and text colour for a plain frame or label, through its palette, so the
// colour does not cascade into the children the way a widget style sheet would.
void set_colors(QWidget* widget, const char* background, const char* foreground = TEXT);

}  // namespace rolk
