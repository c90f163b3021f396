#pragma once
// The character as Markdown for a forum post or a chat: a heading per section, tables for the
// lists, every typed text escaped so that it shows as typed and makes no markup of its own.
#include <string>
#include <string_view>

#include "model/character_report.h"

namespace rolk {

std::string markdown_export(const CharacterReport& report);

// A typed text as Markdown that shows it literally: punctuation that could start markup is
// escaped; inside a table cell (`cell`) line breaks become spaces.
std::string markdown_escaped(std::string_view text, bool cell);

}  // namespace rolk
