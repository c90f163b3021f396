/*
 * Turns arsenal JSON into ArsenalWeapon records and back, and does the same for whole files. On
 * reading, the text is parsed, the kind of document is checked, and then arsenal_from_json builds
 * a new vector entry by entry; the first entry that does not fit throws, so a caller gets the full
 * list or an exception. On writing, values come through the cur_ methods, so edits held in bound
 * variables are saved without store_vars() being called first.
 */
#include "arsenal/core/arsenal_file.h"

#include "common/files.h"
#include "config/config.h"
#include "config/placeholders.h"
#include "model/document_kind.h"
#include "model/record_document.h"

namespace rolk {
namespace {

// The truth of a JSON value as the format has always read the gear flag: false, 0, "", [], {}
// and null are false, anything else (the text "false" included) is true.
bool truth(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return false;
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return value.get<double>() != 0.0;
    case Json::value_t::string:
      return !value.get_ref<const std::string&>().empty();
    default:
      // Only the number of elements counts here, not what they are: [0] is true.
      return !value.empty();  // array, object, binary
  }
}

// "Weapon 3" and, when the weapon has a readable name, its name: the user finds it in the file.
std::string weapon_label(const Json& value, std::size_t index) {
  // Built before the entry has been checked, so `value` may be of any type; without a text name
  // the number stands alone. Index 2 gives "Weapon 3".
  std::string label = "Weapon " + std::to_string(index + 1);
  if (value.is_object()) {
    if (const auto it = value.find("name"); it != value.end() && it->is_string()) {
      label += " (" + it->get<std::string>() + ")";
    }
  }
  return label;
}

// `where` leads each message, so a fault names its weapon. Where a text member yields no value the
// fallback applies: a weapon without a level gets "1".
ArsenalWeaponPtr read_weapon_entry(const Json& value, const std::string& where) {
  if (!value.is_object()) {
    doc::fail("", where + " must be an object");
  }
  auto weapon = std::make_shared<ArsenalWeapon>();
  weapon->name = doc::text_member(value, "name", where).value_or("Unnamed");
  weapon->level = doc::text_member(value, "level", where).value_or("1");
  weapon->modifier = doc::text_member(value, "modifier", where).value_or("0");
  if (const auto it = value.find("gear"); it != value.end()) {
    weapon->gear = truth(*it);
  }
  weapon->desc = doc::text_member(value, "desc", where).value_or("");
  if (const Json* adv = doc::array_member(value, "advantages", where)) {
    weapon->advantages = read_key_levels(*adv, where + ": advantages");
  }
  if (const Json* def = doc::array_member(value, "defects", where)) {
    weapon->defects = read_key_levels(*def, where + ": defects");
  }
  return weapon;
}

}  // namespace

ArsenalWeapons arsenal_from_json(const Json& doc) {
  const Json* list = &doc;
  // Declared out here because `list` may point to it until the loop below has ended.
  Json none = Json::array();
  if (doc.is_object()) {
    const auto it = doc.find("arsenal");
    list = it == doc.end() ? &none : &*it;
  } else if (!doc.is_array()) {
    throw ArsenalFormatError("the document must be an object or an array");
  }
  // A member that is present but null ends here, while an absent one counts as an empty list.
  if (!list->is_array()) {
    throw ArsenalFormatError("");
  }
  ArsenalWeapons weapons;
  weapons.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& value = (*list)[i];
    try {
      weapons.push_back(read_weapon_entry(value, weapon_label(value, i)));
    } catch (const DocumentError& e) {
      // Rethrown as another type so that callers can tell a weapon that does not fit from text
      // that is not valid JSON.
      throw ArsenalFormatError(e.what());
    }
  }
  return weapons;
}

Json arsenal_to_json(const ArsenalWeapons& weapons) {
  Json list = Json::array();
  for (const ArsenalWeaponPtr& w : weapons) {
    Json obj = Json::object();
    obj["name"] = w->cur_name();
    obj["level"] = w->cur_level();
    obj["modifier"] = w->cur_modifier();
    obj["gear"] = w->cur_gear();
    obj["desc"] = w->cur_desc();
    // Advantages and defects have no bound variables, so the plain fields are always the current
    // ones.
    obj["advantages"] = to_json(w->advantages);
    obj["defects"] = to_json(w->defects);
    list.push_back(std::move(obj));
  }
  Json doc = Json::object();
  doc["arsenal"] = std::move(list);
  return doc;
}

ArsenalWeapons read_arsenal_file(const std::filesystem::path& path) {
  const Json doc = parse_document(read_text_file(path));
  // An object without the weapon list would read as an empty arsenal, and saving it would
  // replace what the file held.
  const DocumentKind kind = document_kind(doc);
  if (kind == DocumentKind::Character) {
    throw WrongKindError(fill_placeholders(
        t("msg_not_arsenal_character", "'{file}' is a character: open it with File ▸ Open…"),
        {{"file", path.string()}}));
  }
  // A top-level array passes this check whatever its kind, because arsenal_from_json takes it as
  // the list itself.
  if (kind == DocumentKind::Other && doc.is_object()) {
    throw WrongKindError(fill_placeholders(t("msg_not_arsenal", "'{file}' holds no weapon library"),
                                           {{"file", path.string()}}));
  }
  return arsenal_from_json(doc);
}

void write_arsenal_file(const std::filesystem::path& path, const ArsenalWeapons& weapons) {
  // The whole text is made before the write begins, so a failure while making it leaves the old
  // file untouched.
  write_file_atomic(path, document_text(arsenal_to_json(weapons)));
}

}  // namespace rolk
