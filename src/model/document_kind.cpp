/*
 * Judges a parsed document by its outer shape and top-level member names alone, and turns each
 * kind except a character into an error. The tests run in a fixed order and the first that fits
 * decides, so a document that fits several kinds gets the earliest.
 */
#include "model/document_kind.h"

#include <algorithm>
#include <set>

#include "config/config.h"
#include "config/placeholders.h"
#include "model/character_fields.h"

namespace rolk {
namespace {

// Every top-level member of the character document: the scalar fields and the lists.
const std::set<std::string, std::less<>>& character_members() {
  // Built on the first call and kept. Scalar keys come from CHARACTER_FIELDS, so a field added
  // there is recognised here too; a new list must be named by hand.
  static const std::set<std::string, std::less<>> members = [] {
    std::set<std::string, std::less<>> keys = {"skill_levels", "skill_descs", "skill_mods",  "combat_levels",
                                               "combat_descs", "combat_mods", "attributes",  "weapons",
                                               "defects",      "mechas",      "advancement", "portrait"};
    for (const CharacterField& f : CHARACTER_FIELDS) keys.insert(f.key);
    return keys;
  }();
  return members;
}

}  // namespace

DocumentKind document_kind(const Json& doc) {
  if (doc.is_array()) {
    // all_of holds for an empty range, so `[]` counts as a weapon library, while `[{}, 3]` is
    // Other.
    const bool weapons = std::all_of(doc.begin(), doc.end(), [](const Json& v) { return v.is_object(); });
    return weapons ? DocumentKind::WeaponLibrary : DocumentKind::Other;
  }
  if (!doc.is_object()) return DocumentKind::Other;
  if (doc.empty()) return DocumentKind::Empty;
  if (doc.contains("arsenal")) return DocumentKind::WeaponLibrary;
  for (const auto& [key, value] : doc.items()) {
    // One known key is enough, whatever its value: `{"weapons": 3}` is a Character.
    if (character_members().contains(key)) return DocumentKind::Character;
  }
  return DocumentKind::Other;
}

void require_character(const Json& doc, const std::string& file) {
  switch (document_kind(doc)) {
    case DocumentKind::Character:
      return;
    case DocumentKind::WeaponLibrary:
      throw WrongKindError(fill_placeholders(
          t("msg_not_character_arsenal", "'{file}' is a weapon library: open it from the arsenal window"),
          {{"file", file}}));
    // Empty and Other both end here.
    default:
      throw WrongKindError(
          fill_placeholders(t("msg_not_character", "'{file}' holds no character"), {{"file", file}}));
  }
}

}  // namespace rolk
