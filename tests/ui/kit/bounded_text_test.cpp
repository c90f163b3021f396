// Texts whose length nothing bounds (names read from a file) shown without laying out megabytes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "common/observable.h"
#include "ui/kit/binders.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/entry.h"
#include "ui/kit/tab_strip.h"
#include "ui/themed_app.h"

namespace rolk {
namespace {

// A limit of 4 leaves two UTF-16 units from each end around the ellipsis, so "abcdefghij" becomes
// "ab…ij". In the clef row the second unit from either end is half of a surrogate pair. That half
// is dropped, and one letter per side remains.
TEST(BoundedText, KeepsBothEndsOnOneLineAndNeverHalfACharacter) {
  struct Row {
    const char* name;
    QString text;
    qsizetype max;
    QString expected;
  };
  const QString clef = QString::fromUtf8("𝄞");  // a surrogate pair
  const Row rows[] = {
      {"short stays", "Ann\tBold", 10, "Ann Bold"},
      {"long keeps its ends", "abcdefghij", 4, "ab…ij"},
      {"a pair is not split", "a" + clef + "xxxx" + clef + "b", 4, "a…b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(bounded_line(row.text, row.max), row.expected);
  }
  EXPECT_EQ(bounded_text("abcdefghij", 4), "ab…ij");
  // The limit counts bytes here: two from the front are "a" and the first byte of é, two from the
  // back are the last byte of é and "z". Both half characters go.
  EXPECT_EQ(bounded_text("a\xC3\xA9xxxx\xC3\xA9z", 4), "a…z");  // é is two bytes
  EXPECT_EQ(bounded_text("short", 10), "short");
}

QString lines_of(int bytes) {
  // Each round adds 15 characters, so the result may overshoot: 20'000 asked gives 1334 lines, or
  // 20010 characters, the count that the preview test expects.
  QString text;
  while (text.size() < bytes) text += "Line of a name\n";
  return text;
}

TEST(BoundedText, AHugeTextKeepsLabelsAndButtonsOneLineHigh) {
  const QString huge = lines_of(2'000'000);
  ElidedLabel label(nullptr);
  label.setText("A short name");
  const int height = label.sizeHint().height();
  label.setText(huge);
  // The label hands back the whole text although its size hint is that of one short line.
  EXPECT_EQ(label.text(), huge);
  EXPECT_LE(label.sizeHint().height(), height + 2);
  EXPECT_GE(label.sizeHint().height(), height - 2);
  EXPECT_LE(label.sizeHint().width(), 20'000);

  QPushButton button;
  set_elided_text(&button, "A short name", 200, " •");
  const int button_height = button.sizeHint().height();
  // The text already ends with the suffix, and the shortened caption must still end with it.
  set_elided_text(&button, huge + " •", 200, " •");
  EXPECT_EQ(button.sizeHint().height(), button_height);
  EXPECT_FALSE(button.text().contains('\n'));
  EXPECT_TRUE(button.text().endsWith(" •"));
  EXPECT_LE(button.toolTip().size(), 1000);
}

TEST(BoundedText, ALineFieldShowsALongValueAsAReadOnlyPreviewAndKeepsItWhole) {
  QLineEdit edit;
  const auto var = make_text("Ann");
  bind_var(&edit, var);
  const std::string long_value = lines_of(20'000).toStdString();
  // Set after binding, so the field has to switch to the preview, and back again for "Bo", through
  // its watch on the variable.
  var->set(long_value);
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_TRUE(edit.text().startsWith("[Too long to edit here: 20010 characters."))
      << edit.text().toStdString();
  EXPECT_FALSE(edit.text().contains('\n'));
  EXPECT_EQ(var->get(), long_value);  // showing the preview wrote nothing back
  var->set("Bo");
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.text(), "Bo");
}

}  // namespace
}  // namespace rolk
