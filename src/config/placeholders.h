#pragma once
// Filling the placeholders of a translated text ("Removed \"{name}\".").
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rolk {

using Placeholders = std::vector<std::pair<std::string_view, std::string>>;

// Replaces each "{key}" of `values` in one pass, so a value that itself contains "{char}" (a
// weapon named so) is never filled again. Braces around unknown keys stay as written.
std::string fill_placeholders(std::string_view text, const Placeholders& values);

}  // namespace rolk
