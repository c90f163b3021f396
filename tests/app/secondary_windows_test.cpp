// The secondary windows behave alike: a dialog or a window to screen readers, closed by Escape
// and by their Close button, opened centred on the main window; About as high as what it says.
#include <QAccessible>
#include <QPushButton>
#include <QScreen>

#include "app/help_windows.h"
#include "app/house_rules_window.h"
#include "app_test_support.h"
#include "ui/sheet_preview.h"

namespace rolk {
namespace {

using SecondaryWindowsTest = test::AppTest;

struct Opener {
  const char* name;
  QAccessible::Role role;
  std::function<QWidget*(ROLKApp&)> open;
};

const Opener OPENERS[] = {
    {"user guide", QAccessible::Window, [](ROLKApp& app) { return show_user_guide(&app); }},
    {"shortcuts", QAccessible::Dialog,
     [](ROLKApp& app) { return show_shortcuts(&app, app.actions().with_shortcuts()); }},
    {"about", QAccessible::Dialog, [](ROLKApp& app) { return show_about(&app); }},
    {"house rules", QAccessible::Window,
     [](ROLKApp& app) {
       test::menu_action(app.menuBar(), "actHouseRules")->trigger();
       return app.findChild<QWidget*>("houseRulesWindow");
     }},
    {"sheet preview", QAccessible::Window, [](ROLKApp& app) { return app.show_sheet_preview(); }},
};

TEST_F(SecondaryWindowsTest, EscapeAndCloseCloseEachAndEachOpensCentredAsWhatItIs) {
  for (const Opener& opener : OPENERS) {
    SCOPED_TRACE(opener.name);
    ROLKApp app;
    activate(&app);
    for (const bool by_escape : {true, false}) {
      QPointer<QWidget> window = opener.open(app);
      ASSERT_TRUE(window);
      ASSERT_TRUE(window->isVisible());
      QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(window);
      ASSERT_NE(a11y, nullptr);
      EXPECT_EQ(a11y->role(), opener.role);
      EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty());
      // Centred, but kept on the screen where it is higher than the room above and below.
      const QPoint off = window->frameGeometry().center() - app.frameGeometry().center();
      const QRect room = app.screen()->availableGeometry();
      EXPECT_LE(std::abs(off.x()), 2) << off.x();
      EXPECT_TRUE(std::abs(off.y()) <= 2 || window->frameGeometry().top() == room.top()) << off.y();
      // As a window manager does with a window just shown (the offscreen platform does not).
      QApplication::setActiveWindow(window);
      auto* close = window->findChild<QPushButton*>("closeWindow");
      ASSERT_NE(close, nullptr);
      if (by_escape) {
        QTest::keyClick(window->focusWidget() != nullptr ? window->focusWidget() : window.data(),
                        Qt::Key_Escape);
      } else {
        QTest::mouseClick(close, Qt::LeftButton);
      }
      EXPECT_TRUE(!window || !window->isVisible()) << (by_escape ? "Escape" : "Close");
    }
  }
}

TEST_F(SecondaryWindowsTest, AboutIsAsHighAsWhatItSays) {
  ROLKApp app;
  QWidget* about = show_about(&app);
  const auto* close = about->findChild<QPushButton*>("closeWindow");
  ASSERT_NE(close, nullptr);
  // Below its last row only the layout's margin.
  EXPECT_LE(about->height() - close->geometry().bottom(), 2 * about->layout()->contentsMargins().bottom());
}

}  // namespace
}  // namespace rolk
