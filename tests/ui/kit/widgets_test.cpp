#include "ui/kit/widgets.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>

namespace rolk {
namespace {

TEST(MkBtn, CommandCanBeSwappedWithoutCuttingOtherConnections) {
  int first = 0;
  int second = 0;
  int observer = 0;
  std::unique_ptr<QPushButton> button(mk_btn(
      nullptr, "▲", [&] { ++first; }, CARD, "white", true));
  QObject::connect(button.get(), &QPushButton::clicked, [&] { ++observer; });
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(first, 1);

  set_command(button.get(), [&] { ++second; });
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(observer, 2);

  set_command(button.get(), nullptr);
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(observer, 3);
}

// The colour a user sees, whether it comes from the shared sheet or the button's own.
TEST(MkBtn, BackgroundColourIsDrawn) {
  const char* const colours[] = {ACCENT, CARD, RED_C, "#123456"};
  for (const char* colour : colours) {
    SCOPED_TRACE(colour);
    QWidget window;
    window.setStyleSheet(app_style_sheet());
    QPushButton* button = mk_btn(
        &window, "Go", [] {}, colour);
    button->adjustSize();
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), QColor(colour));
    set_btn_colors(button, GREEN);
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), QColor(GREEN)) << "colours can change later";
  }
}

TEST(MkEntry, WidthFollowsTheCharacterCount) {
  std::unique_ptr<Entry> narrow(mk_entry(nullptr, make_text(), 6));
  std::unique_ptr<Entry> wide(mk_entry(nullptr, make_text(), 36));
  const int digit = narrow->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  EXPECT_EQ(wide->sizeHint().width() - narrow->sizeHint().width(), 30 * digit);
}

}  // namespace
}  // namespace rolk
