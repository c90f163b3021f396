#pragma once
// The program's look for one test: the kit's style as the program sets it, and back afterwards,
// since the other tests of an executable draw with the default style.
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "ui/kit/theme.h"

namespace rolk {

class ThemedApp {
 public:
  ThemedApp() : style_(QApplication::style()->name()), palette_(QApplication::palette()) {
    apply_theme(*qApp);
  }
  ~ThemedApp() {
    QApplication::setStyle(QStyleFactory::create(style_));
    QApplication::setPalette(palette_);
  }
  ThemedApp(const ThemedApp&) = delete;
  ThemedApp& operator=(const ThemedApp&) = delete;

 private:
  QString style_;
  QPalette palette_;
};

}  // namespace rolk
