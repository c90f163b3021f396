#include "model/advancement.h"

#include <gtest/gtest.h>

#include "model/character_document.h"
#include "model/portrait.h"
#include "model/text_summary.h"
#include "model_fixture.h"

namespace rolk {
namespace {

class AdvancementTest : public ::testing::Test {
 protected:
  void SetUp() override { test::install_fixture_config(); }
};

std::string text_of(const CharacterState& cs) { return document_text(to_dict(cs)); }

// The lengths are given explicitly because the second part starts with a zero byte, at which a
// string built from a plain C string would stop. The first eight bytes are the PNG signature; the
// rest is filler that includes bytes which are not text.
const std::string PNG_BYTES = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\x01\xFEzz", 5);

TEST_F(AdvancementTest, AwardsMoveTheBudgetsAndUndoRestoresThem) {
  auto cs = CharacterState::create(config(), {});
  cs->cp_total->set("20");
  cs->sp_total->set("20");
  cs->history->clear();

  add_award(*cs, {"2026-03-01", "5", "+3", "Session 1"});
  EXPECT_EQ(cs->cp_total->get(), "25");
  EXPECT_EQ(cs->sp_total->get(), "23");
  ASSERT_EQ(cs->advancement.size(), 1u);
  EXPECT_EQ(cs->advancement[0]->sp->get(), "3");
  EXPECT_TRUE(cs->unsaved());
  EXPECT_EQ(cs->history->undo_count(), 1u);  // one step for the award and both budgets

  change_award(*cs, 0, {"2026-03-02", "2", "3", "Session 1"});
  EXPECT_EQ(cs->cp_total->get(), "22");
  EXPECT_EQ(cs->sp_total->get(), "23");

  add_award(*cs, {"2026-04-01", "99999999999999999999", "0", ""});
  EXPECT_EQ(cs->cp_total->get(), "100000000000000000021");
  const Earned sum = earned(cs->advancement);
  EXPECT_EQ(sum.cp.text(), "100000000000000000001");
  EXPECT_EQ(sum.sp.text(), "3");

  delete_award(*cs, 0);
  EXPECT_EQ(cs->cp_total->get(), "100000000000000000019");
  EXPECT_EQ(cs->sp_total->get(), "20");

  // Back through every step to where it began.
  while (cs->undo()) {
  }
  EXPECT_TRUE(cs->advancement.empty());
  EXPECT_EQ(cs->cp_total->get(), "20");
  EXPECT_EQ(cs->sp_total->get(), "20");
  while (cs->redo()) {
  }
  ASSERT_EQ(cs->advancement.size(), 1u);
  EXPECT_EQ(cs->cp_total->get(), "100000000000000000019");
}

TEST_F(AdvancementTest, RefusedValuesChangeNothing) {
  struct Row {
    const char* name;
    AwardValues values;
  };
  const Row rows[] = {
      {"no date", {"", "1", "1", ""}},
      {"not a day", {"2026-02-30", "1", "1", ""}},
      {"date written otherwise", {"01/02/2026", "1", "1", ""}},
      {"fraction", {"2026-01-01", "1.5", "1", ""}},
      {"letters", {"2026-01-01", "1", "x", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto cs = CharacterState::create(config(), {});
    const std::string before = text_of(*cs);
    EXPECT_TRUE(award_problem(row.values).has_value());
    EXPECT_THROW(add_award(*cs, row.values), DocumentError);
    EXPECT_EQ(text_of(*cs), before);
    EXPECT_EQ(cs->history->size(), 0u);
  }
}

TEST_F(AdvancementTest, NewMembersRoundTripAfterTheOthers) {
  auto cs = test::rich_character();
  add_award(*cs, {"2026-03-01", "5", "-2", "Boss \xC3\xA9"});
  add_award(*cs, {"2026-03-08", "123456789012345678901234", "1", ""});
  cs->portrait->set(PNG_BYTES);
  const Json doc = to_dict(*cs);
  const std::string text = document_text(doc);

  // Both after the specified members, in a fixed order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc.items()) {
    keys.push_back(key);
  }
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[keys.size() - 3], "mechas");
  EXPECT_EQ(keys[keys.size() - 2], "advancement");
  EXPECT_EQ(keys[keys.size() - 1], "portrait");
  EXPECT_NE(text.find("\"cp\": 5,"), std::string::npos);
  EXPECT_NE(text.find("\"cp\": \"123456789012345678901234\""), std::string::npos);
  EXPECT_NE(text.find("\"type\": \"image/png\""), std::string::npos);

  auto copy = CharacterState::create(config(), {});
  from_dict(*copy, parse_document(text));
  EXPECT_EQ(copy->portrait->get(), PNG_BYTES);
  ASSERT_EQ(copy->advancement.size(), 2u);
  EXPECT_EQ(copy->advancement[1]->cp->get(), "123456789012345678901234");
  EXPECT_EQ(text_of(*copy), text);
}

TEST_F(AdvancementTest, MembersThatDoNotFitAreNamedAndChangeNothing) {
  const std::string png64 = base64_encode(PNG_BYTES);
  struct Row {
    const char* name;
    // Held as std::string, unlike the messages, because some rows are joined together at run time
    // from the encoded image or a long run of letters.
    std::string json;
    const char* message;
  };
  const Row rows[] = {
      {"log not an array", R"({"advancement": {}})", "advancement must be an array"},
      {"award not an object", R"({"advancement": [3]})", "advancement[0]: must be an object"},
      {"bad date", R"({"advancement": [{"date": "2026-13-01", "cp": 1}]})", "advancement[0]: date must be"},
      {"fraction", R"({"advancement": [{"date": "2026-01-01", "cp": 1.5}]})",
       "advancement[0]: cp must be a whole number"},
      {"text that is no number", R"({"advancement": [{"date": "2026-01-01", "sp": "lots"}]})",
       "advancement[0]: sp must be a whole number"},
      {"portrait not an object", R"({"portrait": "x"})", "portrait must be an object"},
      {"unknown type", R"({"portrait": {"type": "image/gif", "data": ")" + png64 + "\"}}",
       "portrait: type must be"},
      {"not base64", R"({"portrait": {"type": "image/png", "data": "@@@@"}})",
       "portrait: data is not base64"},
      {"type and bytes differ", R"({"portrait": {"type": "image/jpeg", "data": ")" + png64 + "\"}}",
       "portrait: data is not an image of type image/jpeg"},
      {"too long",
       R"({"portrait": {"type": "image/png", "data": ")" + std::string(MAX_PORTRAIT_ENCODED + 4, 'A') +
           "\"}}",
       "portrait: data is longer than"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A filled character is made for each row, so a member wrongly cleared or replaced would
    // change the text compared at the end.
    auto cs = test::rich_character();
    const std::string before = text_of(*cs);
    try {
      from_dict(*cs, parse_document(row.json));
      ADD_FAILURE() << "read without complaint";
    } catch (const DocumentError& e) {
      // Searching backwards from position 0 can match only at the start, so each row gives just
      // the beginning of the message.
      EXPECT_EQ(std::string(e.what()).rfind(row.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(text_of(*cs), before);
  }
}

TEST_F(AdvancementTest, Base64MatchesKnownTextsAndRefusesOthers) {
  const std::pair<std::string, std::string> known[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\xFE", "//4="}};
  for (const auto& [plain, coded] : known) {
    EXPECT_EQ(base64_encode(plain), coded);
    EXPECT_EQ(base64_decode(coded), plain);
  }
  // These are, in order, a length that is not a multiple of four, data after padding, too much
  // padding, a space inside and a trailing newline. Decoding is strict and skips no whitespace.
  for (const char* bad : {"Zg=", "Zg==Zg==", "Z===", "Zm 9", "Zm9v\n"}) {
    EXPECT_FALSE(base64_decode(bad).has_value()) << bad;
  }
}

TEST_F(AdvancementTest, TextSummaryShowsWhatWasEarned) {
  auto cs = CharacterState::create(config(), {});
  EXPECT_EQ(build_text_summary(*cs).find("Earned:"), std::string::npos);
  add_award(*cs, {"2026-03-01", "5", "2", ""});
  add_award(*cs, {"2026-03-08", "3", "0", ""});
  EXPECT_NE(build_text_summary(*cs).find("\nEarned: 8 CP, 2 SP\n"), std::string::npos);
}

}  // namespace
}  // namespace rolk
