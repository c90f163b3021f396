#include "model/document.h"

#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/int_or.h"
#include "common/json_nesting.h"
#include "common/number_display.h"

namespace rolk {
namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ": the user needs only
// the description after it.
std::string plain_message(const std::exception& e) {
  std::string_view msg = e.what();
  if (!msg.empty() && msg.front() == '[') {
    const auto end = msg.find("] ");
    if (end != std::string_view::npos) {
      msg.remove_prefix(end + 2);
    }
  }
  return std::string(msg);
}

// Builds the document as nlohmann's own reader does, with two differences. A whole number beyond
// 64 bits keeps its exact decimal text (as a JSON string) instead of becoming the nearest double:
// every reader of a document takes a number where text is expected as its decimal text and
// refuses both a string and such a number where a 64-bit whole number is required, so the string
// reads as the number would. And a member given twice in one object is refused, where the library
// would silently keep the last: a re-save would then lose the first for good.
class DocumentReader {
 public:
  explicit DocumentReader(Json& result) : result_(result) {}

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(std::int64_t value) { return put(value); }
  bool number_unsigned(std::uint64_t value) { return put(value); }
  bool number_float(double value, const std::string& text) {
    if (text.find_first_of(".eE") == std::string::npos) return put(text);
    return put(value);
  }
  bool string(std::string& value) { return put(std::move(value)); }
  bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }
  bool start_object(std::size_t /*length*/) {
    levels_.push_back({put(Json::object()), {}, {}, nullptr, 0});
    return true;
  }
  bool key(std::string& name) {
    Level& level = levels_.back();
    if (!level.keys.insert(name).second) doc::fail(where(), "\"" + name + "\" is given twice");
    level.at = name;
    // Known to be new, so appended without the lookup that makes large objects quadratic.
    auto* members = level.value->get_ptr<Json::object_t*>();
    members->emplace_back(name, nullptr);
    level.slot = &members->back().second;
    return true;
  }
  bool end_object() {
    levels_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*length*/) {
    levels_.push_back({put(Json::array()), {}, {}, nullptr, 0});
    return true;
  }
  bool end_array() {
    levels_.pop_back();
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& e) {
    throw e;
  }

 private:
  struct Level {
    Json* value;                           // the object or array being filled
    std::unordered_set<std::string> keys;  // an object's members so far
    std::string at;                        // the member being read
    Json* slot;                            // where its value goes
    std::size_t count;                     // an array's elements so far
  };

  // Places a value where the document is at, and returns it.
  Json* put(Json value) {
    if (levels_.empty()) {
      result_ = std::move(value);
      return &result_;
    }
    Level& level = levels_.back();
    if (level.slot != nullptr) {
      *level.slot = std::move(value);
      return std::exchange(level.slot, nullptr);
    }
    ++level.count;
    auto* elements = level.value->get_ptr<Json::array_t*>();
    elements->push_back(std::move(value));
    return &elements->back();
  }
  // The path of the object being read, as the document readers name it: "mechas[0].weapons[1]".
  std::string where() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i)
      path = levels_[i].value->is_array() ? doc::element(path, levels_[i].count - 1)
                                          : doc::inside(path, levels_[i].at);
    return path;
  }

  Json& result_;
  std::vector<Level> levels_;
};

}  // namespace

std::string document_text(const Json& doc) {
  try {
    return doc.dump(2, ' ', true);
  } catch (const nlohmann::json::type_error& e) {
    throw DocumentError("Cannot write the document: " + plain_message(e));
  }
}

Json parse_document(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    throw DocumentError("The file starts with a byte-order mark");
  }
  // The parser takes a NUL byte for the end of the text and would ignore whatever follows it.
  if (const auto at = text.find('\0'); at != std::string_view::npos) {
    throw DocumentError("Not JSON text: a NUL byte at offset " + std::to_string(at));
  }
  if (const auto fault = json_nesting_fault(text)) {
    throw DocumentError("Arrays and objects nest more than " + std::to_string(kMaxJsonDepth) +
                        " levels deep at line " + std::to_string(fault->line) + ", column " +
                        std::to_string(fault->column));
  }
  try {
    Json result;
    DocumentReader reader(result);
    Json::sax_parse(text, &reader);
    return result;
  } catch (const nlohmann::json::exception& e) {
    throw DocumentError(plain_message(e));
  }
}

namespace doc {

void fail(const std::string& where, const std::string& what) {
  throw DocumentError(where.empty() ? what : where + ": " + what);
}

std::string inside(const std::string& where, const std::string& member) {
  return where.empty() ? member : where + "." + member;
}

std::string element(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::optional<std::string> as_text(const Json& value) {
  if (value.is_string()) {
    return value.get<std::string>();
  }
  if (value.is_number_unsigned()) {
    return std::to_string(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    return std::to_string(value.get<std::int64_t>());
  }
  if (value.is_number_float()) {
    return number_text(value.get<double>());
  }
  return std::nullopt;
}

std::optional<std::int64_t> as_whole(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) {
    return value.get<std::int64_t>();
  }
  return std::nullopt;
}

std::optional<std::string> text_member(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return std::nullopt;
  }
  auto text = as_text(*it);
  if (!text) {
    fail(where, std::string(member) + " must be a string or a number");
  }
  return text;
}

std::optional<std::int64_t> whole_member(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return std::nullopt;
  }
  auto value = as_whole(*it);
  if (!value) {
    fail(where, std::string(member) + " must be a whole number");
  }
  return value;
}

std::optional<Value> any_whole_member(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return std::nullopt;
  }
  auto value = as_any_whole(*it);
  if (!value) {
    std::optional<mpz_class> whole;
    if (it->is_string()) whole = parse_big_int_text(it->get_ref<const std::string&>());
    const bool too_large = whole && mpz_sizeinbase(whole->get_mpz_t(), 2) > kMaxIntBits;
    fail(where,
         std::string(member) + " must be a whole number" + (too_large ? " of at most 100,000 bits" : ""));
  }
  return value;
}

std::optional<Value> as_any_whole(const Json& value) {
  if (const auto small = as_whole(value)) {
    return Value(*small);
  }
  // 2^63 to 2^64 - 1 arrive as unsigned integers, beyond that as the decimal text (which a save
  // also writes), so a text of plain digits reads as the number at every size.
  std::string text;
  if (value.is_number_unsigned()) {
    text = std::to_string(value.get<std::uint64_t>());
  } else if (value.is_string()) {
    text = value.get<std::string>();
  } else {
    return std::nullopt;
  }
  const std::string_view digits = std::string_view(text).substr(!text.empty() && text.front() == '-' ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // A number's size is bounded like a formula's results, so no file makes the costs run away.
  auto whole = parse_big_int_text(text);
  if (!whole || mpz_sizeinbase(whole->get_mpz_t(), 2) > kMaxIntBits) {
    return std::nullopt;
  }
  return Value(std::move(*whole));
}

Json whole_json(const Value& whole) {
  if (whole.fits_int64()) {
    return whole.to_int64();
  }
  return whole.text();
}

std::optional<bool> bool_member(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return std::nullopt;
  }
  if (!it->is_boolean()) {
    fail(where, std::string(member) + " must be true or false");
  }
  return it->get<bool>();
}

const Json* array_member(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return nullptr;
  }
  if (!it->is_array()) {
    fail(where, std::string(member) + " must be an array");
  }
  return &*it;
}

const Json* object_member(const Json& obj, const char* member, const std::string& where) {
  const auto it = obj.find(member);
  if (it == obj.end()) {
    return nullptr;
  }
  if (!it->is_object()) {
    fail(where, std::string(member) + " must be an object");
  }
  return &*it;
}

}  // namespace doc
}  // namespace rolk
