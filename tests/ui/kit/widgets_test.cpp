/*
 * Tests the kit's buttons, entries and row parts as a user meets them: by simulated clicks, keys
 * and pastes, and by the pixels they draw. The row parts are lighter ways to build what a plain
 * label or combo box shows, so expect_same_pixels() draws both ways in every theme and compares
 * the images. Theme, clipboard and palette belong to the whole application, so what one test sets
 * there can reach the next.
 */
#include "ui/kit/widgets.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "ui/kit/input_rules.h"
#include "ui/kit/short_combo.h"
#include "ui/kit/theme.h"
#include "ui/themed_app.h"

namespace rolk {
namespace {

TEST(MkBtn, CommandCanBeSwappedWithoutCuttingOtherConnections) {
  int first = 0;
  int second = 0;
  int observer = 0;
  // Without a parent the button belongs to the unique_ptr. The counters are declared before it
  // because its commands hold references to them.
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

  // An empty command takes the old one away and puts nothing in its place. The observer still
  // counts this third click, so the swap cuts the command's own connection and no other.
  set_command(button.get(), nullptr);
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(observer, 3);
}

// The colour a user sees, a theme colour or any other.
TEST(MkBtn, BackgroundColourIsDrawn) {
  const ThemedApp themed;
  const Colour colours[] = {ACCENT, CARD, RED_C, "#123456"};
  for (const Colour colour : colours) {
    SCOPED_TRACE(colour.resolved().name().toStdString());
    QWidget window;
    QPushButton* button = mk_btn(
        &window, "Go", [] {}, colour);
    button->adjustSize();
    // The pixel at (1, 1) lies near the corner, clear of the text. grab() paints the button
    // afresh, so the window need not be shown.
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), colour.resolved());
    set_btn_colors(button, GREEN);
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), QColor(GREEN)) << "colours can change later";
  }
}

TEST(MkBtn, UnderThePointerItTurnsAccent2) {
  const ThemedApp themed;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QPushButton* button = mk_btn(
      &window, "Go", [] {}, CARD);
  layout->addWidget(button);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QPoint inside(2, 2);  // past the focus frame, above the text
  EXPECT_EQ(button->grab().toImage().pixelColor(inside), QColor(CARD));
  // The pointer goes to the centre while the pixel is read near the corner: the whole background
  // has to change, not just the spot under the pointer.
  QTest::mouseMove(button, button->rect().center());
  EXPECT_EQ(button->grab().toImage().pixelColor(inside), QColor(ACCENT2));
}

TEST(InputRules, ClickedButtonsKeepNoFocusMarkTabStillShowsIt) {
  install_input_rules();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* entry = mk_entry(&window, make_text(), 6);
  layout->addWidget(entry);
  QPushButton* button = mk_btn(&window, "Go", [] {});
  layout->addWidget(button);
  window.show();
  window.activateWindow();
  // Keyboard focus exists only in an active window, so without this wait the hasFocus() checks
  // would say nothing about the rules.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  entry->setFocus();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(button->hasFocus()) << "a click leaves no focus on the button";
  EXPECT_TRUE(entry->hasFocus());
  // Tab follows the order in which the widgets were created, so from the entry it leads to the
  // button.
  QTest::keyClick(entry, Qt::Key_Tab);
  EXPECT_TRUE(button->hasFocus()) << "Tab reaches it";
}

TEST(MkEntry, WidthFollowsTheCharacterCount) {
  std::unique_ptr<Entry> narrow(mk_entry(nullptr, make_text(), 6));
  std::unique_ptr<Entry> wide(mk_entry(nullptr, make_text(), 36));
  const int digit = narrow->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // The frame and margins are the same in both entries and cancel out, leaving 36 - 6 = 30 digits.
  EXPECT_EQ(wide->sizeHint().width() - narrow->sizeHint().width(), 30 * digit);
}

// Each break or tab becomes one blank, and a CR LF pair counts as one break: "\r\r\n\n" is a CR, a
// pair and an LF, hence three blanks.
TEST(MkEntry, PastedAndInsertedBreaksBecomeBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ann\nof the\r\nNorth", "Ann of the North"},
      {"tab\there", "tab here"},
      {"\r\r\n\n", "   "},
      {"line\u2028sep\u2029par\u0085nel\vvt\fff", "line sep par nel vt ff"},
      {"plain, é ⚔", "plain, é ⚔"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto var = make_text();
    std::unique_ptr<Entry> entry(mk_entry(nullptr, var, 20));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.in));
    entry->paste();
    EXPECT_EQ(var->get(), c.out);
    // The paste left the cursor at the end, so the inserted text follows the pasted one and the
    // result appears twice.
    entry->insert(QString::fromUtf8(c.in));
    EXPECT_EQ(var->get(), std::string(c.out) + c.out);
  }
  int pos = 6;  // after "a\r\nb\r\n": the two pairs shrink to two blanks
  EXPECT_EQ(one_line("a\r\nb\r\nc", &pos), "a b c");
  EXPECT_EQ(pos, 4);

  auto number = make_int("0");
  std::unique_ptr<IntSpinBox> spin(mk_int_spinbox(nullptr, number));
  auto* edit = spin->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // Selecting first makes the insertion replace the 0. The variable then holds the field's text as
  // it stands, even though "1 2" is no number.
  edit->selectAll();
  edit->insert("1\n2");
  EXPECT_EQ(number->get(), "1 2");
}

// A row's frame in a row colour holding what `old_way`, then `new_way`, builds on a line of it:
// the pixels must be the same in every theme and on either row colour.
template <typename Old, typename New>
void expect_same_pixels(Old old_way, New new_way) {
  const ThemedApp themed;
  for (const Theme& t : themes()) {
    set_theme(t.id);
    QApplication::setPalette(theme_palette());
    for (const Colour bg : {Colour(CARD), Colour(PANEL)}) {
      // Builds a fresh frame for each image, so nothing carries over from one way of building to
      // the other.
      const auto grab_of = [bg](const auto& make) {
        QFrame frame;
        set_colors(&frame, bg);
        auto* layout = new QHBoxLayout(&frame);
        auto* line = new QWidget(&frame);  // a row's line: no colours of its own
        auto* inner = new QHBoxLayout(line);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(make(line, bg));
        // The stretch takes the spare width, so the widget keeps the size it asks for and a
        // difference in size shows in the image too.
        inner->addStretch(1);
        layout->addWidget(line);
        // Both images need the same size, since images of different sizes are unequal whatever
        // they show.
        frame.resize(240, 40);
        frame.show();
        QApplication::processEvents();
        return frame.grab().toImage();
      };
      EXPECT_EQ(grab_of(old_way), grab_of(new_way)) << t.key;
    }
  }
  // The loop leaves the last theme of the list chosen for the whole program.
  set_theme(ThemeId::Dark);
}

TEST(RowParts, ACaptionLooksAsALabelInTheRowsColours) {
  expect_same_pixels(
      [](QWidget* line, Colour bg) -> QWidget* { return mk_label(line, "Mod:", georgia(8), bg); },
      [](QWidget* line, Colour) -> QWidget* { return mk_row_caption(line, "Mod:", georgia(8)); });
}

TEST(RowParts, ACaptionReadsAsALabelsStaticText) {
  QWidget line;
  RowCaption* caption = mk_row_caption(&line, "Mod:", georgia(8));
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(caption);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->role(), QAccessible::StaticText);
  EXPECT_EQ(read->text(QAccessible::Name), "Mod:");
  caption->setAccessibleName("Modifier");  // a name given to it is what it says
  // The same interface gives the new name, so it is looked up at each reading and not kept from
  // the first.
  EXPECT_EQ(read->text(QAccessible::Name), "Modifier");
}

TEST(RowParts, AFigureInARowColourLooksAsALabelInItsOwnColours) {
  for (const Colour fg : {Colour(TEXT), Colour(TEXT_DIM), Colour(ACCENT2), Colour(ACCENT3), Colour(GREEN)}) {
    expect_same_pixels(
        [fg](QWidget* line, Colour bg) -> QWidget* { return mk_label(line, "16 CP", courier(8), bg, fg); },
        [fg](QWidget* line, Colour bg) -> QWidget* {
          auto* label = new QLabel("16 CP", line);
          label->setFont(courier(8));
          set_row_text_colour(label, bg, fg);
          return label;
        });
  }
}

TEST(RowParts, AShortComboIsSizedAndDrawnAsAComboOfAMinimumLength) {
  const auto fill = [](QComboBox* combo) {
    combo->addItems({"2", "4", "12 (older rules)"});
    return combo;
  };
  expect_same_pixels(
      [&fill](QWidget* line, Colour) -> QWidget* {
        auto* combo = new QComboBox(line);
        combo->setFont(georgia(8));
        combo->setMinimumContentsLength(3);
        // Under this policy the width follows the minimum of 3 characters and not the longest
        // item, "12 (older rules)".
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return fill(combo);
      },
      [&fill](QWidget* line, Colour) -> QWidget* {
        // The new combo is given no font of its own; it takes the line's, which must match the one
        // set on the old combo.
        line->setFont(georgia(8));
        return fill(new ShortCombo(line, 3));
      });
  QWidget parent;
  parent.setFont(georgia(8));
  // Declared after its parent, so it is destroyed first; the other way round the parent would
  // delete an object on the stack.
  ShortCombo combo(&parent, 3);
  fill(&combo);
  // Its list window waits for a first opening.
  EXPECT_EQ(combo.findChild<QAbstractItemView*>(), nullptr);
}

}  // namespace
}  // namespace rolk
