#include "app/app_identity.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <initializer_list>

namespace rolk {
namespace {

QIcon built_in_icon(std::initializer_list<int> sizes) {
  QIcon icon;
  for (const int size : sizes) {
    // Read as PNG outright: guessing the format would load every image plugin installed to ask it.
    QImageReader reader(QString(":/icons/icon-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

// Waits until the window it watches is exposed, which paints it, then completes the icon and goes.
class IconAfterExpose : public QObject {
 public:
  explicit IconAfterExpose(QWindow* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && !done_ && static_cast<QWindow*>(watched)->isExposed()) {
      done_ = true;
      // After the paint is on screen, not before it.
      QTimer::singleShot(0, this, [this] {
        complete_window_icon();
        deleteLater();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

}  // namespace

void apply_app_identity(QApplication& app) {
  // X11 takes the window class from the application name; docks tie a window to the desktop
  // entry of the same name (or StartupWMClass), as Wayland does with the desktop file name.
  QApplication::setApplicationName(APP_ID);
  QApplication::setApplicationVersion(ROLK_VERSION);
  QGuiApplication::setDesktopFileName(APP_ID);
  // The icon compiled into the program, so a portable copy shows it too; the small size serves
  // the boxes shown before the main window.
  app.setWindowIcon(built_in_icon({48}));
}

void complete_window_icon() {
  const QIcon themed = QIcon::fromTheme(APP_ID);
  const bool use_theme = !themed.isNull() && !themed.availableSizes().isEmpty();
  QApplication::setWindowIcon(use_theme ? themed : built_in_icon({48, 128, 256}));
}

void complete_window_icon_once_painted(QWidget* window) {
  if (QWindow* handle = window->windowHandle()) {
    new IconAfterExpose(handle);
  } else {
    complete_window_icon();  // not shown: nothing to wait for
  }
}

}  // namespace rolk
