/*
 * Copies the text left to right, testing the keys only at an opening brace.
 */
#include "config/placeholders.h"

namespace rolk {

std::string fill_placeholders(std::string_view text, const Placeholders& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool filled = false;
    if (text[i] == '{') {
      for (const auto& [key, value] : values) {
        // The key has matched by then, so the second substr starts no later than the text's end.
        if (text.substr(i + 1, key.size()) == key && text.substr(i + 1 + key.size(), 1) == "}") {
          out += value;
          i += key.size() + 2;
          filled = true;
          break;
        }
      }
    }
    if (!filled) {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace rolk
