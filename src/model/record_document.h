#pragma once
// The JSON objects of a levelled entry and of a weapon, shared by the character and mecha
// documents (and, for weapons, by the arsenal file).
#include <string>

#include "model/document.h"
#include "model/levelled_entry.h"
#include "model/weapon_record.h"

namespace rolk {

Json to_json(const LevelledEntry& entry);
Json to_json(const WeaponRecord& weapon);
// Every pair as a two-element array [key, level]; an entry without a level is written with 1.
Json to_json(const KeyLevels& pairs);

// Readers build new records without touching any state. `path` names the value being read
// ("attributes[2]"); a value that does not fit throws DocumentError naming it.
LevelledEntryPtr read_levelled_entry(const Json& value, const std::string& path);
WeaponRecordPtr read_weapon(const Json& value, const std::string& path);
// Bare keys (older documents) become (key, 1); an array becomes its key and level.
KeyLevels read_key_levels(const Json& array, const std::string& path);

// The array member `member` of `obj` (empty when absent), read element by element.
LevelledEntries read_levelled_entries(const Json& obj, const char* member, const std::string& where);
WeaponRecords read_weapons(const Json& obj, const char* member, const std::string& where);

Json to_json(const LevelledEntries& entries);
Json to_json(const WeaponRecords& weapons);

}  // namespace rolk
