#pragma once
// The `default = true|false` line of a language file, which marks the language to start in.
#include <string>

namespace rolk {

// Rewrites the value of every line starting with `default =` (keeping what follows the value,
// such as a comment), or, when there is none, adds a `default = ...` line right after the first
// `label = "..."`. Line ends become "\n".
std::string rewrite_default(std::string text, bool value);

}  // namespace rolk
