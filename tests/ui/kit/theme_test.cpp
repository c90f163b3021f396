/*
 * Opens a real combo box popup, moves its current row first by an arrow key and then by a mouse
 * move, and judges the highlight from the pixels drawn. Each move is checked twice: the row
 * reached must be mostly accent, and the row just left must have lost it.
 */
#include "ui/kit/theme.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>

#include "ui/themed_app.h"

namespace rolk {
namespace {

// The share of the item's pixels painted in `colour` (the style shades it a little).
double share_in_colour(QAbstractItemView* view, int row, const QColor& colour) {
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  const QImage image = view->viewport()->grab(rect).toImage();
  int hits = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Red has half the tolerance of green and blue: a red 9 away is a miss, a green 16 away
      // still a hit.
      const bool near = std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 16 &&
                        std::abs(c.blue() - colour.blue()) <= 16;
      hits += near ? 1 : 0;
    }
  // A grab that yields no image counts as 0.0, which also keeps the division from a zero area.
  return image.isNull() ? 0.0 : static_cast<double>(hits) / (image.width() * image.height());
}

TEST(Theme, DropDownListHighlightsTheItemUnderTheKeyboardAndTheMouse) {
  const ThemedApp themed;
  QComboBox combo;
  combo.addItems({"One", "Two", "Three", "Four"});
  combo.show();
  combo.showPopup();
  QAbstractItemView* view = combo.view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QColor accent(ACCENT);

  // The popup opens on row 0, the combo's current item, so one Down reaches row 1.
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_GT(share_in_colour(view, 1, accent), 0.5) << "the item the arrow key reached";
  EXPECT_LT(share_in_colour(view, 0, accent), 0.1);

  // The pointer moving over the third item, as the window system reports it to the list.
  const QPoint over_third = view->visualRect(view->model()->index(2, 0)).center();
  QMouseEvent move(QEvent::MouseMove, over_third, view->viewport()->mapToGlobal(over_third), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &move);
  EXPECT_GT(share_in_colour(view, 2, accent), 0.5) << "the item under the mouse";
  EXPECT_LT(share_in_colour(view, 1, accent), 0.1);
  combo.hidePopup();
}

}  // namespace
}  // namespace rolk
