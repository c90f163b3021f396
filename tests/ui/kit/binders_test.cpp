/*
 * Checks the functions that tie a widget to an observable variable so that each follows the other.
 * A binding shows the variable at once, writes it when the user edits, and shows later writes
 * without writing them back. Binding the same widget again moves it to the new variable, which
 * matters for pooled rows that are reused for other records. Echoes are found by counting writes,
 * and leftover bindings by the variable's watch count.
 */
#include "ui/kit/binders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// Counts the writes of a variable made after this point.
struct WriteCounter {
  explicit WriteCounter(ObservableBase& var) {
    // The watch holds `this` and is never removed, so the counter must not be copied or moved, and
    // the variable must not be written once the counter is gone. It also accounts for the one
    // watch that some tests still find on the variable.
    var.watch([this] { ++writes; });
  }
  int writes = 0;
};

TEST(Binders, LineEditTypingWritesOncePerKeyAndVariableWritesDoNotEcho) {
  auto var = make_text("Ann");
  QLineEdit edit;
  bind_var(&edit, var);
  EXPECT_EQ(edit.text(), "Ann");

  WriteCounter counter(*var);
  // Keys insert at the cursor, so it goes behind "Ann" first; "ie" then gives "Annie" in two
  // writes.
  edit.setCursorPosition(3);
  QTest::keyClicks(&edit, "ie");
  EXPECT_EQ(var->get(), "Annie");
  EXPECT_EQ(counter.writes, 2);

  // Attached after the typing, so the count of 1 belongs to the write from the variable alone.
  QSignalSpy changed(&edit, &QLineEdit::textChanged);
  var->set("Bob");
  EXPECT_EQ(edit.text(), "Bob");
  EXPECT_EQ(changed.count(), 1);
  // Two keys and one set make 3; an echo from the widget would make it 4.
  EXPECT_EQ(counter.writes, 3) << "showing the variable must not write it back";

  // Writing the value already shown leaves the widget alone, cursor included.
  edit.setCursorPosition(1);
  var->set("Bob");
  // Setting the text again would have moved the cursor to the end, so position 1 shows that the
  // widget was left alone.
  EXPECT_EQ(edit.cursorPosition(), 1);
  EXPECT_EQ(changed.count(), 1);
}

// A name wider than its field shows its beginning when it comes from a load or an undo, not
// its end (where the widget would put the cursor).
TEST(Binders, LineEditShowsTheBeginningOfATextPutInFromOutside) {
  auto var = make_text("Short");
  QLineEdit edit;
  // Narrow enough that the long names below do not fit, which is when the cursor position decides
  // the part shown.
  edit.resize(60, edit.sizeHint().height());
  bind_var(&edit, var);
  var->set("The Golden Plains of Vhar blade");
  EXPECT_EQ(edit.cursorPosition(), 0);
  auto other = make_text("Another very long weapon name indeed");
  bind_var(&edit, other);  // a pooled row shown for another record
  EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST(Binders, NonAsciiTextSurvivesBothWays) {
  auto var = make_text("Zoë");
  QLineEdit edit;
  bind_var(&edit, var);
  EXPECT_EQ(edit.text(), QString::fromUtf8("Zoë"));
  // The position counts UTF-16 units, 3 for "Zoë", not the 4 bytes the variable holds.
  edit.setCursorPosition(edit.text().size());
  // The letter travels as the event's text with an unknown key code, so the widget has only that
  // text to insert.
  QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString::fromUtf8("é"), Qt::NoModifier);
  EXPECT_EQ(var->get(), "Zoëé");
}

TEST(Binders, PlainTextEditFollowsBothWays) {
  auto var = make_text("line one");
  QPlainTextEdit edit;
  bind_var(&edit, var);
  EXPECT_EQ(edit.toPlainText(), "line one");
  // The cursor has to be moved to the end, or the line break and "two" would go in before "line
  // one".
  edit.moveCursor(QTextCursor::End);
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClicks(&edit, "two");
  EXPECT_EQ(var->get(), "line one\ntwo");
  var->set("new");
  EXPECT_EQ(edit.toPlainText(), "new");
}

TEST(Binders, PlainTextEditShowsTheBeginningOfATextTooLongToEdit) {
  // One copy is 14 characters but 15 bytes, so the loop stops at exactly 600,000 bytes after
  // 40,000 copies.
  std::string tale;
  while (tale.size() < 600'000) tale += "Zoë rides on. ";
  auto var = make_text(tale);
  QPlainTextEdit edit;
  bind_var(&edit, var);
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_TRUE(edit.toPlainText().startsWith("[Too long to edit here: "));
  // Finding two copies in a row with the ë intact shows that the excerpt is decoded as UTF-8.
  EXPECT_TRUE(edit.toPlainText().contains(QString::fromUtf8("Zoë rides on. Zoë")));
  EXPECT_LT(edit.toPlainText().size(), 30'000);
  EXPECT_EQ(var->get(), tale) << "the whole text stays in the variable";
  var->set("short");
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.toPlainText(), "short");
  QTest::keyClicks(&edit, "!");
  // The cursor is at the start after a write from outside, so the typed mark lands before the
  // text.
  EXPECT_EQ(var->get(), "!short");
}

TEST(Binders, CheckBoxFollowsBothWaysWithoutEcho) {
  auto var = make_bool(true);
  QCheckBox box("Gear");
  bind_var(&box, var);
  EXPECT_TRUE(box.isChecked());
  WriteCounter counter(*var);
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_FALSE(var->get());
  EXPECT_EQ(counter.writes, 1);
  var->set(true);
  EXPECT_TRUE(box.isChecked());
  // One write from the key and one from set; showing the tick again must not add a third.
  EXPECT_EQ(counter.writes, 2);

  auto other = make_bool(false);
  bind_var(&box, other);
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(var->watch_count(), 1u) << "only the counter's watch stays on the old variable";
}

TEST(Binders, ComboStoresKeysShowsLabelsAndOnlyTheUsersChoiceWrites) {
  auto var = make_text("SciFi");
  QComboBox combo;
  // The list is still empty here, so "SciFi" matches no item; the variable has to keep it until
  // the item arrives.
  bind_var(&combo, var);
  WriteCounter counter(*var);
  // Filled after binding: the list's own choice of its first item must not reach the variable.
  combo.addItem("Fantasy", QString("Fantasy"));
  combo.addItem("Science fiction", QString("SciFi"));
  combo.addItem("Horror", QString("Horror"));
  // Adding the matching item is enough to select it, with no new write to the variable.
  EXPECT_EQ(combo.currentText(), "Science fiction");
  EXPECT_EQ(counter.writes, 0);

  QTest::keyClick(&combo, Qt::Key_Down);
  EXPECT_EQ(var->get(), "Horror");
  EXPECT_EQ(counter.writes, 1);

  var->set("Fantasy");
  EXPECT_EQ(combo.currentIndex(), 0);
  var->set("Western");
  EXPECT_EQ(combo.currentIndex(), -1) << "a value among no items shows none";
  // The key and the two sets make 3, so showing no item does not write an empty value back.
  EXPECT_EQ(counter.writes, 3);
}

// These items carry no data of their own, so their text is what gets compared and stored.
TEST(Binders, ComboWithoutKeysUsesTheItemText) {
  auto var = make_text("Deutsch");
  QComboBox combo;
  combo.addItems({"English", "Deutsch"});
  bind_var(&combo, var);
  EXPECT_EQ(combo.currentIndex(), 1);
  QTest::keyClick(&combo, Qt::Key_Up);
  EXPECT_EQ(var->get(), "English");
}

// The frame must stay the first member: the buttons are created with it as their parent, and it
// deletes them. The choices hold plain pointers, valid only as long as the frame lives.
struct RadioFixture {
  QWidget frame;
  QRadioButton* a = new QRadioButton("Standard", &frame);
  QRadioButton* b = new QRadioButton("Cheap", &frame);
  RadioChoices choices{{a, "standard"}, {b, "cheap"}};
};

TEST(Binders, RadioGroupStoresKeysAndShowsNoneForAnUnknownKey) {
  RadioFixture f;
  auto var = make_text("cheap");
  bind_radios(f.choices, var);
  EXPECT_TRUE(f.b->isChecked());
  WriteCounter counter(*var);

  QTest::mouseClick(f.a, Qt::LeftButton);
  EXPECT_EQ(var->get(), "standard");
  // The click checks one button and unchecks the other, yet only one write may result.
  EXPECT_EQ(counter.writes, 1);

  // Qt does not let the checked button of an exclusive group simply be unchecked, so showing none
  // needs special care in the binding.
  var->set("from another configuration");
  EXPECT_FALSE(f.a->isChecked());
  EXPECT_FALSE(f.b->isChecked());
  EXPECT_EQ(var->get(), "from another configuration");

  var->set("cheap");
  EXPECT_TRUE(f.b->isChecked());
  EXPECT_EQ(counter.writes, 3);

  auto other = make_text("standard");
  bind_radios(f.choices, other);
  EXPECT_TRUE(f.a->isChecked());
  EXPECT_EQ(var->get(), "cheap") << "re-pointing must not write the old variable";
  QTest::mouseClick(f.b, Qt::LeftButton);
  EXPECT_EQ(other->get(), "cheap");
  EXPECT_EQ(var->watch_count(), 1u);
}

// Every kind of binding: pointing the widget at another variable moves its watch, and
// destroying the widget leaves no watch behind.
struct BoundKind {
  const char* name;
  std::function<QWidget*(StringVarPtr)> make;           // a new widget bound to the variable
  std::function<void(QWidget*, StringVarPtr)> repoint;  // the same widget bound to another
  std::function<QString(QWidget*)> shown;
};

TEST(Binders, RepointingMovesTheWatchAndDestructionRemovesIt) {
  const std::vector<BoundKind> kinds = {
      {"line edit",
       [](StringVarPtr v) {
         auto* w = new QLineEdit;
         bind_var(w, v);
         return w;
       },
       [](QWidget* w, StringVarPtr v) { bind_var(static_cast<QLineEdit*>(w), v); },
       [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
      {"plain text",
       [](StringVarPtr v) {
         auto* w = new QPlainTextEdit;
         bind_var(w, v);
         return w;
       },
       [](QWidget* w, StringVarPtr v) { bind_var(static_cast<QPlainTextEdit*>(w), v); },
       [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
      {"combo",
       [](StringVarPtr v) {
         auto* w = new QComboBox;
         // The items are added before binding, so the value "1" is found at once.
         w->addItems({"1", "2"});
         bind_var(w, v);
         return w;
       },
       [](QWidget* w, StringVarPtr v) { bind_var(static_cast<QComboBox*>(w), v); },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
      {"spin box", [](StringVarPtr v) { return mk_int_spinbox(nullptr, v); },
       [](QWidget* w, StringVarPtr v) { static_cast<IntSpinBox*>(w)->set_variable(v); },
       [](QWidget* w) { return static_cast<IntSpinBox*>(w)->text(); }},
      {"radio group",
       [](StringVarPtr v) {
         auto* frame = new QWidget;
         auto* one = new QRadioButton("one", frame);
         auto* two = new QRadioButton("two", frame);
         bind_radios({{one, "1"}, {two, "2"}}, v);
         return frame;
       },
       [](QWidget* w, StringVarPtr v) {
         // Children are listed in the order they were created, so buttons[0] is "one" and keeps
         // the key "1".
         const auto buttons = w->findChildren<QRadioButton*>();
         bind_radios({{buttons[0], "1"}, {buttons[1], "2"}}, v);
       },
       [](QWidget* w) {
         for (auto* b : w->findChildren<QRadioButton*>())
           if (b->isChecked()) return b->text() == "one" ? QString("1") : QString("2");
         return QString();
       }},
  };
  for (const BoundKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // One variable is made as an integer and the other as text, so re-pointing also crosses
    // between the two.
    auto first = make_int("1");
    auto second = make_text("2");
    QWidget* widget = kind.make(first);
    EXPECT_EQ(kind.shown(widget), "1");

    kind.repoint(widget, second);
    EXPECT_EQ(kind.shown(widget), "2");
    EXPECT_EQ(first->watch_count(), 0u);
    EXPECT_EQ(first->get(), "1");
    // The two values are swapped: a widget still following the first variable would now show "2".
    first->set("2");
    second->set("1");
    EXPECT_EQ(kind.shown(widget), "1") << "the widget follows the new variable only";

    // The widget was made without a parent, so the test has to delete it; a frame takes its radio
    // buttons with it.
    delete widget;
    EXPECT_EQ(second->watch_count(), 0u);
    second->set("2");  // no watch may reach the destroyed widget
  }
}

TEST(Binders, UnbindStopsSyncingBothWays) {
  auto var = make_text("a");
  QLineEdit edit;
  bind_var(&edit, var);
  unbind_var(&edit);
  EXPECT_EQ(var->watch_count(), 0u);
  var->set("b");
  // With the binding gone, the text set here stays in the widget and "b" stays in the variable.
  edit.setText("c");
  EXPECT_EQ(edit.text(), "c");
  EXPECT_EQ(var->get(), "b");
}

TEST(Binders, CallersStrippingTheirWatchesKeepTheBinding) {
  auto var = make_text("a");
  QLineEdit edit;
  bind_var(&edit, var);
  // Only the address matters: it marks the watches of one owner, and unwatch_owner removes those
  // alone. The binding's watch belongs to another owner and must survive.
  const int editor_tag = 0;
  var->watch([] {}, &editor_tag);
  var->unwatch_owner(&editor_tag);
  var->set("b");
  EXPECT_EQ(edit.text(), "b");
}

}  // namespace
}  // namespace rolk
