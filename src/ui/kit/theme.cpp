#include "ui/kit/theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"

namespace rolk {
namespace {

// Every colour of a theme differs from the others of that theme (but for the two navigation
// colours, which repeat ACCENT and BORDER by design) and from pure white and black, which the
// program writes as such: retheme() recognises each colour's use by its value.
const std::array<Theme, 3> THEMES = {{
    {ThemeId::Dark,
     "dark",
     {"#1a1a2e", "#16213e", "#0f3460", "#e94560", "#f5a623", "#7b68ee", "#eaeaea", "#8892a4", "#0d2137",
      "#2a3f5f", "#e94560", "#2a3f5f", "#2ecc71", "#e74c3c"},
     false,
     "#8892a4"},
    {ThemeId::Light,
     "light",
     {"#f3f4f7", "#e6e9ef", "#d3dbe9", "#b0213f", "#7f4a05", "#5b45c9", "#1b1f2a", "#3f4756", "#fdfdfe",
      "#6b7487", "#b0213f", "#6b7487", "#176b3c", "#b3261e"},
     true,
     "#72727a"},
    {ThemeId::HighContrast,
     "high_contrast",
     {"#0a0a0a", "#121212", "#1e1e1e", "#ff8fa3", "#ffd23f", "#b9adff", "#fafafa", "#d4d4d4", "#050505",
      "#8c8c8c", "#ff8fa3", "#8c8c8c", "#5be37f", "#ff7b6e"},
     true,
     "#909090"},
}};

const Theme* current = THEMES.data();

// Set on a widget whose text colour was made readable: the colours asked for, so a change of
// theme starts from them rather than from what was shown.
constexpr const char* ASKED_BG = "themeAskedBg";
constexpr const char* ASKED_FG = "themeAskedFg";

QFont font_with_hint(const char* family, QFont::StyleHint hint, int point_size, bool bold, bool italic) {
  QFont font(family, point_size, bold ? QFont::Bold : QFont::Normal, italic);
  // Where the family is not installed, the hint picks a face of the same kind.
  font.setStyleHint(hint);
  return font;
}

double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

void set_all_groups(QPalette& pal, QPalette::ColorRole role, const QColor& colour) {
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, role, colour);
  }
}

}  // namespace

ThemeColour::operator const char*() const { return current->colours[static_cast<std::size_t>(role)]; }

const std::array<Theme, 3>& themes() { return THEMES; }

const Theme& theme() { return *current; }

void set_theme(ThemeId id) {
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
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable_on(const QColor& fg, const QColor& bg) {
  constexpr double AA = 4.5;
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
  set_all_groups(pal, QPalette::HighlightedText, readable_on(QColor(Qt::white), QColor(ACCENT)));
  set(QPalette::Link, ACCENT2);
  set(QPalette::LinkVisited, ACCENT3);
  // Fusion shades frames and bevels from these.
  set(QPalette::Light, BORDER);
  set(QPalette::Midlight, BORDER);
  set(QPalette::Mid, BORDER);
  set(QPalette::Dark, PANEL);
  set_all_groups(pal, QPalette::Shadow, QColor(Qt::black));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Disabled, role, QColor(current->disabled_text));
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
  app.setStyle(new KitStyle);
  QApplication::setPalette(theme_palette());
  install_input_rules();
}

void set_colors(QWidget* widget, const char* background, const char* foreground) {
  if (widget == nullptr) {
    return;
  }
  const QColor bg(background);
  const QColor asked(foreground);
  const QColor fg = readable_on(asked, bg);
  if (fg != asked || widget->property(ASKED_FG).isValid()) {
    widget->setProperty(ASKED_BG, bg);
    widget->setProperty(ASKED_FG, asked);
  }
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, bg);
  pal.setColor(QPalette::WindowText, fg);
  widget->setPalette(pal);
  widget->setAutoFillBackground(true);
}

void retheme(QApplication& app, const Theme& old_theme) {
  std::map<QRgb, QColor> moved;
  for (std::size_t i = 0; i < old_theme.colours.size(); ++i) {
    moved[QColor(old_theme.colours[i]).rgb()] = QColor(current->colours[i]);
  }
  const auto move = [&moved](const QColor& c) {
    const auto it = moved.find(c.rgb());
    return it == moved.end() ? c : it->second;
  };
  app.setPalette(theme_palette());
  for (QWidget* w : app.allWidgets()) {
    if (w->property(ASKED_FG).isValid()) {
      set_colors(w, qPrintable(move(w->property(ASKED_BG).value<QColor>()).name()),
                 qPrintable(move(w->property(ASKED_FG).value<QColor>()).name()));
    } else if (w->testAttribute(Qt::WA_SetPalette)) {
      QPalette pal = w->palette();
      for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
          const auto group = static_cast<QPalette::ColorGroup>(g);
          const auto role = static_cast<QPalette::ColorRole>(r);
          if (pal.isBrushSet(group, role)) {
            pal.setColor(group, role, move(pal.color(group, role)));
          }
        }
      }
      w->setPalette(pal);
      // A frame or label coloured by set_colors(): its text may need to read better now.
      if (w->autoFillBackground() && pal.isBrushSet(QPalette::Active, QPalette::Window) &&
          pal.isBrushSet(QPalette::Active, QPalette::WindowText)) {
        set_colors(w, qPrintable(pal.color(QPalette::Window).name()),
                   qPrintable(pal.color(QPalette::WindowText).name()));
      }
    }
    for (const QByteArray& name : w->dynamicPropertyNames()) {
      const QVariant value = w->property(name);
      if (value.typeId() == QMetaType::QColor && name != ASKED_BG && name != ASKED_FG) {
        w->setProperty(name, move(value.value<QColor>()));
      }
    }
    w->update();
  }
}

}  // namespace rolk
