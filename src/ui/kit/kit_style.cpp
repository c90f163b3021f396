/*
 * Draws and measures the kit's controls on top of Fusion. The mark_ functions store a look on a
 * widget as dynamic properties, or in the members of a KitButton. kind_of() then sorts a widget by
 * its type, its marks and its parents, and the KitStyle overrides use that answer to handle a
 * control themselves or pass the call on to Fusion. Sizes, part rectangles and painting share one
 * set of border and padding constants, so a change to one of them has to hold in
 * sizeFromContents(), subControlRect() or subElementRect() and the drawing code together. Marked
 * colours are resolved at each paint.
 */
#include "ui/kit/kit_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <map>
#include <tuple>

#include "ui/kit/chevron_icon.h"
#include "ui/kit/entry.h"
#include "ui/kit/int_spinbox.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace {

// Names of the dynamic properties that carry a widget's marks. The mark_ functions write them, and
// kind_of() and the paint code read them.
constexpr const char* KIT_BUTTON = "kitBtn";
constexpr const char* KIT_BG = "kitBg";
constexpr const char* KIT_FG = "kitFg";
constexpr const char* KIT_TOGGLE = "kitToggle";  // the toggle's side padding
constexpr const char* KIT_TAB = "kitTab";        // the tab button's padding, as a QSize(h, v)
constexpr const char* KIT_PRESSED = "kitPressed";
constexpr const char* KIT_TEXT_BOX = "kitTextBox";
// Set on a container rather than on a field: it reaches the spin boxes below it through
// plain_numbers().
constexpr const char* PLAIN_NUMBERS = "kitPlainNumbers";

// Field boxes: a one-pixel border, then one pixel above and below and two on either side.
constexpr int BORDER_W = 1;
constexpr int FIELD_VPAD = 1;
constexpr int FIELD_HPAD = 2;
// Spin boxes keep room for their buttons on the right.
constexpr int SPIN_RIGHT_PAD = 13;
constexpr int SPIN_BUTTON_W = 12;
// Drop-downs: four pixels on either side and a fourteen-pixel arrow button.
constexpr int COMBO_HPAD = 4;
constexpr int COMBO_BUTTON_W = 14;
// Kit buttons: three pixels above and below, eight on either side.
constexpr int BUTTON_VPAD = 3;
constexpr int BUTTON_HPAD = 8;
// Vertical scroll bars: fourteen pixels wide, with arrow buttons as high, and a thumb of at least
// twenty pixels inside its border.
constexpr int SCROLL_W = 14;
// The twenty pixels are the inside of the thumb; with its border it is 20 + 2 * 1 = 22 pixels
// high.
constexpr int SCROLL_MIN_THUMB = 20 + 2 * BORDER_W;

// What the overrides branch on. Other means that the kit has no look of its own for the widget,
// though some stock frames, indicators and buttons still get a kit edge.
enum class Kind { Other, Entry, Spin, Combo, ComboList, ComboFrame, Button, Tab, Toggle, TextBox, VScroll };

// Starts at the parent, so a drop-down is not counted as being inside itself.
bool in_combo(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) != nullptr) {
      return true;
    }
  }
  return false;
}

// The order of the tests matters: the first match wins, so a button with several marks counts as a
// kit button before a tab, and as a tab before a toggle. A null widget is Other, which lets
// callers pass a parent without checking it.
Kind kind_of(const QWidget* w) {
  if (w == nullptr) {
    return Kind::Other;
  }
  if (qobject_cast<const Entry*>(w) != nullptr) {
    return Kind::Entry;
  }
  if (qobject_cast<const IntSpinBox*>(w) != nullptr) {
    return Kind::Spin;
  }
  if (qobject_cast<const QComboBox*>(w) != nullptr) {
    return Kind::Combo;
  }
  if (const auto* bar = qobject_cast<const QScrollBar*>(w)) {
    return bar->orientation() == Qt::Vertical ? Kind::VScroll : Kind::Other;
  }
  // Recognised by its type alone, since a KitButton carries no property; this has to come before
  // the property tests below.
  if (qobject_cast<const KitButton*>(w) != nullptr) {
    return Kind::Button;
  }
  if (w->inherits("QAbstractButton")) {
    if (w->property(KIT_BUTTON).toBool()) {
      return Kind::Button;
    }
    // Tested with isValid() and not for its value: a padding of zero is still a mark, and only an
    // unset property gives an invalid variant. The toggle below follows the same rule.
    if (w->property(KIT_TAB).isValid()) {
      return Kind::Tab;
    }
    if (w->property(KIT_TOGGLE).isValid()) {
      return Kind::Toggle;
    }
    return Kind::Other;
  }
  if (qobject_cast<const QPlainTextEdit*>(w) != nullptr) {
    return w->property(KIT_TEXT_BOX).toBool() ? Kind::TextBox : Kind::Other;
  }
  if (qobject_cast<const QAbstractItemView*>(w) != nullptr && in_combo(w)) {
    return Kind::ComboList;
  }
  // Qt's class for this frame is private and cannot be named in a cast, so it is matched by its
  // class name.
  if (w->inherits("QComboBoxPrivateContainer")) {
    return Kind::ComboFrame;  // the frame around a drop-down's open list
  }
  return Kind::Other;
}

// A drop-down's list draws its items on its viewport.
bool in_combo_list(const QWidget* w) {
  // Painting may be asked for with either the list or its viewport as the widget, so the parent is
  // tested too.
  return w != nullptr && (kind_of(w) == Kind::ComboList || kind_of(w->parentWidget()) == Kind::ComboList);
}

// A colour the widget was marked with, in the theme in force.
QColor colour_property(const QWidget* w, const char* name, Colour fallback) {
  if (const auto* kit = qobject_cast<const KitButton*>(w)) {
    // Compares pointers, not characters: it works because callers pass the constants KIT_BG and
    // KIT_FG themselves. An equal string from elsewhere would go on to the property lookup, which
    // finds nothing on a KitButton and yields the fallback.
    if (name == KIT_BG) return kit->bg().resolved();
    if (name == KIT_FG) return kit->fg().resolved();
  }
  return Colour::from_variant(w->property(name), fallback).resolved();
}

// The arrows of spin boxes, drop-downs and scroll bars: a filled triangle `width` wide and half
// as high, smoothed at its edges, drawn once per kind.
const QImage& arrow(bool up, const char* colour, int width) {
  // Entries are kept for the life of the process. The colour is part of the key, so a change of
  // theme adds new images instead of showing old ones. A std::map keeps its elements in place, so
  // a reference returned earlier stays valid when another arrow is added.
  static std::map<std::tuple<bool, QRgb, int>, QImage> cache;
  const QColor c(colour);
  QImage& image = cache[{up, c.rgba(), width}];
  if (image.isNull()) {
    // Rounded up: a width of 7 gives a height of 4, and 9 gives 5.
    const int height = (width + 1) / 2;
    image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    const double w = width;
    const double h = height;
    painter.drawPolygon(up ? QPolygonF{{0, h}, {w, h}, {w / 2, 0}} : QPolygonF{{0, 0}, {w, 0}, {w / 2, h}});
    // The painter has to let go of the image before the conversion below replaces it.
    painter.end();
    // Straight alpha, as the arrows were when they were image files: the edges keep their shade.
    image = image.convertToFormat(QImage::Format_ARGB32);
  }
  return image;
}

// An odd pixel left over goes to the left of the image, and above it or below it.
void draw_centred(QPainter* p, const QRect& box, const QImage& image, bool odd_pixel_above) {
  // For a 9 by 5 arrow in a box 14 wide and 18 high, the horizontal room of 5 splits into 3 on the
  // left and 2 on the right. The vertical room of 13 splits into 7 above and 6 below with
  // odd_pixel_above, and the other way round without it.
  const int room = box.height() - image.height();
  p->drawImage(box.x() + (box.width() - image.width() + 1) / 2,
               box.y() + (odd_pixel_above ? room + 1 : room) / 2, image);
}

// A solid box: a one-pixel border in `border` around `fill`.
void draw_box(QPainter* p, const QRect& r, const QColor& border, const QColor& fill) {
  // The border is what the second, smaller fill leaves uncovered, so the whole of `r` is painted
  // over. Use draw_frame() where the inside must survive.
  p->fillRect(r, border);
  p->fillRect(r.adjusted(BORDER_W, BORDER_W, -BORDER_W, -BORDER_W), fill);
}

// Looks at the widget itself and then at each parent, so the mark may sit on the spin box or on
// any area around it.
bool plain_numbers(const QWidget* w) {
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
    if (p->property(PLAIN_NUMBERS).toBool()) {
      return true;
    }
  }
  return false;
}

// The focus is tested first, so a number that is only half typed does not turn the border red
// until the field is left. A widget that is null or no IntSpinBox gets ACCENT or BORDER only.
QColor field_border(const QStyleOption* opt, const QWidget* w) {
  if (opt->state & QStyle::State_HasFocus) {
    return QColor(ACCENT);
  }
  const auto* spin = qobject_cast<const IntSpinBox*>(w);
  if (spin != nullptr && spin->invalid() && !plain_numbers(spin)) {
    return QColor(RED_C);
  }
  return QColor(BORDER);
}

// Fields and drop-downs: TEXT on ENTRY_BG, white on ACCENT for selected text and items.
void set_field_palette(QWidget* widget) {
  set_palette_colours(widget, {{QPalette::Text, TEXT},
                               {QPalette::WindowText, TEXT},
                               {QPalette::ButtonText, TEXT},
                               {QPalette::Base, ENTRY_BG},
                               {QPalette::Window, ENTRY_BG},
                               {QPalette::Button, ENTRY_BG},
                               {QPalette::Highlight, ACCENT},
                               {QPalette::HighlightedText, "white", QPalette::Highlight}});
}

// The edge of a control the kit does not draw itself (a stock line edit, list, button, check
// box): BORDER, ACCENT with the focus, the disabled text colour when it is off. Fusion shades
// these from the window colour, which on a dark panel leaves them all but invisible.
QColor stock_edge(const QStyleOption* opt, const QWidget* w) {
  // Being disabled outranks the focus and the invalid mark, so it has to be asked before
  // field_border().
  if (!(opt->state & QStyle::State_Enabled)) return QColor(theme().disabled_text);
  return field_border(opt, w);
}

// A check box's or radio button's box: its edge around the field colour, and the mark in the
// text colour when it is on (a bar when partly on).
void draw_indicator(QPainter* p, const QStyleOption* opt, bool round) {
  const bool enabled = opt->state & QStyle::State_Enabled;
  const QColor mark = enabled ? opt->palette.color(QPalette::Text) : QColor(theme().disabled_text);
  // Half a pixel inwards, so that the one-pixel pen, which is centred on its line, covers whole
  // pixels and stays within the rectangle. A 14-pixel indicator gives a box 13 wide.
  const QRectF box = QRectF(opt->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  p->save();
  p->setRenderHint(QPainter::Antialiasing, round);
  p->setPen(QPen(opt->state & QStyle::State_HasFocus ? QColor(ACCENT) : stock_edge(opt, nullptr), 1));
  p->setBrush(opt->palette.color(QPalette::Base));
  if (round) {
    p->drawEllipse(box);
  } else {
    p->drawRect(box);
  }
  p->setPen(Qt::NoPen);
  p->setBrush(mark);
  // The mark fills the middle half of the box: of a box 13 wide, 3.25 go on either side and 6.5
  // remain.
  const QRectF inner = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4);
  // The disc and the bar are filled with the brush and need the missing pen set above. The tick is
  // a stroke, so its branch sets a pen and takes the brush away, or the open line would be filled
  // as an area.
  if (round && (opt->state & QStyle::State_On)) {
    p->drawEllipse(inner);
  } else if (opt->state & QStyle::State_On) {
    p->setRenderHint(QPainter::Antialiasing, true);
    // The stroke grows with the box but never gets thinner than 1.5: a box 13 wide gives about
    // 1.86.
    p->setPen(QPen(mark, std::max(1.5, box.width() / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    p->drawPolyline(QPolygonF{{inner.left(), inner.center().y()},
                              {inner.left() + inner.width() * 0.4, inner.bottom()},
                              {inner.right(), inner.top()}});
  } else if (opt->state & QStyle::State_NoChange) {
    p->drawRect(QRectF(inner.left(), inner.center().y() - 1, inner.width(), 2));
  }
  p->restore();
}

// A pressed control counts as hovered, so it stays lit when pressed from the keyboard with the
// mouse elsewhere.
bool hovered(const QStyleOption* opt) {
  return opt->state & (QStyle::State_MouseOver | QStyle::State_Sunken);
}

// A `width`-pixel frame just inside `r`.
void draw_frame(QPainter* p, const QRect& r, int width, const QColor& colour) {
  // Four separate strips leave the inside untouched, so this can go over a background already
  // painted. QRect::bottom() and right() name the last pixel inside, hence the + 1: with a height
  // of 20 from 0 and a width of 2, the lower strip starts at 19 - 2 + 1 = 18.
  p->fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
  p->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
  p->fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
  p->fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

// The width holds the side padding and the height the one above and below, as mark_tab_button()
// stores them.
QSize tab_padding(const QWidget* w) { return w->property(KIT_TAB).toSize(); }

}  // namespace

// A KitButton takes the colours into its members and repaints itself; other widgets get
// properties. Setting a property does not repaint, hence the update() at the end.
void mark_kit_button(QWidget* button, Colour bg, Colour fg) {
  if (auto* kit = qobject_cast<KitButton*>(button)) {
    return kit->set_colours(bg, fg);
  }
  button->setProperty(KIT_BUTTON, true);
  button->setProperty(KIT_BG, bg.to_variant());
  button->setProperty(KIT_FG, fg.to_variant());
  button->update();
}

// Call it again whenever the active tab changes: the colours are chosen here, not at paint time.
// The paddings arrive as vertical, horizontal but are stored as QSize(horizontal, vertical).
void mark_tab_button(QWidget* button, bool active, int vpad, int hpad, Colour pressed_bg) {
  button->setProperty(KIT_TAB, QSize(hpad, vpad));
  button->setProperty(KIT_BG, Colour(active ? NAV_ACT : NAV_INACT).to_variant());
  button->setProperty(KIT_FG, (active ? Colour("white") : Colour(TEXT_DIM)).to_variant());
  button->setProperty(KIT_PRESSED, pressed_bg.to_variant());
  button->update();
}

// The palette is set here because polish() gives none to a text box.
void mark_text_box(QPlainTextEdit* box) {
  box->setProperty(KIT_TEXT_BOX, true);
  set_palette_colours(box, {{QPalette::Base, ENTRY_BG}, {QPalette::Text, TEXT}});
}

// `side` is the padding left and right, and zero is allowed. No text colour is stored, since
// drawControl() gives toggles TEXT_DIM.
void mark_toggle_button(QWidget* button, Colour bg, int side) {
  button->setProperty(KIT_TOGGLE, side);
  button->setProperty(KIT_BG, bg.to_variant());
  button->update();
}

// Only sets the mark and schedules no repaint; the spin boxes inside look it up each time they
// draw their border.
void mark_plain_numbers(QWidget* area) { area->setProperty(PLAIN_NUMBERS, true); }

// The proxy style takes ownership of the Fusion style it is given.
KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

// The base style goes first, so that the kit's colours are laid over whatever it sets up.
void KitStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  switch (kind_of(widget)) {
    case Kind::Entry:
    case Kind::Spin:
    case Kind::Combo:
    case Kind::ComboList:
      set_field_palette(widget);
      break;
    default:
      break;
  }
}

// Undoes polish() in reverse order, so both switches have to list the same kinds. An empty
// QPalette sets no role of its own, which lets the widget inherit its colours again.
void KitStyle::unpolish(QWidget* widget) {
  switch (kind_of(widget)) {
    case Kind::Entry:
    case Kind::Spin:
    case Kind::Combo:
    case Kind::ComboList:
      forget_palette_colours(widget);
      widget->setPalette(QPalette());
      break;
    default:
      break;
  }
  QProxyStyle::unpolish(widget);
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == PE_PanelLineEdit && kind_of(widget) == Kind::Entry) {
    draw_box(painter, option->rect, field_border(option, widget), QColor(ENTRY_BG));
    return;
  }
  if (element == PE_FrameFocusRect && in_combo_list(widget)) {
    return;  // the selected item is the mark
  }
  // Decided by the element alone, whatever the widget, so every check box and radio button
  // indicator drawn through this style looks the same.
  if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
    draw_indicator(painter, option, element == PE_IndicatorRadioButton);
    return;
  }
  // Stock line edits, lists and text views: a one-pixel edge that shows on every panel.
  if ((element == PE_FrameLineEdit || element == PE_Frame) && kind_of(widget) == Kind::Other &&
      !in_combo(widget)) {
    // Only the edge is drawn; the inside is left to whoever paints the contents.
    draw_frame(painter, option->rect, BORDER_W, stock_edge(option, widget));
    return;
  }
  // Kit buttons, tabs and toggles never get here, as their kind is not Other. A button that is
  // held down or checked shows an ACCENT edge, even over the focus or disabled edge.
  if (element == PE_PanelButtonCommand && kind_of(widget) == Kind::Other) {
    const bool down = option->state & (State_Sunken | State_On);
    draw_box(painter, option->rect, down ? QColor(ACCENT) : stock_edge(option, widget),
             option->palette.color(QPalette::Button));
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
  const Kind kind = kind_of(widget);
  if (element == CE_PushButton && kind == Kind::Tab) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      const bool pressed = option->state & State_Sunken;
      const QColor bg = colour_property(widget, pressed ? KIT_PRESSED : KIT_BG, NAV_INACT);
      painter->fillRect(option->rect, bg);
      const QSize pad = tab_padding(widget);
      if (option->state & State_HasFocus) {
        // The frame follows the vertical padding but stays between one and two pixels: a padding
        // of 0 still gives 1, and 5 gives 2.
        draw_frame(painter, option->rect, std::clamp(pad.height(), 1, 2), QColor("white"));
      }
      // A copy, since the option is const and only this one drawing needs the changed text colour.
      QPalette pal = button->palette;
      pal.setColor(QPalette::ButtonText,
                   readable_on(pressed ? QColor("white") : colour_property(widget, KIT_FG, "white"), bg));
      // TextShowMnemonic makes an ampersand in the label mark its shortcut letter instead of being
      // printed. TextHideMnemonic, added when the style hint says so, drops the underline but
      // still keeps the ampersand out of the text.
      int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;
      if (!styleHint(SH_UnderlineShortcut, option, widget, nullptr)) {
        flags |= Qt::TextHideMnemonic;
      }
      const QRect text_box = option->rect.adjusted(pad.width(), pad.height(), -pad.width(), -pad.height());
      drawItemText(painter, text_box, flags, pal, option->state & State_Enabled, button->text,
                   QPalette::ButtonText);
      if (option->state & State_HasFocus) {
        // Fusion's own mark around the text as well, as these buttons always had it.
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        focus.rect = text_box;
        // Named with its class so that the call goes straight to the base style and not through
        // the override above.
        QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
      }
      return;
    }
  }
  if (element == CE_ShapedFrame && kind == Kind::TextBox) {
    draw_frame(painter, option->rect, BORDER_W, field_border(option, widget));
    return;
  }
  if (element == CE_PushButton && (kind == Kind::Button || kind == Kind::Toggle)) {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr) {
      return QProxyStyle::drawControl(element, option, painter, widget);
    }
    const bool toggle = kind == Kind::Toggle;
    // Toggles have no hover look; they keep their background and text colour under the mouse.
    const bool hot = !toggle && hovered(option);
    const QColor bg = hot ? QColor(ACCENT2) : colour_property(widget, KIT_BG, ACCENT);
    painter->fillRect(option->rect, bg);
    if (option->state & State_HasFocus) {
      // The focus frame takes its room from the padding: two pixels where there are three.
      draw_frame(painter, option->rect, toggle ? 1 : 2, hot ? QColor("black") : QColor("white"));
    }
    const QColor fg = hot      ? QColor("black")
                      : toggle ? QColor(TEXT_DIM)
                               : colour_property(widget, KIT_FG, "white");
    QPalette pal = button->palette;
    pal.setColor(QPalette::ButtonText, readable_on(fg, bg));
    const int hpad = toggle ? widget->property(KIT_TOGGLE).toInt() : BUTTON_HPAD;
    // These paddings have to match what sizeFromContents() adds for the same kind, or the label
    // would be cut or sit loose: 3 above and below for a button, 1 for a toggle.
    const int vpad = toggle ? 1 : BUTTON_VPAD;
    const QRect text_box = option->rect.adjusted(hpad, vpad, -hpad, -vpad);
    int flags = (toggle ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!styleHint(SH_UnderlineShortcut, option, widget, nullptr)) {
      flags |= Qt::TextHideMnemonic;
    }
    drawItemText(painter, text_box, flags, pal, option->state & State_Enabled, button->text,
                 QPalette::ButtonText);
    return;
  }
  if (element == CE_ComboBoxLabel && kind == Kind::Combo) {
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      // The text starts right at the field's padding.
      const QRect text_box = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
      painter->save();
      // Keeps a long entry from running on under the arrow button.
      painter->setClipRect(text_box);
      drawItemText(painter, text_box, visualAlignment(combo->direction, Qt::AlignLeft | Qt::AlignVCenter),
                   combo->palette, combo->state & State_Enabled, combo->currentText, QPalette::ButtonText);
      painter->restore();
      return;
    }
  }
  if (element == CE_ShapedFrame && kind == Kind::ComboFrame) {
    painter->save();
    painter->setPen(QColor(BORDER));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so
    // without the -1 both would fall outside the option's area.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  if (element == CE_ShapedFrame && kind == Kind::ComboList) {
    painter->fillRect(option->rect, QColor(BORDER));
    painter->fillRect(option->rect.adjusted(BORDER_W, BORDER_W, -BORDER_W, -BORDER_W), QColor(ENTRY_BG));
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
  const Kind kind = kind_of(widget);
  if (control == CC_SpinBox && kind == Kind::Spin) {
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (spin != nullptr) {
      draw_box(painter, option->rect, field_border(option, widget), QColor(ENTRY_BG));
      const bool enabled = option->state & State_Enabled;
      // Both buttons come from subControlRect(), so the arrows are painted in the same rectangles
      // that the style reports for these parts.
      for (const bool up : {true, false}) {
        const QRect button = subControlRect(control, option, up ? SC_SpinBoxUp : SC_SpinBoxDown, widget);
        painter->fillRect(button, QColor(CARD));
        // At a bound the arrow that cannot step further dims.
        const bool can_step =
            spin->stepEnabled & (up ? QAbstractSpinBox::StepUpEnabled : QAbstractSpinBox::StepDownEnabled);
        draw_centred(painter, button, arrow(up, enabled && can_step ? TEXT : theme().disabled_text, 7),
                     false);
      }
      return;
    }
  }
  if (control == CC_ComboBox && kind == Kind::Combo) {
    // Chosen here without field_border(), as a drop-down has no invalid state.
    const QColor border = (option->state & State_HasFocus) ? QColor(ACCENT) : QColor(BORDER);
    draw_box(painter, option->rect, border, QColor(ENTRY_BG));
    const QRect button = subControlRect(control, option, SC_ComboBoxArrow, widget);
    painter->fillRect(button, QColor(CARD));
    draw_centred(painter, button, arrow(false, TEXT, 9), true);
    return;
  }
  if (control == CC_ScrollBar && kind == Kind::VScroll) {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar != nullptr) {
      painter->fillRect(subControlRect(control, option, SC_ScrollBarGroove, widget), QColor(BG));
      const bool over = option->state & State_MouseOver;
      // A part is lit when it is the active one and the mouse is over the bar or holds it. The
      // pressed state keeps the thumb lit while a drag strays off the bar; the arrow buttons below
      // also ask for `over` and go dark then.
      auto lit = [&](SubControl sub) {
        return (over || (option->state & State_Sunken)) && (option->activeSubControls & sub);
      };
      for (const SubControl sub : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect r = subControlRect(control, option, sub, widget);
        draw_box(painter, r, QColor(BORDER), lit(sub) && over ? QColor(BORDER) : QColor(PANEL));
        draw_centred(painter, r.adjusted(BORDER_W, BORDER_W, -BORDER_W, -BORDER_W),
                     arrow(sub == SC_ScrollBarSubLine, TEXT_DIM, 7), false);
      }
      const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
      draw_box(painter, thumb, QColor(BORDER), lit(SC_ScrollBarSlider) ? QColor(BORDER) : QColor(PANEL));
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
  const Kind kind = kind_of(widget);
  const QRect r = option->rect;
  if (control == CC_SpinBox && kind == Kind::Spin) {
    const int inner_h = r.height() - 2 * BORDER_W;
    switch (sub) {
      case SC_SpinBoxFrame:
        return r;
      // What is left inside border, padding and buttons: a spin box of 60 by 22 gives a field 60 -
      // 2 - 2 - 13 - 12 = 31 wide and 18 high, starting at (3, 2).
      case SC_SpinBoxEditField:
        return QRect(r.x() + BORDER_W + FIELD_HPAD, r.y() + BORDER_W + FIELD_VPAD,
                     r.width() - 2 * BORDER_W - FIELD_HPAD - SPIN_RIGHT_PAD - SPIN_BUTTON_W,
                     r.height() - 2 * (BORDER_W + FIELD_VPAD));
      case SC_SpinBoxUp:
        return QRect(r.right() - BORDER_W - SPIN_BUTTON_W + 1, r.y() + BORDER_W, SPIN_BUTTON_W, inner_h / 2);
      // Placed from the bottom edge, so both buttons are equally high and an odd row falls between
      // them: an inner height of 21 gives two buttons of 10 with one row free.
      case SC_SpinBoxDown:
        return QRect(r.right() - BORDER_W - SPIN_BUTTON_W + 1, r.y() + BORDER_W + inner_h - inner_h / 2,
                     SPIN_BUTTON_W, inner_h / 2);
      default:
        break;
    }
  }
  if (control == CC_ComboBox && kind == Kind::Combo) {
    switch (sub) {
      case SC_ComboBoxFrame:
      case SC_ComboBoxListBoxPopup:
        return r;
      // A drop-down 100 wide gives the text 100 - 10 - 14 = 76 pixels from x = 5; the arrow button
      // takes the pixels 85 to 98, just inside the border.
      case SC_ComboBoxEditField:
        return QRect(r.x() + BORDER_W + COMBO_HPAD, r.y() + BORDER_W + FIELD_VPAD,
                     r.width() - 2 * (BORDER_W + COMBO_HPAD) - COMBO_BUTTON_W,
                     r.height() - 2 * (BORDER_W + FIELD_VPAD));
      case SC_ComboBoxArrow:
        return QRect(r.right() - BORDER_W - COMBO_BUTTON_W + 1, r.y() + BORDER_W, COMBO_BUTTON_W,
                     r.height() - 2 * BORDER_W);
      default:
        break;
    }
  }
  if (control == CC_ScrollBar && kind == Kind::VScroll) {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
      const QRect groove(r.x(), r.y() + SCROLL_W, r.width(), r.height() - 2 * SCROLL_W);
      const int range = bar->maximum - bar->minimum;
      // With nothing to scroll the thumb fills the whole groove. This also keeps the division
      // below away from an empty range.
      int thumb = groove.height();
      if (range > 0) {
        // The thumb's share of the groove is the page's share of the document. A bar 200 high has
        // a groove of 172; with a range of 300 and a page of 100 the thumb is 100 * 172 / 400 =
        // 43. The product is taken in 64 bits, as a long document could overflow an int.
        thumb =
            static_cast<int>(static_cast<qint64>(bar->pageStep) * groove.height() / (range + bar->pageStep));
        // A range of 3000 would give only 5 pixels, which is raised to 22. In a very low bar the
        // groove can be shorter than that, so the lower limit gives way to it: std::clamp needs
        // its lower limit not above its upper one.
        thumb = std::clamp(thumb, std::min(SCROLL_MIN_THUMB, groove.height()), groove.height());
      }
      // The thumb's top travels over the groove less the thumb, 172 - 43 = 129 pixels in the
      // example above, so at the maximum its lower end meets the groove's end.
      const int start = groove.y() + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                             groove.height() - thumb, bar->upsideDown);
      const QRect slider(groove.x(), start, groove.width(), thumb);
      switch (sub) {
        case SC_ScrollBarSubLine:
          return QRect(r.x(), r.y(), r.width(), SCROLL_W);
        case SC_ScrollBarAddLine:
          return QRect(r.x(), r.bottom() - SCROLL_W + 1, r.width(), SCROLL_W);
        case SC_ScrollBarGroove:
          return groove;
        case SC_ScrollBarSlider:
          return slider;
        case SC_ScrollBarSubPage:
          return QRect(groove.topLeft(), slider.topRight());
        case SC_ScrollBarAddPage:
          return QRect(slider.bottomLeft(), groove.bottomRight());
        default:
          break;
      }
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

QRect KitStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  // Takes off 3 pixels on either side and 2 above and below, which is what sizeFromContents() adds
  // for an Entry.
  if (element == SE_LineEditContents && kind_of(widget) == Kind::Entry) {
    return option->rect.adjusted(BORDER_W + FIELD_HPAD, BORDER_W + FIELD_VPAD, -(BORDER_W + FIELD_HPAD),
                                 -(BORDER_W + FIELD_VPAD));
  }
  return QProxyStyle::subElementRect(element, option, widget);
}

// The counterpart of subControlRect() and subElementRect(): what is added around the contents here
// is what they take off again. For a spin box that is 2 + 2 + 13 + 12 = 29 pixels of width.
QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
  const Kind kind = kind_of(widget);
  const int field_v = 2 * (BORDER_W + FIELD_VPAD);
  if (type == CT_LineEdit && kind == Kind::Entry) {
    return size + QSize(2 * (BORDER_W + FIELD_HPAD), field_v);
  }
  if (type == CT_LineEdit && widget != nullptr && kind_of(widget->parentWidget()) == Kind::Spin) {
    return size;  // the editor inside a spin box: the spin box draws the frame
  }
  if (type == CT_SpinBox && kind == Kind::Spin) {
    return size + QSize(2 * BORDER_W + FIELD_HPAD + SPIN_RIGHT_PAD + SPIN_BUTTON_W, field_v);
  }
  if (type == CT_ComboBox && kind == Kind::Combo) {
    // Two pixels more: the text keeps one pixel from the field on either side.
    return size + QSize(2 * (BORDER_W + COMBO_HPAD + 1) + COMBO_BUTTON_W, field_v);
  }
  if (type == CT_PushButton && kind == Kind::Button) {
    return size + QSize(2 * BUTTON_HPAD, 2 * BUTTON_VPAD);
  }
  if (type == CT_PushButton && kind == Kind::Tab) {
    const QSize pad = tab_padding(widget);
    return size + QSize(2 * pad.width(), 2 * pad.height());
  }
  if (type == CT_PushButton && kind == Kind::Toggle) {
    // The 2 is one pixel above and one below, the vertical padding drawControl() uses for toggles.
    return size + QSize(2 * widget->property(KIT_TOGGLE).toInt(), 2);
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // Some callers ask without a widget; the orientation in the option then decides. With neither,
  // the bar does not count as vertical and the base style answers.
  const bool vertical_bar = kind_of(widget) == Kind::VScroll ||
                            (widget == nullptr && slider != nullptr && slider->orientation == Qt::Vertical);
  if (vertical_bar && metric == PM_ScrollBarExtent) {
    return SCROLL_W;
  }
  if (vertical_bar && metric == PM_ScrollBarSliderMin) {
    return SCROLL_MIN_THUMB;
  }
  // The frame width keeps the contents clear of the one-pixel border that drawControl() paints for
  // these two kinds.
  if (metric == PM_DefaultFrameWidth &&
      (kind_of(widget) == Kind::ComboList || kind_of(widget) == Kind::TextBox)) {
    return BORDER_W;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* data) const {
  if (hint == SH_ComboBox_Popup) {
    return 0;  // the list opens under the field, not as a menu over it
  }
  return QProxyStyle::styleHint(hint, option, widget, data);
}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
    // The reading direction comes from the tool bar's widget if there is one, else from the
    // application.
    const bool right_to_left = widget != nullptr ? widget->isRightToLeft() : QApplication::isRightToLeft();
    return chevron_icon(icon == SP_ToolBarVerticalExtensionButton, right_to_left);
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace rolk
