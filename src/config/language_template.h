#pragma once
// A new language file for translators: every interface text, display name and description of a
// language file, still in English and marked, so a translator can find what is left to do.
#include <toml++/toml.h>

#include <cstddef>
#include <string>

namespace rolk {

// Put before every text that still holds the English wording.
inline constexpr std::string_view UNTRANSLATED_MARK = "\u27E6TODO\u27E7 ";

// The text of a new language file named `label`, made from the English file `english`: every UI
// key the program uses, every entry with its English `key` and its marked name and description,
// and every rule (costs, formulas, settings) as in the English file.
std::string new_language_text(const toml::table& english, const std::string& label);

// How many interface texts, names and descriptions of a language file still carry the mark.
std::size_t untranslated_texts(const toml::table& doc);

}  // namespace rolk
