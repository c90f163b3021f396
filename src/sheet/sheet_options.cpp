/*
 * Converts paper and section choices between text and typed values, and places the A4 design on
 * the chosen paper. SECTION_NAMES drives both parse_sections and sections_text, so the names read
 * and the names written agree. A list that does not parse comes back as the message in the
 * variant.
 */
#include "sheet/sheet_options.h"

#include <array>
#include <utility>

namespace rolk {
namespace {

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// A further section also needs its own false in parse_sections, where a member left out would
// start as true, and its name in the message there.
constexpr std::array<std::pair<const char*, bool SheetSections::*>, 4> SECTION_NAMES = {{
    {"portrait", &SheetSections::portrait},
    {"advancement", &SheetSections::advancement},
    {"mecha", &SheetSections::mecha},
    {"notes", &SheetSections::notes},
}};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Paper> paper_named(std::string_view name) {
  if (same_letters(name, "a4")) {
    return Paper::A4;
  }
  if (same_letters(name, "letter")) {
    return Paper::Letter;
  }
  return std::nullopt;
}

const char* paper_name(Paper paper) { return paper == Paper::Letter ? "letter" : "a4"; }

std::variant<SheetSections, std::string> parse_sections(std::string_view list) {
  SheetSections out{false, false, false, false};
  if (same_letters(trimmed(list), "none")) {
    return out;
  }
  std::size_t start = 0;
  // With `<=` the piece after a last comma is read too, so "notes," fails on an empty name, as an
  // empty list does.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = trimmed(list.substr(start, comma - start));
    bool known = false;
    for (const auto& [section, member] : SECTION_NAMES) {
      if (same_letters(name, section)) {
        out.*member = true;
        known = true;
      }
    }
    if (!known) {
      return "unknown section \"" + std::string(name) +
             "\" (the sections are portrait, advancement, mecha and notes, or none)";
    }
    start = comma + 1;
  }
  return out;
}

std::string sections_text(const SheetSections& sections) {
  std::string out;
  for (const auto& [name, member] : SECTION_NAMES) {
    if (sections.*member) {
      out += (out.empty() ? "" : ",") + std::string(name);
    }
  }
  return out.empty() ? "none" : out;
}

}  // namespace rolk

namespace rolk::sheet {

PaperFrame paper_frame(Paper paper) {
  if (paper == Paper::Letter) {
    constexpr double W = 612;  // 8.5 x 11 inches
    constexpr double H = 792;
    // Letter is wider but shorter than A4: dx is about 8.4 pt and dy about -50 pt, so
    // bottom_edge() lies about 50 pt up in the design.
    return {W, H, (W - PW) / 2, H - PH};
  }
  return {};
}

}  // namespace rolk::sheet
