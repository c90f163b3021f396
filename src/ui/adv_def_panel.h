#pragma once
// The tick-box panel that edits a weapon's advantages and defects, and the label of the button
// that opens it.
//
// Usage: give the panel an empty (or previously filled) frame, the two sequences to edit and a
// callback; it fills the frame and edits the sequences in place, calling `notify_cb` after each
// change:
//
//   build_adv_def_panel(frame, cfg, rec->advantages, rec->defects, CARD, [this] { on_change(); }, rec);
//
// The sequences must stay alive as long as the panel's widgets do: pass their owner as
// `keep_alive` (a WeaponRecordPtr, an arsenal entry), or rebuild/clear the frame before the
// owner goes. Calling it again on the same frame throws the old panel away first. The old
// panel is destroyed at once, so never rebuild or clear a frame from inside its own notify_cb.
#include <QString>
#include <functional>
#include <memory>

#include "config/config.h"
#include "model/weapon_record.h"
#include "ui/kit/theme.h"

class QWidget;

namespace rolk {

// The highest level an item offers: 3 for "Devastating" and "Ineffective", 20 for the others.
std::int64_t adv_def_max_level(const std::string& key);

// Fills `container` (destroying whatever it held) with the advantages section followed by the
// defects section, the items that `cfg` offers. `bg` is the background of the surrounding row.
void build_adv_def_panel(QWidget* container, const Config& cfg, KeyLevels& advantages, KeyLevels& defects,
                         Colour bg, std::function<void()> notify_cb,
                         std::shared_ptr<const void> keep_alive = {});

// Destroys the panel inside `container`, leaving the frame empty.
void clear_adv_def_panel(QWidget* container);

// The text of the Adv/Def toggle button: "▼ Adv/Def  [+2]" while open; "▶ Adv/Def  Name, Name  [+2, -1]"
// while closed (names only when something is chosen, weights only when not 0), weighed under `cfg`.
QString adv_def_toggle_label(const Config& cfg, const KeyLevels& advantages, const KeyLevels& defects,
                             bool open);

}  // namespace rolk
