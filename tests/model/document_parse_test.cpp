/*
 * Checks that document text is taken whole or refused. A NUL byte or a member given twice raises a
 * DocumentError whose message gives the byte offset or the path to the object. The other tests
 * make sure that valid text keeps its member order and that an object with very many members can
 * be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/document.h"

namespace rolk {
namespace {

using namespace std::string_literals;

TEST(ParseDocument, RefusesTextTheParserWouldReadOnlyInPart) {
  struct Row {
    const char* name;
    std::string text;
    const char* message;
  };
  // The NUL rows need the "s" suffix, since a plain C string would end at the NUL. Offsets count
  // from 0: {"name":"a"} takes bytes 0 to 11, so the NUL after it is at 12.
  const Row rows[] = {
      {"bytes after a NUL", "{\"name\":\"a\"}\0garbage"s, "Not JSON text: a NUL byte at offset 12"},
      {"a NUL inside a string", "{\"name\":\"a\0b\"}"s, "Not JSON text: a NUL byte at offset 10"},
      {"a member twice", R"({"attributes": [{"name": "A", "base_cost": 1}], "attributes": []})",
       "\"attributes\" is given twice"},
      {"the same member spelt with an escape", R"({"name": "a", "n\u0061me": "b"})",
       "\"name\" is given twice"},
      {"twice deep inside",
       R"({"mechas": [{"name": "M"}, {"weapons": [{"name": "W", "gear": true, "gear": false}]}]})",
       "mechas[1].weapons[0]: \"gear\" is given twice"},
      {"twice in an object inside an object", R"({"skill_levels": {"Driving": 1, "Driving": 2}})",
       "skill_levels: \"Driving\" is given twice"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      parse_document(row.text);
      ADD_FAILURE() << "accepted";
    } catch (const DocumentError& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

TEST(ParseDocument, KeepsMemberOrderAndAllowsOneNameInSeveralObjects) {
  const Json doc =
      parse_document(R"({"b": {"name": 1}, "a": [{"name": 2}, {"name": 3}], "name": [4, {"name": 5}]})");
  // A repeat counts within one object only; the same name in a nested or neighbouring object is a
  // different member.
  EXPECT_EQ(doc.dump(), R"({"b":{"name":1},"a":[{"name":2},{"name":3}],"name":[4,{"name":5}]})");
}

TEST(ParseDocument, ReadsAnObjectOfManyMembers) {
  // Each member is appended, not looked up: a hundred thousand members read in linear time.
  std::string text = "{";
  for (int i = 0; i < 100'000; ++i)
    text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  const Json doc = parse_document(text);
  ASSERT_EQ(doc.size(), 100'000u);
  EXPECT_EQ(doc["k99999"], 99999);
  EXPECT_EQ(doc.begin().key(), "k0");
}

}  // namespace
}  // namespace rolk
