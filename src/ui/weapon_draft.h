#pragma once
// A new weapon's form, the same for the weapon list and the arsenal: the values typed and ticked
// before the add button is pressed, and the Adv/Def panel that stages its advantages and defects.
#include <functional>

#include "common/observable.h"
#include "config/config.h"
#include "model/weapon_record.h"

class QPushButton;
class QWidget;

namespace rolk {

struct WeaponDraft {
  const TextVarPtr name = make_text();
  const TextVarPtr level = make_text("1");
  const TextVarPtr modifier = make_text("0");
  const BoolVarPtr gear = make_bool(false);
  const TextVarPtr desc = make_text();
  KeyLevels staging_advantages;
  KeyLevels staging_defects;

  // Empties the form: no name, level "1", modifier "0", no Gear, no description, nothing staged.
  void clear();
};

// The form's Adv/Def toggle and the panel it opens over the draft's staged sequences.
struct StagingPanel {
  QPushButton* toggle = nullptr;
  QWidget* panel = nullptr;
  // The configuration the new weapon will be costed under: what the panel offers and weighs.
  std::function<ConfigPtr()> weapon_config;
  bool open = false;

  // Opens the panel (the toggle's text then follows each tick), or closes it.
  void flip(WeaponDraft& draft);
  // Closes the panel and throws its tick boxes away: they show what was staged before.
  void close(const WeaponDraft& draft);
  void relabel(const WeaponDraft& draft);
};

}  // namespace rolk
