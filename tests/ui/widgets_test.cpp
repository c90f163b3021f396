/*
 * Checks two widget builders: a button whose command can be replaced or removed while other
 * listeners to its clicks stay connected, and an entry whose width follows a character count. The
 * widgets have no parent, so the tests own them through unique_ptr.
 */
#include "ui/widgets.h"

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

TEST(MkEntry, WidthFollowsTheCharacterCount) {
  std::unique_ptr<Entry> narrow(mk_entry(nullptr, make_text(), 6));
  std::unique_ptr<Entry> wide(mk_entry(nullptr, make_text(), 36));
  const int digit = narrow->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // Comparing two entries cancels out frame and margins, leaving 36 - 6 = 30 digit widths.
  EXPECT_EQ(wide->sizeHint().width() - narrow->sizeHint().width(), 30 * digit);
}

}  // namespace
}  // namespace rolk
