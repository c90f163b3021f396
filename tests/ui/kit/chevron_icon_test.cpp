/*
 * Checks the arrow icons that the kit's style supplies for the "more" buttons of bars. Icons are
 * rendered to images and compared pixel by pixel, first as the style returns them for both text
 * directions, then as a real menu bar's button carries them.
 */
#include "ui/kit/chevron_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "ui/kit/kit_style.h"
#include "ui/themed_app.h"

namespace rolk {
namespace {

// One size and one pixel format for all icons, so that == compares the drawing alone.
QImage drawn(const QIcon& icon) {
  return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

int opaque_pixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return count;
}

TEST(ChevronIcon, TheBarsMoreButtonIsDrawnAndPointsTheWayTheTextRuns) {
  KitStyle style;
  QMenuBar ltr;
  QMenuBar rtl;
  rtl.setLayoutDirection(Qt::RightToLeft);
  const QImage right = drawn(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &ltr));
  const QImage left = drawn(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &rtl));
  const QImage down = drawn(style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, nullptr, &ltr));
  EXPECT_GT(opaque_pixels(right), 10);
  // The right-to-left icon must be the exact horizontal mirror image; the downward one covers as
  // many pixels but differs as a picture.
  EXPECT_EQ(left, right.mirrored(true, false));
  EXPECT_EQ(opaque_pixels(down), opaque_pixels(right));
  EXPECT_NE(down, right);
}

TEST(ChevronIcon, TheMenuBarsMoreButtonCarriesIt) {
  const ThemedApp themed;
  QMenuBar bar;
  // QMenuBar creates its extension button itself, so it is found as a child even with no menus
  // added.
  const auto* more = bar.findChild<QToolButton*>();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(drawn(more->icon()), drawn(chevron_icon(false, false)));
}

}  // namespace
}  // namespace rolk
