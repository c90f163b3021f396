#pragma once
// One pooled row of the arsenal list: the widgets of a weapon row, made once per list position
// and pointed at whichever weapon holds that position at each rebuild.
#include <QString>
#include <cstddef>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace rolk {

class Entry;
class IntSpinBox;

struct ArsenalSlot {
  QFrame* row = nullptr;
  Entry* name_entry = nullptr;
  QPushButton* up_btn = nullptr;
  QPushButton* dn_btn = nullptr;
  QLabel* cost_label = nullptr;
  QLabel* dmg_label = nullptr;
  QPushButton* del_btn = nullptr;
  QPushButton* copy_btn = nullptr;
  IntSpinBox* lv_sb = nullptr;
  IntSpinBox* mod_sb = nullptr;
  QCheckBox* gear_chk = nullptr;
  Entry* desc_entry = nullptr;
  QPushButton* toggle = nullptr;
  QWidget* panel = nullptr;  // receives the advantages/defects panel
  const char* bg = nullptr;  // CARD on even positions, PANEL on odd ones
  bool panel_open = false;
};

// The frame of list position `index` ("arsRow3"), with the stripe of its position; its widgets
// come later, from fill_arsenal_slot.
ArsenalSlot make_arsenal_row(std::size_t index);

// The widgets of the slot's row, bound to nothing yet and with no commands; objectNames end in
// the index ("arsName3").
void fill_arsenal_slot(ArsenalSlot& slot, std::size_t index);

// Names the row's fields for assistive technology after the weapon they now show, in the
// language in force ("Level of Rail Rifle"); the name entry by the row's position.
void name_slot_fields(const ArsenalSlot& slot, std::size_t index, const QString& weapon_name);

// The last widget of the row that takes the keyboard focus.
QWidget* last_focus_widget(const ArsenalSlot& slot);

}  // namespace rolk
