#pragma once
// The character report as JSON for tabletop importers and scripts: every figure the sheet shows,
// under English member names, in the form data/rolk2nd_character_export.schema.json describes.
// A change that could break a reader raises JSON_EXPORT_VERSION (the schema takes no member it
// does not name, so a new member is one).
#include <string>

#include "model/character_report.h"
#include "model/document.h"

namespace rolk {

inline constexpr const char* JSON_EXPORT_FORMAT = "rolk2nd-character-export";
inline constexpr int JSON_EXPORT_VERSION = 2;

// A figure: a whole number (as text of its digits beyond 64 bits), a fraction, null when the
// rule gave no value, or {"error": message} when it failed.
Json figure_json(const Figure& figure);
Json value_json(const Value& value);

Json json_export(const CharacterReport& report);
// Two-space indented UTF-8 text with a final line feed.
std::string json_export_text(const CharacterReport& report);

}  // namespace rolk
