#pragma once
// The arsenal file: a UTF-8 JSON document {"arsenal": [weapon, ...]} in the same layout as the
// character documents. Reading is lenient where the format always was (numbers as text, any
// value as the gear flag, bare advantage keys) and refuses everything else as a whole, so a
// load never half-replaces the arsenal.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "arsenal/core/arsenal_weapon.h"
#include "model/document.h"

namespace rolk {

// A document that is valid JSON but not an arsenal. `detail` says which weapon and member do
// not fit ("Weapon 3 (Rail Rifle): level must be a string or a number"); it is empty when the
// weapon list itself is not an array.
class ArsenalFormatError : public std::runtime_error {
 public:
  explicit ArsenalFormatError(const std::string& detail)
      : std::runtime_error(detail.empty() ? "not an arsenal" : detail), detail_(detail) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

// The weapons of a parsed document: the `arsenal` member of an object (none when absent) or the
// document itself when it is an array. New records without bound variables.
// Throws ArsenalFormatError.
ArsenalWeapons arsenal_from_json(const Json& doc);

// The document of the weapons' current values, in order.
Json arsenal_to_json(const ArsenalWeapons& weapons);

// Reads and parses a file. Throws FileError (unreadable, invalid UTF-8), DocumentError (byte-order
// mark, invalid JSON), WrongKindError (a character or another object without the weapon list) or
// ArsenalFormatError.
ArsenalWeapons read_arsenal_file(const std::filesystem::path& path);

// Writes the document atomically: the old file stays whole on any failure. Throws FileError or
// DocumentError.
void write_arsenal_file(const std::filesystem::path& path, const ArsenalWeapons& weapons);

}  // namespace rolk
