#include "model/markdown_export.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "model/export_layout.h"

namespace rolk {
namespace {

// Characters that start or end markup somewhere in a line ("!" only before "[", which is escaped).
constexpr std::string_view INLINE_MARKUP = "\\`*_[]<>|~#";
// Characters that make a list, a heading underline or a rule at the start of a line.
constexpr std::string_view LINE_START_MARKUP = "-+=";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void append_escaped_line(std::string& out, std::string_view line, bool cell) {
  // Leading blanks would make a code block.
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  // Inside a table cell nothing is a list, a quote or a heading.
  if (!cell && !line.empty() && LINE_START_MARKUP.find(line.front()) != std::string_view::npos) {
    out += '\\';
  }
  // "1. " or "1) " at the start of a paragraph line would make a numbered list.
  const std::size_t digits = std::min(line.find_first_not_of("0123456789"), line.size());
  const bool numbered = !cell && digits > 0 && digits < line.size() &&
                        (line[digits] == '.' || line[digits] == ')') &&
                        (digits + 1 == line.size() || line[digits + 1] == ' ' || line[digits + 1] == '\t');
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\r') {
      continue;
    }
    if (numbered && i == digits) {
      out += '\\';
    }
    // "&" makes markup only as the start of a character reference ("&amp;", "&#38;").
    const bool reference =
        c == '&' && i + 1 < line.size() && (is_ascii_letter(line[i + 1]) || line[i + 1] == '#');
    if (reference || INLINE_MARKUP.find(c) != std::string_view::npos) {
      out += '\\';
    }
    out += c;
  }
}

void table(std::string& out, const ExportTable& t) {
  auto row = [&](const std::vector<std::string>& cells) {
    out += '|';
    for (const std::string& cell : cells) {
      out += ' ';
      out += cell.empty() ? std::string() : markdown_escaped(cell, true);
      out += " |";
    }
    out += '\n';
  };
  row(t.headings);
  out += '|';
  for (const bool numeric : t.numeric) {
    out += numeric ? " ---: |" : " --- |";
  }
  out += '\n';
  for (const auto& cells : t.rows) {
    row(cells);
  }
  out += '\n';
}

}  // namespace

std::string markdown_escaped(std::string_view text, bool cell) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (start > 0) {
      // A typed line break: a hard break in a paragraph (two trailing blanks), a space in a cell.
      out += cell ? " " : "  \n";
    }
    append_escaped_line(out, text.substr(start, end - start), cell);
    start = end + 1;
  }
  return out;
}

std::string markdown_export(const CharacterReport& report) {
  const ExportLayout layout = export_layout(report);
  std::string out = "# " + markdown_escaped(layout.title, true) + "\n\n";
  for (const ExportSection& s : layout.sections) {
    out += (s.sub ? "### " : "## ") + markdown_escaped(s.title, true) + "\n\n";
    for (const ExportFact& f : s.facts) {
      out += "- ";
      if (!f.label.empty() && !f.value.empty()) {
        out += "**" + markdown_escaped(f.label, true) + ":** " + markdown_escaped(f.value, true);
      } else {
        out += markdown_escaped(f.label + f.value, true);
      }
      out += '\n';
    }
    if (!s.facts.empty()) {
      out += '\n';
    }
    for (const ExportTable& t : s.tables) {
      table(out, t);
    }
    if (!s.text.empty()) {
      out += markdown_escaped(s.text, false) + "\n\n";
    }
  }
  // One line feed after the last block.
  while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') {
    out.pop_back();
  }
  return out;
}

}  // namespace rolk
