/*
 * Makes three small widgets in the arsenal's fonts and colours, and measures a width in digits.
 * Each widget is a child of `parent`, which therefore deletes it.
 */
#include "arsenal/ui/arsenal_parts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/theme.h"

namespace rolk {

QLabel* arsenal_caption(QWidget* parent, const QString& text, const char* bg, int point_size) {
  auto* label = new QLabel(text, parent);
  label->setFont(georgia(point_size));
  set_colors(label, bg, TEXT_DIM);
  return label;
}

QCheckBox* arsenal_gear_box(QWidget* parent, const char* bg) {
  auto* box = new QCheckBox(parent);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Window, QColor(bg));
  pal.setColor(QPalette::Base, QColor(CARD));
  pal.setColor(QPalette::Text, QColor(TEXT));
  box->setPalette(pal);
  return box;
}

QPushButton* arsenal_toggle_button(QWidget* parent, const char* bg, int point_size, int side) {
  auto* button = new QPushButton(parent);
  button->setFont(georgia(point_size));
  button->setCursor(Qt::PointingHandCursor);
  button->setFlat(true);
  // The first call fills %1 and %2 together and the second the marker left, %3: a `side` of 6
  // gives "padding: 1px 6px".
  button->setStyleSheet(
      QString("QPushButton { background: %1; color: %2; border: none; text-align: left; padding: 1px %3px; }")
          .arg(bg, TEXT_DIM)
          .arg(side));
  return button;
}

int arsenal_chars_width(const QWidget* widget, int chars) {
  // Measured with the font set at the time of the call, so set the font first.
  return widget->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars;
}

}  // namespace rolk
