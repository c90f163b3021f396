/*
 * Replaces refused characters byte by byte, which leaves UTF-8 intact because every byte of a
 * multi-byte character is above 0x7F.
 */
#include "common/safe_filename.h"

#include <string_view>

#include "common/unicode.h"

namespace rolk {

std::string safe_filename(std::string_view name) {
  static constexpr std::string_view kRefused = "\\/:*?\"<>|";
  std::string out(name);
  for (char& c : out)
    if (kRefused.find(c) != std::string_view::npos) c = '_';
  out = strip_unicode_space(out);
  return out.empty() ? "character" : out;
}

}  // namespace rolk
