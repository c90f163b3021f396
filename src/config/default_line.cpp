#include "config/default_line.h"

#include <string_view>

namespace rolk {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the value starts on a line of the form `default`, blanks, `=`, blanks, value; npos when
// the line is not such a line.
std::size_t default_value_start(std::string_view line) {
  constexpr std::string_view word = "default";
  if (!line.starts_with(word)) return std::string_view::npos;
  std::size_t i = word.size();
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i == line.size() || line[i] != '=') return std::string_view::npos;
  ++i;
  while (i < line.size() && is_blank(line[i])) ++i;
  return i;
}

// The end of the first `label`, blanks, `=`, blanks, "text" in `text`, or npos.
std::size_t end_of_label_assignment(std::string_view text) {
  for (std::size_t at = text.find("label"); at != std::string_view::npos; at = text.find("label", at + 1)) {
    std::size_t i = at + 5;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size() || text[i] != '"') continue;
    const std::size_t close = text.find('"', i + 1);
    if (close != std::string_view::npos) return close + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string rewrite_default(std::string text, bool value) {
  const std::string_view word = value ? "true" : "false";
  // Line ends become \n: the hash of a file must not depend on the system that wrote it.
  if (text.find('\r') != std::string::npos) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) text[kept++] = text[i];
    text.resize(kept);
  }

  // Only `default = …` lines change; the text between them is copied in one piece.
  std::string out;
  out.reserve(text.size() + word.size());
  std::size_t copied = 0;
  bool found = false;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + begin, end - begin);
    if (const std::size_t start = default_value_start(line); start != std::string_view::npos) {
      found = true;
      std::size_t stop = start;
      while (stop < line.size() && !is_blank(line[stop])) ++stop;
      if (stop > start) {
        out.append(text, copied, begin + start - copied);
        out += word;
        copied = begin + stop;
      }
    }
    begin = end + 1;
  }
  out.append(text, copied);
  if (found) return out;

  const std::size_t label_end = end_of_label_assignment(out);
  if (label_end == std::string::npos) return out;
  return out.insert(label_end, "\ndefault = " + std::string(word));
}

}  // namespace rolk
