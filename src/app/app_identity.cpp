#include "app/app_identity.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <initializer_list>

#include "sheet/png_decoder.h"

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

// The small icon, the one start-up needs, read with libpng: Qt's image reader first reads the
// description of every image plugin installed, a file each, before it decodes a thing.
QIcon small_built_in_icon() {
  QFile file(":/icons/icon-48.png");
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  try {
    const sheet::DecodedPng png = sheet::decode_png(bytes.toStdString(), "icon-48.png");
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    std::size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x, ++at) {
        const auto sample = [&png](std::size_t i) { return static_cast<unsigned char>(png.rgb[i]); };
        const int alpha = png.alpha.empty() ? 255 : static_cast<unsigned char>(png.alpha[at]);
        row[x] = qRgba(sample(3 * at), sample(3 * at + 1), sample(3 * at + 2), alpha);
      }
    }
    return QIcon(QPixmap::fromImage(image));
  } catch (const std::exception&) {
    return {};  // the program goes without an icon until the whole one is read
  }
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

// The application as screen readers announce it: by the program's name, where Qt would give the
// application name, which is the desktop id the window class needs.
class NamedApplication : public QAccessibleApplication {
 public:
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? QString(PROGRAM_NAME) : QAccessibleApplication::text(t);
  }
};

QAccessibleInterface* named_application(const QString& /*class_name*/, QObject* object) {
  return object == QCoreApplication::instance() ? new NamedApplication : nullptr;
}

}  // namespace

void apply_app_identity(QApplication& app) {
  QAccessible::installFactory(named_application);
  // X11 takes the window class from the application name; docks tie a window to the desktop
  // entry of the same name (or StartupWMClass), as Wayland does with the desktop file name.
  QApplication::setApplicationName(APP_ID);
  QApplication::setApplicationVersion(ROLK_VERSION);
  QGuiApplication::setDesktopFileName(APP_ID);
  // The icon compiled into the program, so a portable copy shows it too; the small size serves
  // the boxes shown before the main window.
  app.setWindowIcon(small_built_in_icon());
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
