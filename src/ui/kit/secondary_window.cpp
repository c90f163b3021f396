/*
 * Gives secondary windows closing by Escape or a button, and a place centred over another window.
 */
#include "ui/kit/secondary_window.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"

namespace rolk {

void make_secondary_window(QWidget* window, QAccessible::Role role) {
  expose_as_window(window, role);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  // Escape works whichever widget of the window has the focus, and close() still lets the window's
  // closeEvent refuse.
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

QPushButton* add_close_button(QBoxLayout* layout, QWidget* window) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* close = new QPushButton(ui_text("btn_close", "Close"), window);
  close->setObjectName("closeWindow");
  // In a dialog, an auto-default button could be pressed by Enter typed in another field.
  close->setAutoDefault(false);
  press_on_enter(close);
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  row->addWidget(close);
  layout->addLayout(row);
  return close;
}

void centre_on(QWidget* window, const QWidget* over) {
  // Without a widget to centre on, the window stays where it is.
  if (over == nullptr) return;
  const QWidget* host = over->window();
  QRect frame(QPoint(0, 0), window->frameGeometry().size().expandedTo(window->size()));
  frame.moveCenter(host->frameGeometry().center());
  if (const QScreen* screen = host->screen()) {
    const QRect room = screen->availableGeometry();
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // With room from 0 to 1919 and a frame 400 wide, left stays within 0 to 1520; a frame 2000
    // wide starts at 0.
    frame.moveLeft(
        std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)));
    frame.moveTop(
        std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
  }
  window->move(frame.topLeft());
}

}  // namespace rolk
