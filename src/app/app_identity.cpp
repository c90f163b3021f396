#include "app/app_identity.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace rolk {
namespace {

// Waits for the first paint of the window it watches, then looks the theme up and goes.
class ThemeIconAfterPaint : public QObject {
 public:
  explicit ThemeIconAfterPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      // After the paint is on screen, not inside it.
      QTimer::singleShot(0, this, [this] {
        prefer_theme_icon();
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
  QApplication::setApplicationName("ROLK2nd_CharGen");
  QApplication::setApplicationVersion(ROLK_VERSION);
  QGuiApplication::setDesktopFileName(APP_ID);
  // The icon compiled into the program, so a portable copy shows it too.
  QIcon built_in;
  for (const int size : {48, 128, 256})
    built_in.addFile(QString(":/icons/icon-%1.png").arg(size), QSize(size, size));
  app.setWindowIcon(built_in);
}

void prefer_theme_icon() {
  const QIcon themed = QIcon::fromTheme(APP_ID);
  if (!themed.isNull() && !themed.availableSizes().isEmpty()) QApplication::setWindowIcon(themed);
}

void prefer_theme_icon_once_painted(QWidget* window) { new ThemeIconAfterPaint(window); }

}  // namespace rolk
