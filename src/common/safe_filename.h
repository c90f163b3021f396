#pragma once
#include <string>
#include <string_view>

namespace rolk {

// A file name proposed from a character or mecha name: the nine characters that file systems
// refuse become underscores, surrounding white space goes, and an empty result is "character".
std::string safe_filename(std::string_view name);

}  // namespace rolk
