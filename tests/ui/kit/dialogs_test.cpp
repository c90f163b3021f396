/*
 * Runs the dialogs two ways: a scripted fake answers for dialogs() and records what was asked, and
 * real Qt boxes are opened and measured on the screen. A real box blocks its caller, so a zero
 * timer is queued before each call to warning(); it fires in the box's own event loop, inspects
 * the box and closes it. The breaks put into long words are checked on plain strings.
 */
#include "ui/kit/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "fake_dialogs.h"

namespace rolk {

TEST(Dialogs, FakeRecordsQuestionsAndAnswersInOrder) {
  test::ScopedFakeDialogs fake;
  fake->yes_no_answers = {true};
  fake->file_answers = {QString("/tmp/a.json")};
  EXPECT_TRUE(dialogs().ask_yes_no(nullptr, "Close", "Close it?"));
  // The one scripted answer is used up, so this question gets false, as the second file question
  // below gets nullopt.
  EXPECT_FALSE(dialogs().ask_yes_no(nullptr, "Close", "Again?"));
  EXPECT_EQ(dialogs().save_file(nullptr, {"Save", std::nullopt, "x.json", "json", {}}),
            QString("/tmp/a.json"));
  EXPECT_EQ(dialogs().open_file(nullptr, {"Open", std::nullopt, "", "", {}}), std::nullopt);
  // An ASSERT, since asked[2] is indexed next: the save_file call, third of the four, recorded
  // with x.json as its text.
  ASSERT_EQ(fake->asked.size(), 4u);
  EXPECT_EQ(fake->asked[2].text, "x.json");
}

TEST(Dialogs, LongWordsGetInvisibleBreaksShortOnesNone) {
  const QChar zw(0x200B);
  EXPECT_EQ(breakable("Close 'Ann' without saving?"), "Close 'Ann' without saving?");
  // With a limit of 4 the eight letters get one break, after the d; none follows the h, where the
  // word ends anyway.
  EXPECT_EQ(breakable("abcdefgh ab", 4), QString("abcd") + zw + "efgh ab");
  EXPECT_EQ(breakable("/home/x/abcdefghij.pdf", 8), QString("/home/x/") + zw + "abcdefgh" + zw + "ij.pdf");
  // 🛡 is two UTF-16 units: the break goes after it, not between them.
  EXPECT_EQ(breakable(QString::fromUtf8("aaa🛡b"), 4), QString::fromUtf8("aaa🛡") + zw + "b");
  QString shown = breakable(QString(500, 'x'));
  EXPECT_EQ(shown.remove(zw), QString(500, 'x')) << "nothing but the breaks is added";
}

}  // namespace rolk

namespace rolk {

// A box listing many files scrolls its text; the whole box, its OK button included, stays on
// the screen. A short text keeps the usual box.
TEST(Dialogs, ATextTallerThanTheScreenScrollsAndTheButtonsStayOnIt) {
  QStringList lines;
  for (int i = 0; i < 60; ++i)
    lines << QString("rolk2nd_house_%1.toml, line 3: unknown table 'atributes'").arg(i, 2, 10, QChar('0'));
  // Heading, empty line and 60 files make 62 lines.
  const QString text = "These house-rule files were skipped:\n\n" + lines.join("\n");
  QtDialogs qt;
  QRect box_area, button_area;
  bool scrolls = false;
  QString shown;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = box->windowTitle();
    if (auto* scroll = box->findChild<QScrollArea*>("messageScroll"))
      scrolls = scroll->verticalScrollBar()->maximum() > 0;
    if (auto* label = box->findChild<QLabel*>("messageText")) shown = label->text();
    box_area = box->frameGeometry();
    auto* buttons = box->findChild<QDialogButtonBox*>();
    if (QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr) {
      // The geometry is read before the click, which closes the box.
      button_area = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
      ok->click();
    } else {
      // Without an OK button the box must still be closed, or warning() would not return.
      box->done(0);
    }
  });
  qt.warning(nullptr, "House rules skipped", text);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(title, "House rules skipped");
  EXPECT_TRUE(scrolls);
  EXPECT_EQ(shown, text);
  EXPECT_LE(box_area.height(), screen.height()) << box_area.height();
  // If no button was found, button_area is still null, and contains() is false for a null
  // rectangle.
  EXPECT_TRUE(screen.contains(button_area)) << button_area.y() << " " << screen.height();

  bool usual = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    usual = box != nullptr && box->findChild<QScrollArea*>("messageScroll") == nullptr;
    if (box != nullptr) box->button(QMessageBox::Ok)->click();
  });
  qt.warning(nullptr, "House rules skipped", lines.first());
  EXPECT_TRUE(usual);
}

}  // namespace rolk
