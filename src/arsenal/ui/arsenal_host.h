#pragma once
// What the weapon library window needs of the main window.

namespace rolk {

class CharacterTab;

class ArsenalHost {
 public:
  virtual ~ArsenalHost() = default;
  // The character tab shown, or null.
  virtual CharacterTab* active_tab() const = 0;
};

}  // namespace rolk
