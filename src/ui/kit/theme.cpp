#include "ui/kit/theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLatin1String>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <array>

#include "ui/kit/input_rules.h"

namespace rolk {
namespace {

QFont font_with_hint(const char* family, QFont::StyleHint hint, int point_size, bool bold, bool italic) {
  QFont font(family, point_size, bold ? QFont::Bold : QFont::Normal, italic);
  // Where the family is not installed, the hint picks a face of the same kind.
  font.setStyleHint(hint);
  return font;
}

// A style sheet that styles a spin box's buttons, a drop-down's button or a scroll bar's arrow
// buttons must also supply the arrows as images, or none are drawn. They are drawn once per
// process into a private temporary folder; where that fails, the buttons simply show no arrow.
QString arrow_image(bool up, const char* colour, int width) {
  static QTemporaryDir dir;
  if (!dir.isValid()) {
    return {};
  }
  QString path =
      dir.filePath(QString("%1_%2_%3.png").arg(up ? "up" : "down", QString(colour).remove('#')).arg(width));
  if (QFileInfo::exists(path)) {
    return path;
  }
  const int height = (width + 1) / 2;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour));
  const double w = width;
  const double h = height;
  const QPolygonF triangle =
      up ? QPolygonF{{0, h}, {w, h}, {w / 2, 0}} : QPolygonF{{0, 0}, {w, 0}, {w / 2, h}};
  painter.drawPolygon(triangle);
  painter.end();
  return image.save(path, "PNG") ? path : QString();
}

QString arrow(const QString& selector, bool up, const char* colour, int width) {
  const QString image = arrow_image(up, colour, width);
  if (image.isEmpty()) {
    return {};
  }
  return QString("%1 { image: url(%2); width: %3px; height: %4px; }\n")
      .arg(selector, image)
      .arg(width)
      .arg((width + 1) / 2);
}

const std::array<const char*, 16> BUTTON_COLOURS = {BG,    PANEL,    CARD,     ACCENT, ACCENT2, ACCENT3,
                                                    TEXT,  TEXT_DIM, ENTRY_BG, BORDER, NAV_ACT, NAV_INACT,
                                                    GREEN, RED_C,    "white",  "black"};

// Kit buttons: flat, 8 pixels of horizontal and 3 of vertical padding, their own background and
// text colour, and ACCENT2 with black text while hovered or pressed.
QString button_rules() {
  QString s = "QPushButton[kitBtn=\"true\"] { border: none; padding: 3px 8px; }\n";
  for (const char* colour : BUTTON_COLOURS) {
    s += QString("QPushButton[kitBg=\"%1\"] { background: %1; }\n").arg(colour);
    s += QString("QPushButton[kitFg=\"%1\"] { color: %1; }\n").arg(colour);
  }
  s += QString(
           "QPushButton[kitBtn=\"true\"]:hover, QPushButton[kitBtn=\"true\"]:pressed"
           " { background: %1; color: black; }\n")
           .arg(ACCENT2);
  // The focus mark, black on the hover colour where white would not show.
  s += focus_mark_rule("QPushButton[kitBtn=\"true\"]", 3, 8) + "\n";
  s += "QPushButton[kitBtn=\"true\"]:focus:hover, QPushButton[kitBtn=\"true\"]:focus:pressed"
       " { border-color: black; }\n";
  return s;
}

}  // namespace

QString focus_mark_rule(const QString& selector, int vpad, int hpad) {
  const int width = std::clamp(vpad, 1, 2);
  return QString("%1:focus { border: %2px solid white; padding: %3px %4px; }")
      .arg(selector)
      .arg(width)
      .arg(std::max(vpad - width, 0))
      .arg(std::max(hpad - width, 0));
}

bool sheet_has_button_colour(const QString& colour) {
  return std::any_of(BUTTON_COLOURS.begin(), BUTTON_COLOURS.end(),
                     [&](const char* known) { return colour == QLatin1String(known); });
}

QFont georgia(int point_size, bool bold, bool italic) {
  return font_with_hint("Georgia", QFont::Serif, point_size, bold, italic);
}

QFont courier(int point_size, bool bold) {
  QFont font = font_with_hint("Courier", QFont::TypeWriter, point_size, bold, false);
  font.setFixedPitch(true);
  return font;
}

QString app_style_sheet() {
  QString s;
  // Kit entries and spin boxes: flat fields with a one-pixel border that turns ACCENT with focus.
  // A spin box holding no whole number shows RED_C while it has no focus.
  s += QString(
           "rolk--Entry, rolk--IntSpinBox { background: %1; color: %2; border: 1px solid %3;"
           " padding: 1px 2px; selection-background-color: %4; selection-color: white; }\n"
           "rolk--IntSpinBox[invalid=\"true\"] { border-color: %5; }\n"
           "rolk--Entry:focus, rolk--IntSpinBox:focus { border-color: %4; }\n"
           "rolk--IntSpinBox { padding-right: 13px; }\n"
           "rolk--IntSpinBox::up-button, rolk--IntSpinBox::down-button { background: %6; border: none;"
           " width: 12px; subcontrol-origin: padding; }\n"
           "rolk--IntSpinBox::up-button { subcontrol-position: top right; }\n"
           "rolk--IntSpinBox::down-button { subcontrol-position: bottom right; }\n"
           "rolk--IntSpinBox::up-button:pressed, rolk--IntSpinBox::down-button:pressed { background: %6; }\n")
           .arg(ENTRY_BG, TEXT, BORDER, ACCENT, RED_C, CARD);
  s += arrow("rolk--IntSpinBox::up-arrow", true, TEXT, 7);
  s += arrow("rolk--IntSpinBox::down-arrow", false, TEXT, 7);
  // At a bound the arrow that cannot step further dims.
  s += arrow("rolk--IntSpinBox::up-arrow:disabled, rolk--IntSpinBox::up-arrow:off", true, TEXT_DIM, 7);
  s += arrow("rolk--IntSpinBox::down-arrow:disabled, rolk--IntSpinBox::down-arrow:off", false, TEXT_DIM, 7);

  s += button_rules();

  // Read-only drop-downs: dark field, CARD arrow button, ACCENT selection in the list. The list
  // opens as a plain list under the field (not as a menu), where the item under the mouse or
  // reached with the arrow keys is the selected one and so shows in ACCENT.
  s += QString(
           "QComboBox { background: %1; color: %2; border: 1px solid %3; padding: 1px 4px;"
           " combobox-popup: 0; }\n"
           "QComboBox:focus { border-color: %4; }\n"
           "QComboBox::drop-down { background: %5; border: none; width: 14px; }\n"
           "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
           " selection-background-color: %4; selection-color: white; outline: 0; }\n")
           .arg(ENTRY_BG, TEXT, BORDER, ACCENT, CARD);
  s += arrow("QComboBox::down-arrow", false, TEXT, 9);

  // Vertical scroll bars: trough BG, thumb and arrow buttons PANEL, BORDER under the pointer.
  s += QString(
           "QScrollBar:vertical { background: %1; width: 14px; margin: 14px 0 14px 0; border: none; }\n"
           "QScrollBar::handle:vertical { background: %2; border: 1px solid %3; min-height: 20px; }\n"
           "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %3; }\n"
           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: %2; border: 1px solid "
           "%3;"
           " height: 12px; subcontrol-origin: margin; }\n"
           "QScrollBar::add-line:vertical:hover, QScrollBar::sub-line:vertical:hover { background: %3; }\n"
           "QScrollBar::add-line:vertical { subcontrol-position: bottom; }\n"
           "QScrollBar::sub-line:vertical { subcontrol-position: top; }\n"
           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }\n")
           .arg(BG, PANEL, BORDER);
  s += arrow("QScrollBar::up-arrow:vertical", true, TEXT_DIM, 7);
  s += arrow("QScrollBar::down-arrow:vertical", false, TEXT_DIM, 7);
  return s;
}

void apply_theme(QApplication& app) {
  if (QStyle* fusion = QStyleFactory::create("Fusion")) {
    QApplication::setStyle(fusion);
  }
  app.setStyleSheet(app_style_sheet());
  install_input_rules();
}

void set_colors(QWidget* widget, const char* background, const char* foreground) {
  if (widget == nullptr) {
    return;
  }
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, QColor(background));
  pal.setColor(QPalette::WindowText, QColor(foreground));
  widget->setPalette(pal);
  widget->setAutoFillBackground(true);
}

}  // namespace rolk
