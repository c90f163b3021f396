#include "model/character_export.h"

#include "model/html_export.h"
#include "model/json_export.h"
#include "model/markdown_export.h"

namespace rolk {

std::optional<ExportFormat> export_format_named(std::string_view name) {
  if (name == "md") {
    return ExportFormat::Markdown;
  }
  if (name == "html") {
    return ExportFormat::Html;
  }
  if (name == "json") {
    return ExportFormat::Json;
  }
  return std::nullopt;
}

const char* export_extension(ExportFormat format) {
  switch (format) {
    case ExportFormat::Markdown:
      return ".md";
    case ExportFormat::Html:
      return ".html";
    case ExportFormat::Json:
      return ".json";
  }
  return "";
}

std::string export_character(const CharacterReport& report, ExportFormat format) {
  switch (format) {
    case ExportFormat::Markdown:
      return markdown_export(report);
    case ExportFormat::Html:
      return html_export(report);
    case ExportFormat::Json:
      return json_export_text(report);
  }
  return {};
}

}  // namespace rolk
