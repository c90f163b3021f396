#include "ui/kit/dialogs.h"

#include <gtest/gtest.h>

#include "fake_dialogs.h"

namespace rolk {

TEST(Dialogs, FakeRecordsQuestionsAndAnswersInOrder) {
  test::ScopedFakeDialogs fake;
  fake->yes_no_answers = {true};
  fake->file_answers = {QString("/tmp/a.json")};
  EXPECT_TRUE(dialogs().ask_yes_no(nullptr, "Close", "Close it?"));
  // The single scripted answer is used up, so this question gets false; the unscripted open_file
  // below likewise gets nullopt.
  EXPECT_FALSE(dialogs().ask_yes_no(nullptr, "Close", "Again?"));
  EXPECT_EQ(dialogs().save_file(nullptr, {"Save", std::nullopt, "x.json", "json", {}}),
            QString("/tmp/a.json"));
  EXPECT_EQ(dialogs().open_file(nullptr, {"Open", std::nullopt, "", "", {}}), std::nullopt);
  ASSERT_EQ(fake->asked.size(), 4u);
  EXPECT_EQ(fake->asked[2].text, "x.json");
}

TEST(Dialogs, LongWordsGetInvisibleBreaksShortOnesNone) {
  const QChar zw(0x200B);
  EXPECT_EQ(breakable("Close 'Ann' without saving?"), "Close 'Ann' without saving?");
  EXPECT_EQ(breakable("abcdefgh ab", 4), QString("abcd") + zw + "efgh ab");
  // With a limit of 8 the breaks fall after "/home/x/" and "abcdefgh", 8 characters each; the last
  // 6 need none.
  EXPECT_EQ(breakable("/home/x/abcdefghij.pdf", 8), QString("/home/x/") + zw + "abcdefgh" + zw + "ij.pdf");
  // 🛡 is two UTF-16 units: the break goes after it, not between them.
  EXPECT_EQ(breakable(QString::fromUtf8("aaa🛡b"), 4), QString::fromUtf8("aaa🛡") + zw + "b");
  QString shown = breakable(QString(500, 'x'));
  EXPECT_EQ(shown.remove(zw), QString(500, 'x')) << "nothing but the breaks is added";
}

}  // namespace rolk
