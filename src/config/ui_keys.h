#pragma once
// The one list of interface texts the program looks up, each with its English fallback.
// Code that shows a translatable text names its key here; a test compares this list with the
// [ui] tables of the shipped language files, so a key is never missing from a file and a file
// never carries a key nothing uses.
#include <span>
#include <string_view>

namespace rolk {

struct UiKey {
  std::string_view key;
  std::string_view fallback;  // the English text, shown when a configuration lacks the key
};

// Every UI key, grouped by the window or page that shows it; no key appears twice.
extern const std::span<const UiKey> UI_KEYS;

// The entry of `key`, or nullptr for a key the program does not use.
const UiKey* find_ui_key(std::string_view key);

}  // namespace rolk
