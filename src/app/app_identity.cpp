#include "app/app_identity.h"

#include <QApplication>
#include <QIcon>

namespace rolk {

void apply_app_identity(QApplication& app) {
  QApplication::setApplicationName("ROLK2nd_CharGen");
  QApplication::setApplicationVersion(ROLK_VERSION);
  QGuiApplication::setDesktopFileName(APP_ID);
  // The icon compiled into the program, so a portable copy shows it too; an installed icon theme
  // entry of the same name wins.
  QIcon built_in;
  for (const int size : {48, 128, 256})
    built_in.addFile(QString(":/icons/icon-%1.png").arg(size), QSize(size, size));
  app.setWindowIcon(QIcon::fromTheme(APP_ID, built_in));
}

}  // namespace rolk
