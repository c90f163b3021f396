// The themes' colours: the dark one as designed, every text of the high-contrast one readable
// after WCAG AA (4.5:1) on every background the kit puts it on, and colours that a change of
// theme can tell apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <set>

#include "ui/kit/theme.h"

namespace rolk {
namespace {

constexpr double AA = 4.5;

// Restores the dark theme after a test that chose another.
struct DarkAfterwards {
  ~DarkAfterwards() { set_theme(ThemeId::Dark); }
};

const Theme& theme_of(ThemeId id) {
  for (const Theme& t : themes())
    if (t.id == id) return t;
  throw std::logic_error("no such theme");
}

TEST(ThemeColours, DarkIsTheDesignedThemeAndTheDefault) {
  EXPECT_EQ(theme().id, ThemeId::Dark);
  const std::pair<ThemeColour, const char*> designed[] = {
      {BG, "#1a1a2e"},       {PANEL, "#16213e"},   {CARD, "#0f3460"},    {ACCENT, "#e94560"},
      {ACCENT2, "#f5a623"},  {ACCENT3, "#7b68ee"}, {TEXT, "#eaeaea"},    {TEXT_DIM, "#8892a4"},
      {ENTRY_BG, "#0d2137"}, {BORDER, "#2a3f5f"},  {NAV_ACT, "#e94560"}, {NAV_INACT, "#2a3f5f"},
      {GREEN, "#2ecc71"},    {RED_C, "#e74c3c"},
  };
  for (const auto& [colour, hex] : designed) EXPECT_STREQ(colour, hex) << colour.role;
  EXPECT_FALSE(theme().readable_text);  // drawn exactly as designed
  EXPECT_EQ(theme_by_key("dark"), ThemeId::Dark);
  EXPECT_EQ(theme_by_key("purple"), ThemeId::Dark);
}

TEST(ThemeColours, ContrastRatioFollowsWcag) {
  EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(contrast_ratio(QColor("#777777"), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(contrast_ratio(QColor("#767676"), Qt::white), 4.54, 0.01);
}

// Texts: the theme's text colours, and the fixed white and black of buttons and selections.
// Backgrounds: every colour the kit fills a frame, row, field, button or selection with.
TEST(ThemeColours, HighContrastTextReadsOnEveryBackground) {
  const DarkAfterwards restore;
  set_theme(ThemeId::HighContrast);
  const ThemeColour texts[] = {TEXT, TEXT_DIM, ACCENT, ACCENT2, ACCENT3, GREEN, RED_C};
  const ThemeColour surfaces[] = {BG, PANEL, CARD, ENTRY_BG};
  for (const ThemeColour fg : texts)
    for (const ThemeColour bg : surfaces)
      EXPECT_GE(contrast_ratio(QColor(fg), QColor(bg)), AA) << fg.role << " on " << bg.role;

  // Buttons and marks: any of these texts on any colour of the theme, as the kit shows it.
  const QColor fixed[] = {QColor(Qt::white), QColor(Qt::black), QColor(TEXT), QColor(TEXT_DIM)};
  for (int role = 0; role < THEME_ROLES; ++role) {
    const QColor bg(ThemeColour{role});
    for (const QColor& fg : fixed)
      EXPECT_GE(contrast_ratio(readable_on(fg, bg), bg), AA) << fg.name().toStdString() << " on " << role;
  }

  // The application palette: menus, stock dialogs, tooltips, selections.
  const QPalette pal = theme_palette();
  const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
      {QPalette::WindowText, QPalette::Window},
      {QPalette::Text, QPalette::Base},
      {QPalette::ButtonText, QPalette::Button},
      {QPalette::ToolTipText, QPalette::ToolTipBase},
      {QPalette::HighlightedText, QPalette::Highlight},
      {QPalette::PlaceholderText, QPalette::Base},
      {QPalette::Link, QPalette::Base},
      {QPalette::Text, QPalette::AlternateBase},
  };
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    for (const auto& [fg, bg] : pairs)
      EXPECT_GE(contrast_ratio(pal.color(group, fg), pal.color(group, bg)), AA)
          << group << ": " << fg << " on " << bg;
}

TEST(ThemeColours, EachThemeTellsItsColoursApart) {
  for (const Theme& t : themes()) {
    std::set<QRgb> seen = {QColor(Qt::white).rgb(), QColor(Qt::black).rgb()};
    for (int role = 0; role < THEME_ROLES; ++role) {
      if (role == NAV_ACT.role || role == NAV_INACT.role) {
        // The navigation colours repeat ACCENT and BORDER in every theme.
        const int same = role == NAV_ACT.role ? ACCENT.role : BORDER.role;
        EXPECT_STREQ(t.colours[static_cast<std::size_t>(role)], t.colours[static_cast<std::size_t>(same)]);
        continue;
      }
      EXPECT_TRUE(seen.insert(QColor(t.colours[static_cast<std::size_t>(role)]).rgb()).second)
          << t.key << " repeats the colour of role " << role;
    }
  }
}

TEST(ThemeColours, ReThemingRecoloursAndComesBackExactly) {
  const DarkAfterwards restore;
  QWidget frame;
  set_colors(&frame, PANEL, TEXT_DIM);
  auto* button_like = new QLabel(&frame);
  set_colors(button_like, NAV_INACT, "white");
  const std::array<const char*, THEME_ROLES> dark = theme_of(ThemeId::Dark).colours;
  for (const ThemeId id : {ThemeId::Light, ThemeId::HighContrast, ThemeId::Dark}) {
    set_theme(id);
    retheme(*qApp);
    EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(PANEL));
    EXPECT_EQ(frame.palette().color(QPalette::WindowText), readable_on(QColor(TEXT_DIM), QColor(PANEL)));
    const QColor bg = button_like->palette().color(QPalette::Window);
    EXPECT_EQ(bg, QColor(NAV_INACT));
    EXPECT_GE(contrast_ratio(button_like->palette().color(QPalette::WindowText), bg),
              theme().readable_text ? AA : 1.0);
  }
  EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(dark[PANEL.role]));
  EXPECT_EQ(button_like->palette().color(QPalette::WindowText), QColor(Qt::white));
}

}  // namespace
}  // namespace rolk
