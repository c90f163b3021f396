#include "arsenal/ui/arsenal_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/config.h"
#include "ui/theme.h"

namespace rolk {

ArsenalWindow::ArsenalWindow(ArsenalHost* app) : QWidget(nullptr, Qt::Window), app_(app) {
  setObjectName("arsenalWindow");
  set_colors(this, BG);
  resize(720, 760);
  setMinimumSize(560, 480);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("⚔ The Arsenal", this));
  refresh_title();
}

void ArsenalWindow::refresh_title() { setWindowTitle(QString::fromStdString(t("arsenal_title", "⚔ The Arsenal"))); }

}  // namespace rolk
