/*
 * Drives the integer spin box by keys, mouse and wheel and reads the result from the text variable
 * bound to it. Typed text reaches the variable uncorrected, while arrow steps are held within the
 * bounds. A watch on the variable decides whether the text counts as invalid, and the last tests
 * grab pixels to see how the style turns that state, the focus and a marked window into a border
 * colour.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "ui/kit/kit_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/themed_app.h"

namespace rolk {
namespace {

// Selects all and deletes first, so the variable passes through the empty text and each partial
// text before it holds the final one.
void retype(IntSpinBox* spin, const char* text) {
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(spin, Qt::Key_Delete);
  QTest::keyClicks(spin, text);
}

TEST(IntSpinBox, TypedTextIsNotRestricted) {
  auto var = make_int("5");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var, 4, courier(8), 1, 20));
  EXPECT_EQ(spin->text(), "5");
  retype(spin.get(), "12x");
  EXPECT_EQ(var->get(), "12x");
  retype(spin.get(), "-300");
  EXPECT_EQ(var->get(), "-300") << "typing beyond the bounds is allowed; only the arrows respect them";
  spin->clearFocus();  // leaving the field must not correct the text either
  EXPECT_EQ(var->get(), "-300");
}

TEST(IntSpinBox, ArrowsStepByOneWithinTheBounds) {
  struct Row {
    const char* name;
    const char* start;
    Qt::Key key;
    const char* expected;
  };
  // Steps from outside the range land on the nearest bound: -7 up would be -6 and becomes 1, 99
  // down would be 98 and becomes 20. From 3.7 the step up gives 4, as 3 + 1 does.
  const Row rows[] = {
      {"up", "5", Qt::Key_Up, "6"},
      {"down", "5", Qt::Key_Down, "4"},
      {"up at the upper bound", "20", Qt::Key_Up, "20"},
      {"down at the lower bound", "1", Qt::Key_Down, "1"},
      {"up from below the range", "-7", Qt::Key_Up, "1"},
      {"down from above the range", "99", Qt::Key_Down, "20"},
      {"up from no number", "abc", Qt::Key_Up, "1"},
      {"up from a decimal", "3.7", Qt::Key_Up, "4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto var = make_int(row.start);
    std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var, 4, courier(8), 1, 20));
    QTest::keyClick(spin.get(), row.key);
    EXPECT_EQ(var->get(), row.expected);
  }
}

TEST(IntSpinBox, ArrowButtonsStepWithTheMouse) {
  auto var = make_int("0");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var, 4, courier(10), -99, 99));
  // A widget never shown has no laid-out size yet; the click points below are taken from its rect,
  // so it gets its preferred size first.
  spin->resize(spin->sizeHint());
  const QRect r = spin->rect();
  // The up arrow sits in the top right corner, the down arrow in the bottom right one. One click
  // up and two down lead from 0 over 1 and 0 to -1.
  QTest::mouseClick(spin.get(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.top() + 3));
  EXPECT_EQ(var->get(), "1");
  QTest::mouseClick(spin.get(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.bottom() - 3));
  QTest::mouseClick(spin.get(), Qt::LeftButton, {}, QPoint(r.right() - 3, r.bottom() - 3));
  EXPECT_EQ(var->get(), "-1");
}

TEST(IntSpinBox, WheelNeverChangesTheValue) {
  auto var = make_int("5");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var));
  const QPointF at(5, 5);
  // An angle delta of 120 is one full notch, enough to step an ordinary spin box.
  QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(spin.get(), &wheel);
  EXPECT_EQ(var->get(), "5");
}

TEST(IntSpinBox, BorderTurnsRedWhileTheTextIsNoWholeNumber) {
  struct Row {
    const char* text;
    bool int_var;
    bool red;
  };
  // Blanks around the number and a leading plus sign are accepted; the empty text is not.
  const Row rows[] = {
      {"12", true, false},   {"12x", true, true},    {"", true, true},
      {" -4 ", true, false}, {"3.5", true, false},  // an integer variable reads a decimal number truncated
      {"3.5", false, true},                         // a text variable must hold a whole number
      {"+8", false, false},  {"eight", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + (row.int_var ? " (integer variable)" : " (text variable)"));
    // Both branches are converted to StringVarPtr so that the conditional has one type.
    StringVarPtr var = row.int_var ? StringVarPtr(make_int("1")) : StringVarPtr(make_text("1"));
    std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var));
    // Written after the spin box exists, because the text found at construction is not checked.
    var->set(row.text);
    EXPECT_EQ(spin->invalid(), row.red);
  }
}

TEST(IntSpinBox, TypingAndCorrectingTogglesTheBorder) {
  auto var = make_int("1");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var));
  retype(spin.get(), "12x");
  EXPECT_TRUE(spin->invalid());
  // After typing, the cursor stands behind the "x", so one backspace leaves "12".
  QTest::keyClick(spin.get(), Qt::Key_Backspace);
  EXPECT_FALSE(spin->invalid());
}

TEST(IntSpinBox, FirstVariableIsNotCheckedUntilWritten) {
  auto var = make_int("abc");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var));
  EXPECT_FALSE(spin->invalid());
  // Writing the same text again still notifies the watchers, and that notification triggers the
  // check.
  var->set("abc");
  EXPECT_TRUE(spin->invalid());
}

TEST(IntSpinBox, BorderFollowsRepointingAtOnce) {
  auto bad = make_int("1");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, bad));
  bad->set("7y");
  ASSERT_TRUE(spin->invalid());

  auto good = make_int("4");
  // Unlike construction, repointing checks the new variable's text at once and removes the watch
  // from the old one.
  spin->set_variable(good);
  EXPECT_FALSE(spin->invalid());
  EXPECT_EQ(spin->text(), "4");
  EXPECT_EQ(bad->watch_count(), 0u);

  bad->set("still bad");
  EXPECT_FALSE(spin->invalid()) << "the old variable no longer reaches the spin box";

  auto also_bad = make_int("?");
  spin->set_variable(also_bad);
  EXPECT_TRUE(spin->invalid());
  // From here "good" is the detached variable: its bad text changes nothing, and the border clears
  // when the variable now bound is corrected.
  good->set("oops");
  EXPECT_TRUE(spin->invalid());
  also_bad->set("2");
  EXPECT_FALSE(spin->invalid());
}

TEST(IntSpinBox, HighlightWatchSurvivesCallersStrippingTheirOwn) {
  auto var = make_int("1");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, var));
  // The address of this tag serves as the owner key, so unwatch_owner removes the watch registered
  // under it and leaves the spin box's own in place.
  const int editor_tag = 0;
  var->watch([] {}, &editor_tag);
  var->unwatch_owner(&editor_tag);
  var->set("x");
  EXPECT_TRUE(spin->invalid());
}

// What the user sees: the unfocused border pixel under the kit's style.
TEST(IntSpinBox, StyleDrawsTheBorderColour) {
  const ThemedApp themed;
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto var = make_int("1");
  // The window is the parent and deletes the spin box, so no unique_ptr holds it here.
  IntSpinBox* spin = mk_int_spinbox(&window, var, 4, courier(10));
  layout->addWidget(spin);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  spin->clearFocus();

  // Each call renders the widget afresh and samples the leftmost column at half height, where the
  // border runs.
  const auto border_at_left = [&] { return spin->grab().toImage().pixelColor(0, spin->height() / 2); };
  EXPECT_EQ(border_at_left(), QColor(BORDER));
  var->set("12x");
  EXPECT_EQ(border_at_left(), QColor(RED_C));
  // The variable still holds "12x", so this shows that the focus colour wins over red.
  spin->setFocus();
  EXPECT_EQ(border_at_left(), QColor(ACCENT)) << "with focus the border is the focus colour";
  // The focus has to go first, or its colour would hide the change back to the usual border.
  spin->clearFocus();
  var->set("12");
  EXPECT_EQ(border_at_left(), QColor(BORDER));
}

// A table of figures where a mistyped number only counts as 0 keeps the usual border.
TEST(IntSpinBox, PlainNumbersKeepTheirBorderWhenInvalid) {
  const ThemedApp themed;
  QWidget window;
  mark_plain_numbers(&window);
  auto* layout = new QHBoxLayout(&window);
  auto var = make_int("1");
  IntSpinBox* spin = mk_int_spinbox(&window, var, 4, courier(10));
  layout->addWidget(spin);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  spin->clearFocus();
  var->set("12x");
  // The mark on the window affects the drawing alone: invalid() still reports the bad text.
  ASSERT_TRUE(spin->invalid());
  EXPECT_EQ(spin->grab().toImage().pixelColor(0, spin->height() / 2), QColor(BORDER));
}

}  // namespace
}  // namespace rolk
