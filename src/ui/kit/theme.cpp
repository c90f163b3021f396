/*
 * Keeps a pointer to the theme in force and turns the colours that widgets ask for into palettes.
 * A widget's request is stored on the widget itself as roles or fixed colours, not as resolved
 * values, so it can be resolved again later. A change of theme takes two steps in order:
 * set_theme() only moves the pointer, then retheme() replaces the application palette and replays
 * the stored requests. apply_theme() sets the style, palette and input rules from the theme in
 * force when it is called.
 */
#include "ui/kit/theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"

namespace rolk {
namespace {

// Every colour of a theme differs from the others of that theme (but for the two navigation
// colours, which repeat ACCENT and BORDER by design) and from pure white and black, which the
// program writes as such.
const std::array<Theme, 3> THEMES = {{
    {ThemeId::Dark,
     "dark",
     {"#1a1a2e", "#16213e", "#0f3460", "#e94560", "#f5a623", "#7b68ee", "#eaeaea", "#8892a4", "#0d2137",
      "#2a3f5f", "#e94560", "#2a3f5f", "#2ecc71", "#e74c3c"},
     false},
    {ThemeId::Light,
     "light",
     {"#f3f4f7", "#e6e9ef", "#d3dbe9", "#b0213f", "#7f4a05", "#5b45c9", "#1b1f2a", "#3f4756", "#fdfdfe",
      "#b8c1d1", "#b0213f", "#b8c1d1", "#1d7a45", "#b3261e"},
     true},
    {ThemeId::HighContrast,
     "high_contrast",
     {"#0a0a0a", "#121212", "#1e1e1e", "#ff8fa3", "#ffd23f", "#b9adff", "#fafafa", "#d4d4d4", "#050505",
      "#8c8c8c", "#ff8fa3", "#8c8c8c", "#5be37f", "#ff7b6e"},
     true},
}};

// Never null: it starts at the dark theme, and set_theme() only stores addresses of THEMES
// elements.
const Theme* current = THEMES.data();

// What a widget asked of its palette (set_palette_colours, set_theme_palette), kept on it.
struct AskedPalette {
  // True lays `colours` over the theme's full palette, false over the palette the widget already
  // has.
  bool whole_theme = false;
  // Holds one entry per role; set_palette_colours() drops the older one.
  std::vector<PaletteColour> colours;
};
constexpr const char* ASKED_PALETTE = "themeAskedPalette";

QFont font_with_hint(const char* family, QFont::StyleHint hint, int point_size, bool bold, bool italic) {
  QFont font(family, point_size, bold ? QFont::Bold : QFont::Normal, italic);
  // Where the family is not installed, the hint picks a face of the same kind.
  font.setStyleHint(hint);
  return font;
}

// Relative luminance after WCAG, from 0 for black to 1 for white. The channels are made linear
// before they are weighted, because sRGB values are not proportional to light.
double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

void set_all_groups(QPalette& pal, QPalette::ColorRole role, const QColor& colour) {
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, role, colour);
  }
}

// The theme's palette with every colour set on the widget, so nothing of its parent's passes down.
QPalette whole_theme_palette() {
  QPalette pal = theme_palette();
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      // Writing a brush back unchanged still has an effect: it marks the role as set, and a widget
      // inherits only the roles its palette leaves unset.
      pal.setBrush(g, r, pal.brush(g, r));
    }
  }
  return pal;
}

void apply_palette(QWidget* widget, const AskedPalette& asked) {
  QPalette pal = asked.whole_theme ? whole_theme_palette() : widget->palette();
  for (const PaletteColour& c : asked.colours) {
    pal.setColor(c.role, c.colour.resolved());
  }
  // A second pass, because the background a text colour is checked against may come later in the
  // list than the text itself. Here all the asked colours are already in `pal`.
  for (const PaletteColour& c : asked.colours) {
    if (c.readable_against != QPalette::NoRole) {
      pal.setColor(c.role, readable_on(c.colour.resolved(), pal.color(c.readable_against)));
    }
  }
  widget->setPalette(pal);
}

AskedPalette asked_palette(const QWidget* widget) {
  // A widget that has asked for nothing has no such property, and the empty variant converts to a
  // default AskedPalette: no colours, whole_theme false.
  return widget->property(ASKED_PALETTE).value<AskedPalette>();
}

void keep_and_apply(QWidget* widget, const AskedPalette& asked) {
  widget->setProperty(ASKED_PALETTE, QVariant::fromValue(asked));
  apply_palette(widget, asked);
}

}  // namespace

QColor Colour::resolved() const {
  // The role is looked up at each call, so the Colour made from BG gives #1a1a2e under the dark
  // theme and #f3f4f7 under the light one.
  return role_ >= 0 ? QColor(current->colours[static_cast<std::size_t>(role_)]) : QColor::fromRgba(fixed_);
}

QVariant Colour::to_variant() const {
  // The variant's type carries the distinction: an int is a role, a QColor a fixed colour.
  // from_variant() relies on it.
  return role_ >= 0 ? QVariant(role_) : QVariant(QColor::fromRgba(fixed_));
}

Colour Colour::from_variant(const QVariant& kept, Colour fallback) {
  if (kept.typeId() == QMetaType::Int) {
    const int role = kept.toInt();
    // Only 0 to 13 index the theme's colours; any other number would make resolved() read outside
    // the array or pass for a fixed colour.
    return role >= 0 && role < THEME_ROLES ? Colour(ThemeColour{role}) : fallback;
  }
  return kept.typeId() == QMetaType::QColor ? Colour(kept.value<QColor>()) : fallback;
}

// The text is a string literal and outlives a change of theme, but a pointer kept across one still
// names the old colour. `role` is not checked and must be below THEME_ROLES.
ThemeColour::operator const char*() const { return current->colours[static_cast<std::size_t>(role)]; }

const std::array<Theme, 3>& themes() { return THEMES; }

const Theme& theme() { return *current; }

void set_theme(ThemeId id) {
  // An id that matches no entry leaves the theme as it was.
  for (const Theme& t : THEMES) {
    if (t.id == id) {
      current = &t;
    }
  }
}

ThemeId theme_by_key(std::string_view key) {
  for (const Theme& t : THEMES) {
    if (key == t.key) {
      return t.id;
    }
  }
  return ThemeId::Dark;
}

double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The larger luminance goes on top, so the order of the arguments does not matter. White and
  // black give (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable_on(const QColor& fg, const QColor& bg) {
  constexpr double AA = 4.5;
  // With readable_text on, grey #777777 on white has a ratio of about 4.48, just under the limit,
  // and becomes black. The dark theme returns `fg` whatever the ratio.
  if (!current->readable_text || contrast_ratio(fg, bg) >= AA) {
    return fg;
  }
  const QColor white(Qt::white);
  const QColor black(Qt::black);
  return contrast_ratio(white, bg) >= contrast_ratio(black, bg) ? white : black;
}

QPalette theme_palette() {
  QPalette pal;
  const auto set = [&pal](QPalette::ColorRole role, const char* colour) {
    set_all_groups(pal, role, QColor(colour));
  };
  set(QPalette::Window, BG);
  set(QPalette::WindowText, TEXT);
  set(QPalette::Base, ENTRY_BG);
  set(QPalette::AlternateBase, PANEL);
  set(QPalette::Text, TEXT);
  set(QPalette::PlaceholderText, TEXT_DIM);
  set(QPalette::Button, CARD);
  set(QPalette::ButtonText, TEXT);
  set(QPalette::ToolTipBase, PANEL);
  set(QPalette::ToolTipText, TEXT);
  set(QPalette::Highlight, ACCENT);
  // On the high-contrast accent #ff8fa3 white reaches only about 2.2, so selected text turns black
  // there.
  set_all_groups(pal, QPalette::HighlightedText, readable_on(QColor(Qt::white), QColor(ACCENT)));
  set(QPalette::Link, ACCENT2);
  set(QPalette::LinkVisited, ACCENT3);
  // Fusion shades frames and bevels from these.
  set(QPalette::Light, BORDER);
  set(QPalette::Midlight, BORDER);
  set(QPalette::Mid, BORDER);
  set(QPalette::Dark, PANEL);
  set_all_groups(pal, QPalette::Shadow, QColor(Qt::black));
  // Has to follow the calls above, which write the Disabled group too and would undo the dimming.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Disabled, role, QColor(TEXT_DIM));
  }
  return pal;
}

QFont georgia(int point_size, bool bold, bool italic) {
  return font_with_hint("Georgia", QFont::Serif, point_size, bold, italic);
}

QFont courier(int point_size, bool bold) {
  QFont font = font_with_hint("Courier", QFont::TypeWriter, point_size, bold, false);
  font.setFixedPitch(true);
  return font;
}

void apply_theme(QApplication& app) {
  // The application takes ownership of the style.
  app.setStyle(new KitStyle);
  QApplication::setPalette(theme_palette());
  install_input_rules();
}

void set_palette_colours(QWidget* widget, const std::vector<PaletteColour>& colours) {
  if (widget == nullptr) {
    return;
  }
  AskedPalette asked = asked_palette(widget);
  for (const PaletteColour& c : colours) {
    // Removing the earlier request for the role keeps the list from growing when a widget is
    // recoloured repeatedly. Roles not named in this call keep what they had.
    std::erase_if(asked.colours, [&c](const PaletteColour& kept) { return kept.role == c.role; });
    asked.colours.push_back(c);
  }
  keep_and_apply(widget, asked);
}

void set_theme_palette(QWidget* widget) {
  if (widget == nullptr) {
    return;
  }
  AskedPalette asked = asked_palette(widget);
  // Colours asked for earlier stay in the request and are laid over the full palette.
  asked.whole_theme = true;
  keep_and_apply(widget, asked);
}

void forget_palette_colours(QWidget* widget) {
  if (widget != nullptr) {
    // Setting an invalid variant removes a dynamic property, so retheme() no longer finds a
    // request here.
    widget->setProperty(ASKED_PALETTE, QVariant());
  }
}

void set_colors(QWidget* widget, Colour background, Colour foreground) {
  if (widget == nullptr) {
    return;
  }
  // The text is checked against Window, the role this same call sets to `background`.
  set_palette_colours(widget,
                      {{QPalette::Window, background}, {QPalette::WindowText, foreground, QPalette::Window}});
  // Without this a plain child widget does not paint its Window colour.
  widget->setAutoFillBackground(true);
}

void retheme(QApplication& app) {
  // Comes before the loop because a request without whole_theme builds on widget->palette(), whose
  // inherited roles should already be those of the new theme.
  app.setPalette(theme_palette());
  for (QWidget* w : app.allWidgets()) {
    const QVariant asked = w->property(ASKED_PALETTE);
    if (asked.isValid()) {
      apply_palette(w, asked.value<AskedPalette>());
    } else if (w->isWindow() && !w->testAttribute(Qt::WA_SetPalette)) {
      // A window that set no colours of its own (a menu not shown yet) would keep the palette
      // it was made with.
      w->setPalette(QPalette());
    }
    // The kit's style resolves the colours it draws with each time it draws.
    w->update();
  }
}

}  // namespace rolk
