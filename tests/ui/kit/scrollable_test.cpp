/*
 * Checks how wheel turns are shared out among nested scroll regions and the widgets inside them,
 * and how regions size their content. Most tests build a window with one region inside another,
 * send synthetic wheel events to a widget deep inside and read the scroll bars afterwards. A turn
 * goes to the innermost region that can still move in its direction, and otherwise outward.
 * Layouts must have settled before a test reads a scroll range, hence the event processing after
 * each change of content.
 */
#include "ui/kit/scrollable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The parent must already have a layout, since the block is added to it. The name doubles as
// object name, by which findChild gets at a single row later.
QWidget* block(QWidget* parent, int height, const QString& name = {}) {
  auto* w = new QLabel(name, parent);
  w->setObjectName(name);
  w->setFixedHeight(height);
  parent->layout()->addWidget(w);
  return w;
}

// Turns the wheel over `target`: `delta` as Qt reports it, 120 per notch, positive away from
// the user (up).
void turn_wheel(QWidget* target, int delta) {
  // The event needs the point both in the target's own coordinates and on the screen. sendEvent
  // delivers it before returning, so the scroll bars can be read right after a call.
  const QPointF at(2, 2);
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

// A window whose region holds, between two tall blocks, a nested region of 100 pixels showing
// 400 pixels of rows.
struct Nested {
  QWidget window;
  ScrollRegion* outer = nullptr;
  ScrollRegion* inner = nullptr;
  QWidget* spot = nullptr;   // a row inside the nested region
  QWidget* above = nullptr;  // a block of the outer region, outside the nested one

  Nested() {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto [outer_region, outer_inner] = scrollable(&window);
    outer = outer_region;
    layout->addWidget(outer);
    new QVBoxLayout(outer_inner);
    above = block(outer_inner, 300, "above");
    auto [inner_region, inner_inner] = scrollable(outer_inner);
    inner = inner_region;
    inner->set_visible_height(100);
    outer_inner->layout()->addWidget(inner);
    new QVBoxLayout(inner_inner);
    // Without spacing and margins the eight rows are exactly 400 pixels high, which leaves a
    // scroll range of 300 in the 100 visible ones.
    inner_inner->layout()->setSpacing(0);
    inner_inner->layout()->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) block(inner_inner, 50, QString("row%1").arg(i));
    spot = inner_inner->findChild<QWidget*>("row3");
    block(outer_inner, 300, "below");
    // At 200 pixels the window is far lower than the blocks of 300, 100 and 300 inside it, so the
    // outer region can scroll as well.
    window.resize(300, 200);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the layouts settle, so that the scroll bars have their final ranges before a test reads
    // them.
    QApplication::processEvents();
  }

  int outer_pos() const { return outer->verticalScrollBar()->value(); }
  int inner_pos() const { return inner->verticalScrollBar()->value(); }
  int inner_max() const { return inner->verticalScrollBar()->maximum(); }
};

TEST(Scrollable, WheelScrollsTheInnermostRegionUntilItsEdgeThenTheOuter) {
  Nested n;
  ASSERT_EQ(n.inner_max(), 300);
  ASSERT_GT(n.outer->verticalScrollBar()->maximum(), 0);

  turn_wheel(n.spot, -120);
  EXPECT_EQ(n.inner_pos(), 20);
  EXPECT_EQ(n.outer_pos(), 0);

  turn_wheel(n.spot, -360);
  EXPECT_EQ(n.inner_pos(), 80) << "three notches, three steps of 20 pixels";

  // From 290 a step of 20 would reach 310. It stops at 300, and the 10 pixels left over are not
  // handed to the outer region.
  n.inner->verticalScrollBar()->setValue(n.inner_max() - 10);
  turn_wheel(n.spot, -120);
  EXPECT_EQ(n.inner_pos(), n.inner_max()) << "the last step stops at the edge";
  EXPECT_EQ(n.outer_pos(), 0);

  turn_wheel(n.spot, -120);
  EXPECT_EQ(n.inner_pos(), n.inner_max());
  EXPECT_EQ(n.outer_pos(), 20) << "at its bottom the nested region passes the wheel outward";

  turn_wheel(n.spot, 120);
  EXPECT_EQ(n.inner_pos(), n.inner_max() - 20) << "upward the nested region can move again";
  EXPECT_EQ(n.outer_pos(), 20);

  turn_wheel(n.above, 120);
  EXPECT_EQ(n.outer_pos(), 0) << "outside the nested region only the outer one moves";
  EXPECT_EQ(n.inner_pos(), n.inner_max() - 20);

  // Two notches lead from 280 to 240. The 100 notches after that stop at 0.
  turn_wheel(n.spot, 240);
  turn_wheel(n.spot, 12000);
  EXPECT_EQ(n.inner_pos(), 0);
  turn_wheel(n.spot, 120);
  EXPECT_EQ(n.outer_pos(), 0) << "both at their top: nothing moves";
  EXPECT_EQ(n.inner_pos(), 0);
}

TEST(Scrollable, LessThanOneNotchMovesNothingUntilTheTurnsAddUpToOne) {
  Nested n;
  // With the nested region at its bottom, a completed downward notch shows up in the outer
  // position.
  n.inner->verticalScrollBar()->setValue(n.inner_max());
  turn_wheel(n.spot, -60);
  EXPECT_EQ(n.inner_pos(), n.inner_max());
  EXPECT_EQ(n.outer_pos(), 0) << "zero units scroll the innermost movable region by nothing";
  turn_wheel(n.spot, -60);
  EXPECT_EQ(n.outer_pos(), 20) << "a touchpad's fine steps add up to a notch";

  turn_wheel(n.spot, -60);
  turn_wheel(n.spot, 60);  // a change of direction drops the half notch
  // This turn starts a new half notch downward, which the one after it completes.
  turn_wheel(n.spot, -60);
  EXPECT_EQ(n.outer_pos(), 20);
  turn_wheel(n.spot, -60);
  EXPECT_EQ(n.outer_pos(), 40);
}

TEST(Scrollable, ShortContentPassesTheWheelOutward) {
  Nested n;
  // A third region inside the nested one. Its 20-pixel label fits into 80 pixels, so its scroll
  // range is 0 and it cannot use a turn in either direction.
  auto [small, small_inner] = scrollable(n.inner->inner());
  n.inner->inner()->layout()->addWidget(small);
  small->set_visible_height(80);
  new QVBoxLayout(small_inner);
  QWidget* label = block(small_inner, 20, "short");
  QApplication::processEvents();
  ASSERT_EQ(small->verticalScrollBar()->maximum(), 0);

  turn_wheel(label, -120);
  EXPECT_EQ(n.inner_pos(), 20);
  turn_wheel(label, 120);
  EXPECT_EQ(n.inner_pos(), 0);
}

TEST(Scrollable, ScrollStepAndWidgetsThatConsumeTheWheel) {
  Nested n;
  n.inner->set_scroll_step(10);
  auto var = make_int("5");
  IntSpinBox* spin = mk_int_spinbox(n.spot, var);
  // A child added to a window already on screen stays hidden until shown.
  spin->show();
  turn_wheel(spin, -120);
  EXPECT_EQ(n.inner_pos(), 10);
  EXPECT_EQ(var->get(), "5") << "a spin box inside a region does not take the wheel";
}

TEST(Scrollable, DropDownTakesTheWheelOnlyWithTheFocus) {
  // This window has no scroll region, so the router that filters wheel events is installed
  // directly.
  install_wheel_router();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* free_combo = new QComboBox(&window);
  free_combo->addItems({"one", "two", "three"});
  layout->addWidget(free_combo);
  auto* edit = new QLineEdit(&window);
  layout->addWidget(edit);
  window.show();
  window.activateWindow();
  // Keyboard focus takes effect only in the active window. Focus then goes to the line edit, so
  // that the drop-down surely lacks it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();

  const QPointF at(2, 2);
  // Built here instead of through turn_wheel because the event's accepted flag is read afterwards.
  QWheelEvent wheel(at, free_combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(free_combo, &wheel);
  EXPECT_EQ(free_combo->currentIndex(), 0) << "unfocused: the value stays";
  // Left ignored, a turn from the mouse goes on to the widgets under the drop-down (Qt hands
  // only turns from the system on to the parent, so a test can check no more than this).
  EXPECT_FALSE(wheel.isAccepted());
  free_combo->setFocus();
  turn_wheel(free_combo, -120);
  EXPECT_EQ(free_combo->currentIndex(), 1) << "focused: the wheel is its own";

  Nested n;
  auto* row_combo = new QComboBox(n.spot);
  row_combo->addItems({"one", "two"});
  row_combo->show();
  turn_wheel(row_combo, -120);
  EXPECT_EQ(row_combo->currentIndex(), 0);
  EXPECT_EQ(n.inner_pos(), 20) << "inside a region the unfocused drop-down's turn scrolls it";
}

TEST(Scrollable, MultiLineTextBoxScrollsItselfBeforeTheRegion) {
  Nested n;
  auto* notes = new QPlainTextEdit(n.spot);
  // Fifty lines in a box 50 pixels high give the text box a scroll range of its own.
  notes->setPlainText(QString("line\n").repeated(50));
  notes->setGeometry(0, 0, 200, 50);
  notes->show();
  QApplication::processEvents();
  ASSERT_GT(notes->verticalScrollBar()->maximum(), 0);

  // Sent to the viewport, the child of a Qt scroll area that lies under the mouse and receives its
  // wheel events.
  turn_wheel(notes->viewport(), -120);
  EXPECT_GT(notes->verticalScrollBar()->value(), 0);
  EXPECT_EQ(n.inner_pos(), 0);

  notes->verticalScrollBar()->setValue(notes->verticalScrollBar()->maximum());
  turn_wheel(notes->viewport(), -120);
  EXPECT_EQ(n.inner_pos(), 20) << "at its end the text box passes the wheel to the region";
}

TEST(Scrollable, RegionsLeaveTheRegistryWhenDestroyed) {
  // Counts are compared with this starting value, so regions registered elsewhere do not matter.
  const auto before = SCROLL_CANVASES.size();
  {
    Nested n;
    EXPECT_EQ(SCROLL_CANVASES.size(), before + 2);
    // Qt detaches the deleted region from the window, so the window's destructor does not delete
    // it again. Both region pointers in n dangle from here on, and only the window may still be
    // used.
    delete n.outer;  // takes the nested region with it
    EXPECT_EQ(SCROLL_CANVASES.size(), before);
    turn_wheel(n.window.window(), -120);  // nothing left to scroll, nothing to crash
  }
  EXPECT_EQ(SCROLL_CANVASES.size(), before);
}

TEST(Scrollable, InnerFrameSpansTheWidthAndKeepsItsNaturalHeight) {
  Nested n;
  const QWidget* content = n.outer->inner();
  EXPECT_EQ(content->width(), n.outer->viewport()->width());
  auto [region, inner] = scrollable(&n.window);
  // This region is in no layout, so it keeps the size given here: 300 pixels for a 40-pixel block,
  // which must not be stretched to fill them.
  region->resize(200, 300);
  new QVBoxLayout(inner);
  block(inner, 40, "one");
  region->show();
  QApplication::processEvents();
  EXPECT_EQ(inner->width(), region->viewport()->width());
  EXPECT_LT(inner->height(), 100) << "content shorter than the region stays at the top";
}

TEST(Scrollable, WrappedTextIsNeverCutOff) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto [region, inner] = scrollable(&window);
  layout->addWidget(region);
  auto* content = new QVBoxLayout(inner);
  auto* text = new QLabel(QString("A long description that wraps over many lines. ").repeated(30), inner);
  text->setWordWrap(true);
  content->addWidget(text);
  // The narrow window forces the text to wrap; its height then depends on its width, which a plain
  // size hint does not express.
  window.resize(160, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  EXPECT_GE(text->height(), text->heightForWidth(text->width()));
  // Scroll range plus visible height is the full height that can be reached, so the last line of
  // text must lie within it.
  EXPECT_GE(region->verticalScrollBar()->maximum() + region->viewport()->height(),
            text->heightForWidth(text->width()));
}

}  // namespace
}  // namespace rolk
