#include "ui/kit/theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"

namespace rolk {
namespace {

QFont font_with_hint(const char* family, QFont::StyleHint hint, int point_size, bool bold, bool italic) {
  QFont font(family, point_size, bold ? QFont::Bold : QFont::Normal, italic);
  // Where the family is not installed, the hint picks a face of the same kind.
  font.setStyleHint(hint);
  return font;
}

}  // namespace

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
