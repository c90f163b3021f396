#include <gtest/gtest.h>

#include "fake_dialogs.h"

namespace rolk {

TEST(Dialogs, FakeRecordsQuestionsAndAnswersInOrder) {
  test::ScopedFakeDialogs fake;
  fake->yes_no_answers = {true};
  fake->file_answers = {QString("/tmp/a.json")};
  EXPECT_TRUE(dialogs().ask_yes_no(nullptr, "Close", "Close it?"));
  EXPECT_FALSE(dialogs().ask_yes_no(nullptr, "Close", "Again?"));
  EXPECT_EQ(dialogs().save_file(nullptr, {"Save", std::nullopt, "x.json", "json", {}}), QString("/tmp/a.json"));
  EXPECT_EQ(dialogs().open_file(nullptr, {"Open", std::nullopt, "", "", {}}), std::nullopt);
  ASSERT_EQ(fake->asked.size(), 4u);
  EXPECT_EQ(fake->asked[2].text, "x.json");
}

}  // namespace rolk
