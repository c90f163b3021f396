#include "app/app_identity.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <vector>

namespace rolk {
namespace {

// An icon theme in a scratch folder, the program's icon in it at 32 px when `with_icon`; the
// application's names and icon are restored afterwards.
class ScratchIconTheme {
 public:
  explicit ScratchIconTheme(bool with_icon)
      : saved_paths_(QIcon::themeSearchPaths()),
        saved_theme_(QIcon::themeName()),
        saved_icon_(qApp->windowIcon()),
        saved_name_(QApplication::applicationName()),
        saved_version_(QApplication::applicationVersion()),
        saved_desktop_name_(QGuiApplication::desktopFileName()) {
    const QString theme = dir_.path() + "/scratch";
    // The folder has to match the Directories entry in index.theme below, or the theme lookup
    // would not find the picture.
    QDir().mkpath(theme + "/32x32/apps");
    QFile index(theme + "/index.theme");
    index.open(QIODevice::WriteOnly);
    index.write("[Icon Theme]\nName=scratch\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    if (with_icon) {
      QImage image(32, 32, QImage::Format_ARGB32);
      image.fill(Qt::red);
      image.save(theme + "/32x32/apps/" + APP_ID + ".png");
    }
    // The scratch folder becomes the only search path, so a theme installed on the machine can't
    // supply the icon in the round without one.
    QIcon::setThemeSearchPaths({dir_.path()});
    QIcon::setThemeName("scratch");
  }
  // The body runs before dir_ is destroyed, so Qt has its old search paths back by the time the
  // folder is deleted.
  ~ScratchIconTheme() {
    QIcon::setThemeSearchPaths(saved_paths_);
    QIcon::setThemeName(saved_theme_);
    QApplication::setWindowIcon(saved_icon_);
    QApplication::setApplicationName(saved_name_);
    QApplication::setApplicationVersion(saved_version_);
    QGuiApplication::setDesktopFileName(saved_desktop_name_);
  }
  ScratchIconTheme(const ScratchIconTheme&) = delete;
  ScratchIconTheme& operator=(const ScratchIconTheme&) = delete;

 private:
  QTemporaryDir dir_;
  QStringList saved_paths_;
  QString saved_theme_;
  QIcon saved_icon_;
  QString saved_name_;
  QString saved_version_;
  QString saved_desktop_name_;
};

// Pixels row by row in one common format, so that two images compare by colour whatever format
// each was loaded in.
std::vector<QRgb> premultiplied_pixels(const QImage& image) {
  const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<QRgb> pixels;
  for (int y = 0; y < converted.height(); ++y)
    for (int x = 0; x < converted.width(); ++x) pixels.push_back(converted.pixel(x, y));
  return pixels;
}

TEST(AppIdentity, TheWholeIconFollowsTheFirstPaintAThemeEntryFirst) {
  for (const bool in_theme : {true, false}) {
    SCOPED_TRACE(in_theme);
    ScratchIconTheme theme(in_theme);
    apply_app_identity(*qApp);
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
    // Read with libpng, it is the picture Qt's own reader gives (premultiplied: the colour of a
    // wholly transparent pixel is no part of it).
    EXPECT_EQ(premultiplied_pixels(QApplication::windowIcon().pixmap(48).toImage()),
              premultiplied_pixels(QImage(":/icons/icon-48.png")));
    QWidget window;
    window.show();
    complete_window_icon_once_painted(&window);
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});  // not painted yet
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The theme entry replaces the built-in sizes rather than joining them: 32 px alone with it,
    // otherwise 48, 128 and 256.
    const QList<QSize> whole = in_theme ? QList<QSize>{QSize(32, 32)}
                                        : QList<QSize>{QSize(48, 48), QSize(128, 128), QSize(256, 256)};
    // The swap may come some time after the exposure, so the sizes are polled until they match or
    // the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::windowIcon().availableSizes() == whole; }))
        << QApplication::windowIcon().availableSizes().size();
  }
}

// Screen readers announce the program by its name; the desktop id stays the application's name,
// which X11 makes the window class, and the desktop file name.
TEST(AppIdentity, ScreenReadersHearTheProgramsName) {
  ScratchIconTheme restore(false);
  // Qt's own interface of the application, made by an earlier test, goes first.
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(qApp)));
  apply_app_identity(*qApp);
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->role(), QAccessible::Application);
  EXPECT_EQ(app->text(QAccessible::Name), "ROLK2nd_CharGen");
  EXPECT_EQ(QApplication::applicationName(), APP_ID);
  EXPECT_EQ(QGuiApplication::desktopFileName(), APP_ID);
}

}  // namespace
}  // namespace rolk
