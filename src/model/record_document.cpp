/*
 * Writes levelled entries, weapons and their key levels as JSON and builds new records from it.
 * The list functions call the single-record ones for each element, and the readers extend the path
 * as they descend, so that an error names the exact element. A failure throws out of the whole
 * read, and the records built so far are simply dropped. Optional members fall back to fixed
 * defaults.
 */
#include "model/record_document.h"

namespace rolk {

Json to_json(const LevelledEntry& entry) {
  Json obj = Json::object();
  obj["name"] = entry.name;
  // The cost is a Value of any size, so it goes through whole_json; the level and modifier are
  // texts and are written as typed.
  obj["base_cost"] = doc::whole_json(entry.base_cost);
  obj["level"] = entry.level->get();
  obj["desc"] = entry.desc->get();
  obj["modifier"] = entry.modifier->get();
  return obj;
}

Json to_json(const KeyLevels& pairs) {
  Json arr = Json::array();
  for (const KeyLevel& p : pairs) {
    // A missing level is not kept apart from 1: after saving and loading, the pair holds an
    // explicit 1.
    arr.push_back(Json::array({p.key, doc::whole_json(p.level_or_1())}));
  }
  return arr;
}

Json to_json(const WeaponRecord& weapon) {
  Json obj = Json::object();
  obj["name"] = weapon.name->get();
  obj["level"] = weapon.level->get();
  obj["modifier"] = weapon.modifier->get();
  obj["gear"] = weapon.gear->get();
  obj["desc"] = weapon.desc->get();
  obj["advantages"] = to_json(weapon.advantages);
  obj["defects"] = to_json(weapon.defects);
  return obj;
}

Json to_json(const LevelledEntries& entries) {
  Json arr = Json::array();
  // The pointers are followed unchecked, so a list must hold no null entry; the same goes for the
  // weapons below.
  for (const auto& e : entries) {
    arr.push_back(to_json(*e));
  }
  return arr;
}

Json to_json(const WeaponRecords& weapons) {
  Json arr = Json::array();
  for (const auto& w : weapons) {
    arr.push_back(to_json(*w));
  }
  return arr;
}

// Name and base cost are required, since no sensible default exists for them. The rest may be
// absent and then takes the same values as the defaults of LevelledEntry's constructor: level "1",
// no description, modifier "0".
LevelledEntryPtr read_levelled_entry(const Json& value, const std::string& path) {
  if (!value.is_object()) {
    doc::fail("", path + " must be an object");
  }
  auto name = doc::text_member(value, "name", path);
  if (!name) {
    doc::fail(path, "name is missing");
  }
  auto base_cost = doc::any_whole_member(value, "base_cost", path);
  if (!base_cost) {
    doc::fail(path, "base_cost is missing");
  }
  return std::make_shared<LevelledEntry>(std::move(*name), std::move(*base_cost),
                                         doc::text_member(value, "level", path).value_or("1"),
                                         doc::text_member(value, "desc", path).value_or(""),
                                         doc::text_member(value, "modifier", path).value_or("0"));
}

KeyLevels read_key_levels(const Json& array, const std::string& path) {
  KeyLevels pairs;
  pairs.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    const Json& item = array[i];
    // A plain string needs no path, so the path text is built only for the other forms.
    if (item.is_string()) {
      pairs.push_back({item.get<std::string>(), 1});
      continue;
    }
    const auto where = doc::element(path, i);
    // The order matters: item[0] may be looked at only once the item is known to be an array with
    // something in it.
    if (!item.is_array() || item.empty() || item.size() > 2 || !item[0].is_string()) {
      doc::fail("", where + " must be a key or a [key, level] pair");
    }
    // A one-element array is accepted and leaves the level unset, which level_or_1 later reads as
    // 1; ["X", 4] sets it to 4.
    KeyLevel pair{item[0].get<std::string>(), std::nullopt};
    if (item.size() == 2) {
      pair.level = doc::as_any_whole(item[1]);
      if (!pair.level) {
        doc::fail("", where + " must have a whole-number level");
      }
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

// No member is required here: an empty object gives a nameless weapon of level "1" that is not
// gear and has no advantages or defects.
WeaponRecordPtr read_weapon(const Json& value, const std::string& path) {
  if (!value.is_object()) {
    doc::fail("", path + " must be an object");
  }
  auto weapon = std::make_shared<WeaponRecord>(doc::text_member(value, "name", path).value_or(""),
                                               doc::text_member(value, "level", path).value_or("1"),
                                               doc::text_member(value, "modifier", path).value_or("0"),
                                               doc::bool_member(value, "gear", path).value_or(false),
                                               doc::text_member(value, "desc", path).value_or(""));
  // array_member gives null for an absent member, and the new weapon's list then stays empty.
  if (const Json* adv = doc::array_member(value, "advantages", path)) {
    weapon->advantages = read_key_levels(*adv, doc::inside(path, "advantages"));
  }
  if (const Json* def = doc::array_member(value, "defects", path)) {
    weapon->defects = read_key_levels(*def, doc::inside(path, "defects"));
  }
  return weapon;
}

LevelledEntries read_levelled_entries(const Json& obj, const char* member, const std::string& where) {
  LevelledEntries entries;
  if (const Json* arr = doc::array_member(obj, member, where)) {
    const auto path = doc::inside(where, member);
    entries.reserve(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i) {
      // The index goes into the path, so a fault in the third attribute is reported under
      // "attributes[2]".
      entries.push_back(read_levelled_entry((*arr)[i], doc::element(path, i)));
    }
  }
  return entries;
}

// Works as read_levelled_entries does: an absent member gives an empty list, and one bad weapon
// fails the whole list.
WeaponRecords read_weapons(const Json& obj, const char* member, const std::string& where) {
  WeaponRecords weapons;
  if (const Json* arr = doc::array_member(obj, member, where)) {
    const auto path = doc::inside(where, member);
    weapons.reserve(arr->size());
    for (std::size_t i = 0; i < arr->size(); ++i) {
      weapons.push_back(read_weapon((*arr)[i], doc::element(path, i)));
    }
  }
  return weapons;
}

}  // namespace rolk
