// The window on a screen smaller than its smallest size: run once as is (1920x1080) and once with
// QT_SCALE_FACTOR=2, where the screen offers 960x540 logical pixels.
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app_test_support.h"
#include "ui/kit/tab_strip.h"

namespace rolk {
namespace {

using FitScreenTest = test::AppTest;

// Picks which of the two tests applies, so each run skips one of them and both runs are needed to
// cover the file. The comparison is with the exact text "2": an unset variable or "2.0" counts as
// unscaled.
bool scaled() { return qgetenv("QT_SCALE_FACTOR") == "2"; }

TEST_F(FitScreenTest, AtItsFirstSizeNothingScrolls) {
  if (scaled()) GTEST_SKIP() << "the screen is too small for the first size";
  ROLKApp app;
  activate(&app);
  EXPECT_EQ(app.size(), QSize(1260, 760));
  EXPECT_EQ(app.minimumSize(), QSize(1100, 640));
  auto* scroll = app.findChild<QScrollArea*>("windowScroll");
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

TEST_F(FitScreenTest, OnASmallScreenEveryPageButtonAndTheLanguagesAreReachable) {
  if (!scaled()) GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
  ROLKApp app;
  activate(&app);
  // Sizes are in logical pixels, so 1920x1080 at a factor of 2 gives 960x540, less than the usual
  // minimum of 1100x640. The frame is measured, not just the window's inside, so the title bar has
  // to fit too.
  const QRect room = app.screen()->availableGeometry();
  EXPECT_EQ(room.size(), QSize(960, 540));
  EXPECT_TRUE(room.contains(app.frameGeometry()))
      << "window " << app.frameGeometry().width() << "x" << app.frameGeometry().height();
  auto* scroll = app.findChild<QScrollArea*>("windowScroll");
  std::vector<QWidget*> wanted = {app.lang_combo()};
  for (const char* key :
       {"page_core", "page_attrs", "page_defects", "page_skills", "page_mecha", "page_summary"})
    wanted.push_back(app.active_tab()->findChild<QPushButton*>(QString("nav_") + key));
  for (QWidget* w : wanted) {
    ASSERT_NE(w, nullptr);
    // Zero margins scroll just far enough to show the widget, and the events are processed before
    // its position is measured.
    scroll->ensureWidgetVisible(w, 0, 0);
    QApplication::processEvents();
    // The rectangle is in the viewport's coordinates and must lie wholly inside it; a button cut
    // off at an edge fails.
    const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << w->objectName().toStdString();
  }
  // The bottom of a page is within reach too.
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  QApplication::processEvents();
  QWidget* area = app.findChild<QWidget*>("charArea");
  // This point lies just below the area's last row, so being equal to the viewport's height still
  // means that the whole area is shown.
  const QPoint bottom = area->mapTo(scroll->viewport(), QPoint(0, area->height()));
  EXPECT_LE(bottom.y(), scroll->viewport()->height());
}

}  // namespace
}  // namespace rolk
