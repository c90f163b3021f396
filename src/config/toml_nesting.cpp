#include "config/toml_nesting.h"

#include <algorithm>
#include <vector>

namespace rolk {
namespace {

// Moves `i` onto the last character of the string that starts at text[i] (quoted by " or ', or
// by three of them over several lines), counting the line breaks inside. A one-line string left
// open stops before its line break.
void skip_string(std::string_view text, std::size_t& i, std::size_t& line) {
  const char quote = text[i];
  const auto quotes_at = [&](std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && text[at + n] == quote) ++n;
    return n;
  };
  const std::size_t opening = quotes_at(i);
  if (opening == 2) {  // the empty string
    ++i;
    return;
  }
  const bool multi_line = opening >= 3;
  i += multi_line ? 3 : 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (!multi_line) {
        --i;  // malformed: the parser reports it
        return;
      }
      ++line;
    } else if (c == '\\' && quote == '"') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++line;
      ++i;
    } else if (c == quote) {
      if (!multi_line) return;
      // Up to two quotes may stand right before the closing three.
      const std::size_t run = quotes_at(i);
      i += std::min<std::size_t>(run, 5) - 1;
      if (run >= 3) return;
    }
  }
}

}  // namespace

std::size_t toml_nesting_fault_line(std::string_view text, std::size_t max_depth) {
  enum class Mode { LineStart, Header, Key, Value };
  struct Open {
    bool inline_table;
    std::size_t depth;  // of the array or table itself
  };
  std::vector<Open> open;  // arrays and inline tables of the value being read
  Mode mode = Mode::LineStart;
  std::size_t line = 1;
  std::size_t table_depth = 0;  // of the last [header]
  std::size_t depth = 0;        // of the key part or value being read
  const auto container_depth = [&] { return open.empty() ? table_depth : open.back().depth; };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      if (mode == Mode::LineStart) {
        mode = Mode::Key;
        depth = container_depth() + 1;
      }
      skip_string(text, i, line);
      continue;
    }
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '\n') {
      ++line;
      if (open.empty()) mode = Mode::LineStart;
      continue;
    }
    switch (mode) {
      case Mode::LineStart:
        if (c == '[') {
          mode = Mode::Header;
          depth = 1;
        } else if (c != ' ' && c != '\t' && c != '\r') {
          mode = Mode::Key;
          depth = container_depth() + 1;
        }
        break;
      case Mode::Header:
        if (c == '.') {
          ++depth;
        } else if (c == ']') {
          table_depth = depth;
          mode = Mode::Value;  // nothing but a comment may follow; the parser checks that
        }
        break;
      case Mode::Key:
        if (c == '.') {
          ++depth;
        } else if (c == '=') {
          mode = Mode::Value;
        } else if (c == '}' && !open.empty() && open.back().inline_table) {
          open.pop_back();  // an empty inline table, or a trailing comma
          mode = Mode::Value;
        }
        break;
      case Mode::Value:
        if (c == '[' || c == '{') {
          open.push_back({c == '{', depth});
          if (c == '{') mode = Mode::Key;
          depth = depth + 1;
        } else if (c == ',' && !open.empty()) {
          depth = open.back().depth + 1;
          if (open.back().inline_table) mode = Mode::Key;
        } else if ((c == ']' || c == '}') && !open.empty()) {
          open.pop_back();
        }
        break;
    }
    if (depth > max_depth) return line;
  }
  return 0;
}

}  // namespace rolk
