#pragma once
// The colour themes shared by every window (the dark one by default), the two font families, and
// the style that draws the kit's controls in them (kit_style.h).
#include <QFont>
#include <QPalette>
#include <QString>
#include <QVariant>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

class QApplication;
class QWidget;

namespace rolk {

// A colour of the theme in force, named by its use. It reads as the colour's "#rrggbb" text, so
// it goes wherever a colour name does.
struct ThemeColour {
  int role;
  operator const char*() const;  // NOLINT(google-explicit-constructor): used as a colour name
};

inline constexpr ThemeColour BG{0};          // window and page background
inline constexpr ThemeColour PANEL{1};       // panels, forms, odd rows, regions
inline constexpr ThemeColour CARD{2};        // top bar, even rows, small buttons, arrows
inline constexpr ThemeColour ACCENT{3};      // headings, focused border, buttons
inline constexpr ThemeColour ACCENT2{4};     // costs and totals, active button
inline constexpr ThemeColour ACCENT3{5};     // defects, the arsenal button
inline constexpr ThemeColour TEXT{6};        // normal and entry text
inline constexpr ThemeColour TEXT_DIM{7};    // field labels, inactive navigation
inline constexpr ThemeColour ENTRY_BG{8};    // entry and spin-box fields
inline constexpr ThemeColour BORDER{9};      // unfocused border, rules, active scroll bar
inline constexpr ThemeColour NAV_ACT{10};    // active navigation / tab button
inline constexpr ThemeColour NAV_INACT{11};  // inactive navigation / tab button
inline constexpr ThemeColour GREEN{12};      // derived values, within budget, advantages
inline constexpr ThemeColour RED_C{13};      // delete/close, over budget, invalid number
inline constexpr int THEME_ROLES = 14;

// A colour as a widget asks for it: a role of the theme, resolved against the theme in force each
// time it is drawn or the theme changes, or a fixed colour written out ("white", "#000000").
// Only a role or a written-out name converts on its own, so a colour already resolved to its
// value cannot pass for a role by mistake.
class Colour {
 public:
  constexpr Colour(ThemeColour role) : role_(role.role) {}  // NOLINT(google-explicit-constructor)
  template <std::size_t N>
  Colour(const char (&fixed)[N]) : Colour(QColor(fixed)) {}  // NOLINT(google-explicit-constructor)
  explicit Colour(const QColor& fixed) : fixed_(fixed.rgba()) {}

  // Its value in the theme in force.
  QColor resolved() const;
  // As a widget property keeps it: the role's number, or the fixed QColor.
  QVariant to_variant() const;
  // A colour kept by to_variant(); `fallback` for an empty variant.
  static Colour from_variant(const QVariant& kept, Colour fallback);

  bool operator==(const Colour&) const = default;

 private:
  int role_ = -1;  // a ThemeColour's role, or -1 for the fixed colour
  QRgb fixed_ = 0;
};

// One colour of a widget's palette as asked for. A text colour given `readable_against` turns
// black or white where it would read poorly on that role's colour (see Theme::readable_text).
struct PaletteColour {
  QPalette::ColorRole role;
  Colour colour;
  QPalette::ColorRole readable_against = QPalette::NoRole;
};

enum class ThemeId { Dark, Light, HighContrast };

struct Theme {
  ThemeId id;
  const char* key;  // its name in the settings file
  std::array<const char*, THEME_ROLES> colours;
  // Text drawn in a fixed colour on a themed background (white on a button) turns black or white,
  // whichever reads better, where it would read poorly. Off for the dark theme, which is drawn
  // exactly as designed.
  bool readable_text;
};

const std::array<Theme, 3>& themes();
const Theme& theme();
// Makes `id` the theme in force for everything drawn or coloured from now on; apply_theme and
// retheme() bring what exists over.
void set_theme(ThemeId id);
// The theme of a settings name; the dark theme for a name it does not know.
ThemeId theme_by_key(std::string_view key);

// Contrast ratio of two colours after WCAG 2 (1 to 21).
double contrast_ratio(const QColor& a, const QColor& b);
// `fg` as shown on `bg` in the theme in force (see Theme::readable_text).
QColor readable_on(const QColor& fg, const QColor& bg);

// One palette for the whole application, so stock dialogs, menus and tooltips wear the theme.
QPalette theme_palette();

// "Georgia" for labels, buttons and headings; the system's serif face where Georgia is missing.
QFont georgia(int point_size, bool bold = false, bool italic = false);
// "Courier" for numbers, costs and entry fields; the system's fixed-pitch face where missing.
QFont courier(int point_size, bool bold = false);

// The kit's style over Fusion (kit_style.h), the theme's palette and the input rules of
// input_rules.h.
void apply_theme(QApplication& app);

// Sets these colours of `widget`'s palette, in every colour group, and keeps them as asked on the
// widget, so retheme() resolves them again. A role set again replaces what it had.
void set_palette_colours(QWidget* widget, const std::vector<PaletteColour>& colours);
// Gives `widget` the theme's palette with every colour set, so the colours of the window around
// it do not pass down; retheme() sets the new one.
void set_theme_palette(QWidget* widget);
// Forgets what set_palette_colours() and set_theme_palette() kept (the palette stays as it is).
void forget_palette_colours(QWidget* widget);

// Solid background and text colour for a plain frame or label, through its palette, so the
// colour does not cascade into the children the way a widget style sheet would. The text reads
// on the background (see Theme::readable_text).
void set_colors(QWidget* widget, Colour background, Colour foreground = TEXT);

// Brings every existing window over to the theme in force after set_theme(): each widget's
// colours are resolved again from the roles it asked for.
void retheme(QApplication& app);

}  // namespace rolk
