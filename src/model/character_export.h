#pragma once
// The character as a file for other programs and people: Markdown for a forum or a chat, one
// self-contained HTML page, or JSON for tabletop importers and scripts. Each is laid out from
// the character report; labels come from the configuration in force.
#include <optional>
#include <string>
#include <string_view>

#include "model/character_report.h"

namespace rolk {

enum class ExportFormat { Markdown, Html, Json };

// The format of a command-line name: "md", "html" or "json"; nothing for any other.
std::optional<ExportFormat> export_format_named(std::string_view name);
// The file extension with its dot: ".md", ".html", ".json".
const char* export_extension(ExportFormat format);

// The whole file, as UTF-8 text. Never throws for a figure a rule cannot compute: the exports
// show "error" there (JSON says the rule's message).
std::string export_character(const CharacterReport& report, ExportFormat format);

}  // namespace rolk
