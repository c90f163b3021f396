#pragma once
// The character as one self-contained HTML page: the portrait inline, a layout that reads on a
// phone as on a desktop, light and dark colours after the reader's choice, and a print style.
// Every typed text is escaped, so no markup from a name or a note reaches the page.
#include <string>
#include <string_view>

#include "model/character_report.h"

namespace rolk {

std::string html_export(const CharacterReport& report);

// The text with &, <, >, " and ' as character references: safe in content and in quoted attributes.
std::string html_escaped(std::string_view text);

// The language tag of a language code for the page's `lang` ("eng" gives "en"); "und" for a
// code that is no ISO 639 code.
std::string language_tag(const std::string& code);

}  // namespace rolk
