/*
 * Scans the text once, tracking bracket depth, whether it is inside a string and where the current
 * line starts, and stops at the first bracket that nests too deep.
 */
#include "common/json_nesting.h"

namespace rolk {

std::optional<JsonNestingFault> json_nesting_fault(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  std::size_t line = 1;
  std::size_t line_start = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > max_depth) return JsonNestingFault{line, i - line_start + 1};
        break;
      case ']':
      case '}':
        // An unmatched closing bracket must not wrap the unsigned depth around to a huge value.
        if (depth > 0) --depth;
        break;
      case '\n':
        ++line;
        line_start = i + 1;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace rolk
