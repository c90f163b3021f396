#include "app/app_identity.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace rolk {
namespace {

// An icon theme in a scratch folder; the program's icon in it at 32 px when `with_icon`.
class ScratchIconTheme {
 public:
  explicit ScratchIconTheme(bool with_icon)
      : saved_paths_(QIcon::themeSearchPaths()), saved_theme_(QIcon::themeName()), saved_icon_(qApp->windowIcon()) {
    const QString theme = dir_.path() + "/scratch";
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
    QIcon::setThemeSearchPaths({dir_.path()});
    QIcon::setThemeName("scratch");
  }
  ~ScratchIconTheme() {
    QIcon::setThemeSearchPaths(saved_paths_);
    QIcon::setThemeName(saved_theme_);
    QApplication::setWindowIcon(saved_icon_);
  }
  ScratchIconTheme(const ScratchIconTheme&) = delete;
  ScratchIconTheme& operator=(const ScratchIconTheme&) = delete;

 private:
  QTemporaryDir dir_;
  QStringList saved_paths_;
  QString saved_theme_;
  QIcon saved_icon_;
};

QIcon built_in_icon() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::blue);
  return QIcon(pixmap);
}

TEST(AppIdentity, AThemeEntryReplacesTheBuiltInIconOnceTheWindowIsPainted) {
  ScratchIconTheme theme(true);
  QApplication::setWindowIcon(built_in_icon());
  QWidget window;
  prefer_theme_icon_once_painted(&window);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});  // not shown yet
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::windowIcon().availableSizes() == QList<QSize>{QSize(32, 32)}; }));
}

TEST(AppIdentity, WithoutAThemeEntryTheBuiltInIconStays) {
  ScratchIconTheme theme(false);
  QApplication::setWindowIcon(built_in_icon());
  const qint64 key = QApplication::windowIcon().cacheKey();
  prefer_theme_icon();
  EXPECT_EQ(QApplication::windowIcon().cacheKey(), key);
}

}  // namespace
}  // namespace rolk
