#pragma once
// Unicode helpers on UTF-8 text, backed by ICU's full (not simple) mappings.
#include <cstddef>
#include <string>
#include <string_view>

namespace rolk {

bool is_valid_utf8(std::string_view text);
// Full upper-case mapping with root-locale rules: "straße" -> "STRASSE".
std::string to_upper(std::string_view text);
// Full case folding, for ordering names without regard to case: "Straße" -> "strasse".
std::string case_fold(std::string_view text);
// Folding for search: full case folding with accents and other combining marks removed, so
// "Éclair", "ECLAIR" and "éclair" all give "eclair".
std::string search_fold(std::string_view text);
// Whether `query` occurs anywhere in `name`, both compared by search_fold; an empty or blank
// query matches every name.
bool matches_search(std::string_view name, std::string_view query);
// Width of a text in characters (code points), for padding.
std::size_t char_count(std::string_view text);
// Pads with spaces on the right to `width` characters (never truncates).
std::string pad_right(std::string_view text, std::size_t width);
// Removes white space (Unicode's definition) from both ends.
std::string strip_unicode_space(std::string_view text);

}  // namespace rolk
