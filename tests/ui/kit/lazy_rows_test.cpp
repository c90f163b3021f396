#include "ui/kit/lazy_rows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "ui/kit/piecemeal_delete.h"
#include "ui/kit/scrollable.h"

namespace rolk {
namespace {

// A window of 300 pixels whose region lists `count` rows; a filled row is a 40-pixel label, or
// 80 pixels for the rows of shape 1 (every tenth).
struct RowWindow {
  QWidget window;
  ScrollRegion* region = nullptr;
  LazyRows* lazy = nullptr;
  std::vector<std::size_t> fill_order;

  explicit RowWindow(std::size_t count) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    const Scrollable s = scrollable(&window);
    region = s.outer;
    auto* rows = new QVBoxLayout(s.inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    layout->addWidget(region);
    lazy = new LazyRows(region, rows, [this](std::size_t i) {
      fill_order.push_back(i);
      auto* frame = region->widget()->findChild<QFrame*>(QString("row%1").arg(i));
      auto* box = new QVBoxLayout(frame);
      box->setContentsMargins(0, 0, 0, 0);
      auto* label = new QLabel(QString("Row %1").arg(i), frame);
      label->setFixedHeight(i % 10 == 0 ? 80 : 40);
      box->addWidget(label);
    });
    for (std::size_t i = 0; i < count; ++i) {
      auto* frame = new QFrame;
      frame->setObjectName(QString("row%1").arg(i));
      lazy->add(frame);
      lazy->set_shape(i, i % 10 == 0 ? 1 : 0);
      lazy->show_row(i, true);
    }
    window.resize(400, 300);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
  }

  std::size_t filled_count() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < lazy->size(); ++i) n += lazy->filled(i) ? 1 : 0;
    return n;
  }
};

TEST(LazyRowsTest, FillsTheFirstRowsAtOnceAndTheRestAsTheyComeIntoView) {
  RowWindow w(1000);
  // The first rows at once; what lies within a screen below them is filled too, nothing further.
  EXPECT_TRUE(w.lazy->filled(LazyRows::EAGER_ROWS - 1));
  EXPECT_LT(w.filled_count(), 40u);
  // Unfilled rows keep the height of a filled row of their shape: the region is as tall as the
  // list will be.
  const int expected = 100 * 80 + 900 * 40 + 999;
  EXPECT_NEAR(w.region->widget()->height(), expected, 4);

  QScrollBar* bar = w.region->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_TRUE(w.lazy->filled(999));
  EXPECT_FALSE(w.lazy->filled(500));
  EXPECT_LT(w.filled_count(), 60u);
  EXPECT_EQ(w.lazy->filled_above(500), w.region->widget()->findChild<QFrame*>("row23"));

  w.lazy->fill_all();
  EXPECT_EQ(w.filled_count(), 1000u);
  EXPECT_EQ(w.fill_order.size(), 1000u);  // each row once
}

TEST(LazyRowsTest, ABlockWhoseRowsAreAllHiddenTakesNoRoom) {
  RowWindow w(200);
  const int full = w.region->widget()->sizeHint().height();
  for (std::size_t i = 0; i < LazyRows::CHUNK_ROWS; ++i) w.lazy->show_row(i, false);
  QApplication::processEvents();
  const int without_first_block = w.region->widget()->sizeHint().height();
  // The block's rows, their spacing and the spacing after the block are gone.
  int rows_height = 0;
  for (std::size_t i = 0; i < LazyRows::CHUNK_ROWS; ++i) rows_height += (i % 10 == 0 ? 80 : 40) + 1;
  EXPECT_NEAR(full - without_first_block, rows_height, 2);

  w.lazy->show_row(3, true);
  QApplication::processEvents();
  EXPECT_TRUE(w.region->widget()->findChild<QFrame*>("row3")->isVisible());
}

// Rows shown and hidden by the block, and every row filled, with the focus in a field of a shown
// block: the rows end as asked, a block with no row shown takes no room, and the focus stays.
TEST(LazyRowsTest, ShowsAndFillsRowsABlockAtATimeKeepingTheFocus) {
  RowWindow w(200);
  auto* frame5 = w.region->widget()->findChild<QFrame*>("row5");
  auto* field = new QLineEdit(frame5);
  frame5->layout()->addWidget(field);
  field->show();
  auto* outside = new QLineEdit(&w.window);  // where a focus pushed out of the list would go
  w.window.layout()->addWidget(outside);
  outside->show();
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());

  const auto row = [&](std::size_t i) {
    return w.region->widget()->findChild<QFrame*>(QString("row%1").arg(i));
  };
  w.lazy->show_rows([](std::size_t i) { return i < 100 && (i % 2 == 0 || i == 5); });
  QApplication::processEvents();
  for (std::size_t i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(!row(i)->isHidden(), i < 100 && (i % 2 == 0 || i == 5));
  }
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(row(64)->isVisible());
  EXPECT_TRUE(row(130)->parentWidget()->isHidden());  // its block has no row shown

  w.lazy->show_rows([](std::size_t) { return true; });
  w.lazy->fill_all();
  QApplication::processEvents();
  EXPECT_EQ(w.filled_count(), 200u);
  EXPECT_TRUE(row(199)->isVisible());
  EXPECT_TRUE(field->hasFocus());
}

TEST(LazyRowsTest, FreesItsRowsFromTheEndAndFillsNoMoreOnceFreeing) {
  RowWindow w(300);
  w.lazy->fill_all();
  std::vector<std::size_t> told;
  w.lazy->set_on_freed([&told](std::size_t left) { told.push_back(left); });
  QPointer<QFrame> last = w.region->widget()->findChild<QFrame*>("row299");
  QPointer<QFrame> kept = w.region->widget()->findChild<QFrame*>("row10");
  // Across a block's end (256 rows make four blocks), and more than are left.
  EXPECT_EQ(w.lazy->free_last(50), 250u);
  EXPECT_TRUE(last.isNull());
  EXPECT_FALSE(kept.isNull());
  EXPECT_EQ(told, (std::vector<std::size_t>{250}));
  EXPECT_EQ(w.lazy->free_last(1000), 0u);
  EXPECT_TRUE(kept.isNull());
  EXPECT_EQ(told.back(), 0u);
  EXPECT_FALSE(w.lazy->filled(0));
  w.lazy->fill(0);  // nothing is left to fill, and nothing breaks
  QApplication::processEvents();
}

// A region of `count` built rows, each a line edit, in `parent`'s layout.
LazyRows* add_built_rows(QWidget* parent, std::size_t count) {
  const Scrollable s = scrollable(parent);
  auto* rows = new QVBoxLayout(s.inner);
  parent->layout()->addWidget(s.outer);
  auto* lazy = new LazyRows(s.outer, rows, [inner = s.inner](std::size_t i) {
    auto* frame = inner->findChild<QFrame*>(QString("row%1").arg(i));
    new QLineEdit(frame);
  });
  for (std::size_t i = 0; i < count; ++i) {
    auto* frame = new QFrame;
    frame->setObjectName(QString("row%1").arg(i));
    lazy->add(frame);
    lazy->show_row(i, true);
  }
  lazy->fill_all();
  return lazy;
}

TEST(LazyRowsTest, DeletingPiecemealTakesTheWidgetOutOfViewAtOnceAndFreesItBetweenEvents) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* outside = new QLineEdit(&window);
  layout->addWidget(outside);
  auto* holder = new QWidget(&window);
  new QVBoxLayout(holder);
  layout->addWidget(holder);
  QPointer<LazyRows> list = add_built_rows(holder, 300);
  window.resize(400, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  auto* inside = holder->findChild<QFrame*>("row0")->findChild<QLineEdit*>();
  inside->setFocus();
  QPointer<QWidget> gone = holder;

  delete_piecemeal(holder);
  EXPECT_FALSE(window.rect().intersects(holder->geometry()));
  EXPECT_EQ(layout->indexOf(holder), -1);
  EXPECT_FALSE(inside->hasFocus());
  // Nothing inside takes the focus meanwhile: it goes back where it came from.
  outside->setFocus();
  inside->setFocus();
  EXPECT_TRUE(outside->hasFocus());
  // And no click or key reaches it, whoever sends them.
  int presses = 0;
  auto* button = new QPushButton("Add", holder->findChild<QFrame*>("row1"));
  QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClicks(inside, "typed");
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(inside->text(), "");
  QApplication::processEvents();
  EXPECT_FALSE(gone.isNull());  // a slice at a time
  EXPECT_LT(list->size(), 300u);
  QTRY_VERIFY(gone.isNull());
}

TEST(LazyRowsTest, TwoWidgetsDeletedPiecemealAtOnceKeepTheFocusOutOfBoth) {
  QWidget window;
  new QVBoxLayout(&window);
  std::vector<QPointer<QWidget>> holders;
  std::vector<QLineEdit*> fields;
  for (int i = 0; i < 2; ++i) {
    auto* holder = new QWidget(&window);
    new QVBoxLayout(holder);
    window.layout()->addWidget(holder);
    add_built_rows(holder, 70);
    fields.push_back(holder->findChild<QFrame*>("row0")->findChild<QLineEdit*>());
    holders.emplace_back(holder);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  fields[0]->setFocus();
  delete_piecemeal(holders[1]);
  delete_piecemeal(holders[0]);
  fields[1]->setFocus();  // from inside one to inside the other
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  QTRY_VERIFY(holders[0].isNull() && holders[1].isNull());
}

TEST(LazyRowsTest, AParentDeletedFirstTakesAWidgetBeingDeletedPiecemealAlong) {
  auto* window = new QWidget;
  new QVBoxLayout(window);
  auto* holder = new QWidget(window);
  new QVBoxLayout(holder);
  window->layout()->addWidget(holder);
  add_built_rows(holder, 200);
  window->show();
  QPointer<QWidget> gone = holder;
  delete_piecemeal(holder);
  delete window;
  EXPECT_TRUE(gone.isNull());
  QApplication::processEvents();  // no slice runs on what is gone
}

}  // namespace
}  // namespace rolk
