/*
 * Checks how a parsed document is sorted into character, weapon library, empty or other, and how a
 * file that holds no character is turned away. The first test looks at the kind alone. The second
 * goes through the call that throws, and compares the message a user would read.
 */
#include "model/document_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.h"

namespace rolk {
namespace {

TEST(DocumentKindTest, TellsWhatADocumentHoldsByItsMembers) {
  struct Row {
    const char* name;
    const char* text;
    DocumentKind kind;
  };
  // An arsenal member decides for a library even beside a name, which alone would make a
  // character. Member names must match exactly, so "Name" counts for nothing. A list is judged by
  // its elements: an empty one passes as a library, one of numbers does not.
  const Row rows[] = {
      {"one scalar field", R"({"name": "Ann"})", DocumentKind::Character},
      {"a list alone", R"({"mechas": []})", DocumentKind::Character},
      {"extra members beside", R"({"soul": "3", "campaign": "Mars", "x": {}})", DocumentKind::Character},
      {"a mecha saved on its own", R"({"name": "Bolt", "mp_total": "40", "details": ""})",
       DocumentKind::Character},
      {"a weapon library", R"({"arsenal": []})", DocumentKind::WeaponLibrary},
      {"a library with a stray name", R"({"arsenal": [], "name": "Mine"})", DocumentKind::WeaponLibrary},
      {"a bare weapon list", R"([{"name": "Axe"}])", DocumentKind::WeaponLibrary},
      {"nothing at all", "{}", DocumentKind::Empty},
      {"a package manifest", R"({"version": "1.0", "dependencies": {}, "private": true})",
       DocumentKind::Other},
      {"a member named like a field, in another case", R"({"Name": "Ann"})", DocumentKind::Other},
      {"an empty list", "[]", DocumentKind::WeaponLibrary},
      {"a list of numbers", "[1, 2]", DocumentKind::Other},
      {"a number", "3", DocumentKind::Other},
      {"a text", R"("name")", DocumentKind::Other},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(document_kind(parse_document(row.text)), row.kind);
  }
}

TEST(DocumentKindTest, OnlyACharacterPassesAndTheMessageSaysWhatTheFileSeemsToBe) {
  // Uses the arsenal from the source data directory, so the test also notices when that shipped
  // file stops being recognised.
  const std::filesystem::path shipped =
      std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "ROLK2nd_Native_Arsenal.json";
  struct Row {
    const char* name;
    Json doc;
    const char* message;  // null: a character
  };
  const Row rows[] = {
      {"the shipped arsenal", parse_document(read_text_file(shipped)),
       "'f.json' is a weapon library: open it from the arsenal window"},
      {"a package manifest", parse_document(R"({"name_of_package": "x", "scripts": {}})"),
       "'f.json' holds no character"},
      {"an empty object", Json::object(), "'f.json' holds no character"},
      {"an array of numbers", parse_document("[1, 2]"), "'f.json' holds no character"},
      {"a character with extra members", parse_document(R"({"name": "Ann", "future_member": [1]})"), nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.message == nullptr) {
      EXPECT_NO_THROW(require_character(row.doc, "f.json"));
      continue;
    }
    try {
      require_character(row.doc, "f.json");
      // Reached only when nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const WrongKindError& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

}  // namespace
}  // namespace rolk
