#pragma once
// A main window over the shipped English and French files in a scratch folder, shown and active
// as the user would have it, with its commands found through its menu bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>

#include "app/rolk_app.h"
#include "fake_dialogs.h"
#include "themed_app.h"
#include "ui/kit/qt_translations.h"
#include "ui_test_support.h"

namespace rolk::test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* code : {"eng", "fra"}) {
      const std::string name = std::string("rolk2nd_config_") + code + ".toml";
      install.install(code, read_file(std::filesystem::path(ROLK_SOURCE_DATA_DIR) / name));
    }
    install.start("eng");
  }
  void TearDown() override {
    set_theme(ThemeId::Dark);
    use_qt_translations("eng");  // the next test starts in English, Qt's own texts too
  }

  // Shows `app` and makes it the active window, as keys reach only an active window.
  static void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  ThemedApp themed;
  TempInstall install;
  ScopedFakeDialogs fake;
};

// The action named `name` as reachable from the menu bar (in a menu or a submenu), or null.
inline QAction* menu_action(QMenuBar* bar, const QString& name) {
  std::vector<QMenu*> menus;
  for (QAction* top : bar->actions())
    if (top->menu() != nullptr) menus.push_back(top->menu());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    for (QAction* action : menus[i]->actions()) {
      if (action->objectName() == name) return action;
      if (action->menu() != nullptr) menus.push_back(action->menu());
    }
  }
  return nullptr;
}

}  // namespace rolk::test

QT_BEGIN_NAMESPACE
// Lists of texts in test messages as the texts themselves.
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << "{" << list.join(", ").toStdString() << "}";
}
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE
