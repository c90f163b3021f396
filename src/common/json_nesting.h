#pragma once
// The nesting bound every JSON reader applies before parsing: the JSON library builds and copies
// nested values recursively, so a file of a hundred thousand "[" would overflow the stack.
#include <cstddef>
#include <optional>
#include <string_view>

namespace rolk {

// Far above anything our documents need (they nest five or six levels).
inline constexpr std::size_t kMaxJsonDepth = 128;

// Where arrays and objects first nest deeper than max_depth.
struct JsonNestingFault {
  std::size_t line = 1;    // 1-based
  std::size_t column = 1;  // 1-based, in bytes
};

// One pass over the text, with strings skipped; malformed text is left for the parser to report.
std::optional<JsonNestingFault> json_nesting_fault(std::string_view text,
                                                   std::size_t max_depth = kMaxJsonDepth);

}  // namespace rolk
