#pragma once
// The program's look for the controls that fill its lists: kit entries and spin boxes, read-only
// drop-downs and their lists, kit buttons, tab buttons, panel toggles, text boxes and vertical
// scroll bars, drawn over Fusion. A style draws every widget with shared code: a style sheet
// would polish each of them on its own, and every list row holds a score of them.
#include <QProxyStyle>

#include "ui/kit/theme.h"

class QPlainTextEdit;

namespace rolk {

class KitStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Over Fusion, or over Qt's default style where Fusion is missing.
  KitStyle();

  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};

// Marks a kit button: drawn flat in `bg` with `fg` text, ACCENT2 with black text while hovered
// or pressed, with a white focus frame. Any colour works.
void mark_kit_button(QWidget* button, Colour bg, Colour fg);

// Marks a tab button (a page or a character tab, or its close button): flat in NAV_ACT with white
// text while `active`, else NAV_INACT with TEXT_DIM text; `pressed_bg` with white text while
// pressed; `vpad` x `hpad` pixels around the text. Its white focus frame (two pixels where the
// padding allows, else one) takes its room from the padding. Marking it again restyles it.
void mark_tab_button(QWidget* button, bool active, int vpad, int hpad, Colour pressed_bg);

// Marks a text box: TEXT on ENTRY_BG inside a one-pixel BORDER border, ACCENT while focused.
void mark_text_box(QPlainTextEdit* box);

// Marks a panel toggle: flat on `bg`, TEXT_DIM text on the left after `side` pixels.
void mark_toggle_button(QWidget* button, Colour bg, int side);

// Spin boxes inside `area` keep their usual border while they hold no whole number (a table
// of figures where the red mark would only be noise).
void mark_plain_numbers(QWidget* area);

}  // namespace rolk
