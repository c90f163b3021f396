#include "ui/kit/kit_button.h"

#include <QKeyEvent>

namespace rolk {

KitButton::KitButton(const QString& text, QWidget* parent, Colour bg, Colour fg)
    : QPushButton(text, parent), bg_(bg), fg_(fg) {
  connect(this, &QAbstractButton::clicked, this, &KitButton::run_command);
}

void KitButton::set_colours(Colour bg, Colour fg) {
  bg_ = bg;
  fg_ = fg;
  update();
}

void KitButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void KitButton::run_command() const {
  if (command_) {
    // A copy: the command may replace itself (a row re-pointed by its own button).
    const std::function<void()> command = command_;
    command();
  }
}

}  // namespace rolk
