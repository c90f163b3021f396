/*
 * Checks the arsenal JSON format from both ends: what the reader takes, fills in or refuses, and
 * the exact text the writer produces. The ArsenalReadTest cases parse text in memory through
 * read_text, so they need no disk. The ArsenalFileTest cases work in a temporary folder, made
 * before each test and removed after it, and compare files byte for byte. Two rules link the
 * cases: a document that has been read and saved again must give the same text, and a weapon's
 * bound variables, once made, outrank its plain members when it is saved or copied.
 */
#include "arsenal/core/arsenal_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/files.h"

namespace rolk {
namespace {

namespace fs = std::filesystem;

ArsenalWeapons read_text(const std::string& text) { return arsenal_from_json(parse_document(text)); }

// The defaults equal what the reader fills in for an absent level, modifier, gear and desc, so a
// weapon built here with a name alone saves like one read from a file that gives only the name.
ArsenalWeaponPtr weapon(std::string name, std::string level = "1", std::string modifier = "0",
                        bool gear = false, std::string desc = {}) {
  auto w = std::make_shared<ArsenalWeapon>();
  w->name = std::move(name);
  w->level = std::move(level);
  w->modifier = std::move(modifier);
  w->gear = gear;
  w->desc = std::move(desc);
  return w;
}

class ArsenalFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run side by side out of each other's folder. Tests in
  // one process share the path, one after another.
  fs::path dir = fs::temp_directory_path() / ("rolk_arsenal_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so it is flushed and closed at the semicolon, before the path is
    // handed to a reader. Binary mode keeps malformed bytes exactly as given.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
};

TEST(ArsenalReadTest, MembersFollowTheReadingRules) {
  struct Row {
    const char* name;
    const char* weapon;  // one weapon object
    const char* level;
    const char* modifier;
    bool gear;
  };
  // Text is kept untrimmed, and a number becomes its text. Gear goes by emptiness, not by meaning:
  // the text "false" and the array [0] hold something and count as true, while 0, "", [], {} and
  // null count as false. A member the row leaves out must read as level "1", modifier "0" and no
  // gear.
  const Row rows[] = {
      {"strings", R"({"level": "3", "modifier": "-2", "gear": true})", "3", "-2", true},
      {"numbers read as their text", R"({"level": 3, "modifier": -2})", "3", "-2", false},
      {"a fraction keeps its digits", R"({"level": 2.5})", "2.5", "0", false},
      {"text kept as typed", R"({"level": " x", "modifier": ""})", " x", "", false},
      {"gear text false is still gear", R"({"gear": "false"})", "1", "0", true},
      {"gear 1", R"({"gear": 1})", "1", "0", true},
      {"gear [0]", R"({"gear": [0]})", "1", "0", true},
      {"gear 0", R"({"gear": 0})", "1", "0", false},
      {"gear 0.0", R"({"gear": 0.0})", "1", "0", false},
      {"gear empty text", R"({"gear": ""})", "1", "0", false},
      {"gear empty array", R"({"gear": []})", "1", "0", false},
      {"gear empty object", R"({"gear": {}})", "1", "0", false},
      {"gear null", R"({"gear": null})", "1", "0", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ArsenalWeapons ws = read_text(std::string("[") + row.weapon + "]");
    ASSERT_EQ(ws.size(), 1u);
    EXPECT_EQ(ws[0]->level, row.level);
    EXPECT_EQ(ws[0]->modifier, row.modifier);
    EXPECT_EQ(ws[0]->gear, row.gear);
    // Reading alone makes no bound variables; they exist only after make_vars.
    EXPECT_FALSE(ws[0]->has_vars());
  }
}

TEST(ArsenalReadTest, DocumentShapesAndDefaults) {
  EXPECT_TRUE(read_text("{}").empty());
  EXPECT_TRUE(read_text(R"({"arsenal": [], "other": 1})").empty());

  // A bare array is the weapon list; an empty object is a weapon with every default.
  const ArsenalWeapons ws = read_text(R"([{"name": "Axe", "extra": true}, {}])");
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0]->name, "Axe");
  const ArsenalWeapon& d = *ws[1];
  EXPECT_EQ(d.name, "Unnamed");
  EXPECT_EQ(d.level, "1");
  EXPECT_EQ(d.modifier, "0");
  EXPECT_FALSE(d.gear);
  EXPECT_EQ(d.desc, "");
  EXPECT_TRUE(d.advantages.empty());
  EXPECT_TRUE(d.defects.empty());

  // Bare keys are level 1; pairs keep their level; a pair without one counts as 1.
  const ArsenalWeapons adv =
      read_text(R"({"arsenal": [{"advantages": ["Accurate", ["Devastating", 2]], "defects": [["Slow"]]}]})");
  ASSERT_EQ(adv.size(), 1u);
  EXPECT_EQ(adv[0]->advantages, (KeyLevels{{"Accurate", 1}, {"Devastating", 2}}));
  ASSERT_EQ(adv[0]->defects.size(), 1u);
  // The pair ["Slow"] has no level of its own. level_or_1 supplies 1, and saving writes that 1
  // out, so the saved pair is ["Slow",1].
  EXPECT_EQ(adv[0]->defects[0].level_or_1().text(), "1");
  // Saved back as [name, level] pairs.
  EXPECT_EQ(arsenal_to_json(adv)["arsenal"][0]["advantages"].dump(), R"([["Accurate",1],["Devastating",2]])");
  EXPECT_EQ(arsenal_to_json(adv)["arsenal"][0]["defects"].dump(), R"([["Slow",1]])");
}

TEST(ArsenalReadTest, FilesOutsideTheRulesAreRefusedNamingWeaponAndMember) {
  struct Row {
    const char* name;
    const char* text;
    const char* detail;
  };
  // Weapons are numbered from 1 but list entries from 0: in ["Accurate", 7] the 7 is advantages[1]
  // of weapon 1. The name follows in brackets only when the weapon has given one, as in "Weapon 2
  // (Bow)".
  const Row rows[] = {
      {"list is a number", R"({"arsenal": 3})", ""},
      {"list is an object", R"({"arsenal": {}})", ""},
      {"top level is text", R"("arsenal")", "the document must be an object or an array"},
      {"weapon not an object", R"([{"name": "A"}, 5])", "Weapon 2 must be an object"},
      {"level an object", R"([{}, {"name": "Bow", "level": {}}])",
       "Weapon 2 (Bow): level must be a string or a number"},
      {"name null", R"([{"name": null}])", "Weapon 1: name must be a string or a number"},
      {"desc a bool", R"([{"desc": true}])", "Weapon 1: desc must be a string or a number"},
      {"advantages not an array", R"([{"name": "Axe", "advantages": "Accurate"}])",
       "Weapon 1 (Axe): advantages must be an array"},
      {"advantage a number", R"([{"advantages": ["Accurate", 7]}])",
       "Weapon 1: advantages[1] must be a key or a [key, level] pair"},
      {"defect level no number", R"([{"defects": [["Slow", "two"]]}])",
       "Weapon 1: defects[0] must have a whole-number level"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      read_text(row.text);
      // Reached only if the text was read without an exception. An exception of another type is
      // not caught here and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const ArsenalFormatError& e) {
      EXPECT_EQ(e.detail(), row.detail);
    }
  }
}

TEST_F(ArsenalFileTest, WrittenLayoutAndRoundTrip) {
  ArsenalWeapons ws{weapon("Épée", "3", "-1", true, "fine \"steel\""), weapon("Bow")};
  ws[0]->advantages = {{"Accurate", 2}};
  const fs::path path = dir / "a.json";
  write_arsenal_file(path, ws);
  const std::string expected = R"({
  "arsenal": [
    {
      "name": "\u00c9p\u00e9e",
      "level": "3",
      "modifier": "-1",
      "gear": true,
      "desc": "fine \"steel\"",
      "advantages": [
        [
          "Accurate",
          2
        ]
      ],
      "defects": []
    },
    {
      "name": "Bow",
      "level": "1",
      "modifier": "0",
      "gear": false,
      "desc": "",
      "advantages": [],
      "defects": []
    }
  ]
})";
  EXPECT_EQ(read_file(path), expected);

  const ArsenalWeapons back = read_arsenal_file(path);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->name, "Épée");
  EXPECT_EQ(back[0]->desc, "fine \"steel\"");
  EXPECT_TRUE(back[0]->gear);
  EXPECT_EQ(back[0]->advantages, ws[0]->advantages);
  EXPECT_EQ(document_text(arsenal_to_json(back)), expected);

  write_arsenal_file(path, {});
  EXPECT_EQ(read_file(path), "{\n  \"arsenal\": []\n}");
}

TEST_F(ArsenalFileTest, CurrentValuesAreTheBoundVariablesOnceTheyExist) {
  ArsenalWeapons ws{weapon("Axe", "2")};
  ws[0]->make_vars();
  ws[0]->level_var->set("4");
  ws[0]->gear_var->set(true);
  EXPECT_EQ(ws[0]->level, "2");  // the window copies back; the writer does not depend on it
  const Json doc = arsenal_to_json(ws);
  EXPECT_EQ(doc["arsenal"][0]["level"], "4");
  EXPECT_EQ(doc["arsenal"][0]["gear"], true);

  // The record takes the values in force now, level "4" and gear true, into variables of its own.
  // Setting the weapon's level to "9" afterwards must leave the copy at "4".
  const WeaponRecordPtr copy = to_weapon_record(*ws[0]);
  ws[0]->level_var->set("9");
  EXPECT_EQ(copy->level->get(), "4");
  EXPECT_TRUE(copy->gear->get());
}

TEST_F(ArsenalFileTest, UnreadableFilesThrowWithTheReadersText) {
  struct Row {
    const char* name;
    std::string bytes;
    const char* message_part;
  };
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte, so the second row is
  // invalid. The first row would be a valid empty document without its mark.
  const Row rows[] = {
      {"byte-order mark", "\xEF\xBB\xBF{}", "byte-order mark"},
      {"invalid UTF-8", "{\"arsenal\": [{\"name\": \"\xC3\x28\"}]}", "not valid UTF-8"},
      {"invalid JSON", "{\"arsenal\": [", "parse error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      read_arsenal_file(write("bad.json", row.bytes));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(row.message_part), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(read_arsenal_file(dir / "missing.json"), FileError);
  // The writer does not create missing parent folders.
  EXPECT_THROW(write_arsenal_file(dir / "no" / "such" / "a.json", {}), FileError);
}

TEST(ArsenalStarterTest, ShippedStarterArsenalReads) {
  const ArsenalWeapons ws = read_arsenal_file(fs::path(ROLK_SOURCE_DATA_DIR) / "ROLK2nd_Native_Arsenal.json");
  // Both values describe the shipped file, so a change to its number of weapons or to its first
  // entry has to be made here as well.
  EXPECT_EQ(ws.size(), 17u);
  EXPECT_EQ(ws[0]->name, "Runed Longsword");
}

}  // namespace
}  // namespace rolk
