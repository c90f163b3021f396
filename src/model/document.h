#pragma once
// The JSON form shared by the character, mecha and arsenal documents: the exact text they are
// written in, the checks with which they are read, and the error that names what does not fit.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formula/value.h"

namespace rolk {

using Json = nlohmann::ordered_json;

// A document that cannot be read or written. The message says where ("attributes[2]: base_cost
// must be a whole number") and is shown to the user as it stands.
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document as written to disk: two-space indentation, one member or element a line, every
// character outside ASCII as a lower-case \u escape, no line break after the final brace.
// Throws DocumentError when a text is not valid UTF-8.
std::string document_text(const Json& doc);

// Parses a document read from disk. A leading byte-order mark is refused (files are written
// without one), and so are a NUL byte anywhere, nesting deeper than kMaxJsonDepth and a member
// given twice in one object (the message names it and where). A whole number beyond 64 bits
// reads as a string of its exact decimal text. Throws DocumentError with the description of the
// fault.
Json parse_document(std::string_view text);

// Checked reading of members. `where` names the object being read, "" at the top level,
// "mechas[0].weapons[1]" inside; every message starts with it.
namespace doc {

[[noreturn]] void fail(const std::string& where, const std::string& what);
// The path of a member or element inside `where`: "weapons[1]" -> "weapons[1].advantages".
std::string inside(const std::string& where, const std::string& member);
std::string element(const std::string& path, std::size_t index);  // "attributes" -> "attributes[2]"

// A JSON string as it stands, a number as its decimal text; nothing when absent.
std::optional<std::string> text_member(const Json& obj, const char* member, const std::string& where);
// A JSON integer that fits 64 bits; nothing when absent.
std::optional<std::int64_t> whole_member(const Json& obj, const char* member, const std::string& where);
// A whole number of any size: a JSON integer, or a text of its decimal digits (as one beyond 64
// bits reads and is written).
std::optional<Value> any_whole_member(const Json& obj, const char* member, const std::string& where);
std::optional<bool> bool_member(const Json& obj, const char* member, const std::string& where);
// The array or object member, or null when absent.
const Json* array_member(const Json& obj, const char* member, const std::string& where);
const Json* object_member(const Json& obj, const char* member, const std::string& where);

// The text of a string or number value, or nothing for other JSON types.
std::optional<std::string> as_text(const Json& value);
// The value of a JSON integer that fits 64 bits, or nothing.
std::optional<std::int64_t> as_whole(const Json& value);
// The value of a JSON integer of any size, or of a text of decimal digits, or nothing.
std::optional<Value> as_any_whole(const Json& value);
// A whole number as a document holds it: a JSON integer within 64 bits, its decimal text beyond.
Json whole_json(const Value& whole);

}  // namespace doc
}  // namespace rolk
