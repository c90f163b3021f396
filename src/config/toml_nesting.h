#pragma once
// The nesting bound applied to a language file before the TOML library sees it: the library
// builds a dotted key or table header of thousands of parts recursively and overflows the stack.
#include <cstddef>
#include <string_view>

namespace rolk {

// Far above anything a language file needs (it nests three or four levels).
inline constexpr std::size_t kMaxTomlDepth = 128;

// The 1-based line on which table headers, dotted keys, arrays and inline tables together first
// nest deeper than max_depth, or 0. One pass with strings and comments skipped; malformed text
// is left for the parser to report.
std::size_t toml_nesting_fault_line(std::string_view text, std::size_t max_depth = kMaxTomlDepth);

}  // namespace rolk
