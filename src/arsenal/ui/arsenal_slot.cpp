/*
 * Builds the widgets of one arsenal row in two steps and names them for assistive technology.
 * make_arsenal_row gives the bare striped frame, fill_arsenal_slot puts three lines, a toggle and
 * a hidden panel into it, and name_slot_fields has to run again when the row shows another weapon.
 * The slot is a plain struct of pointers: the frame owns the widgets through Qt's parent chain.
 */
#include "arsenal/ui/arsenal_slot.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/placeholders.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The fixed width keeps a figure in its column when its number gets longer or shorter. It is
// measured from the label's font, so the font is set before it.
QLabel* figure_label(QWidget* parent, const char* bg, const char* fg) {
  auto* label = new QLabel(parent);
  label->setFont(courier(8));
  set_colors(label, bg, fg);
  label->setFixedWidth(chars_width(label->font(), 10));
  return label;
}

}  // namespace

ArsenalSlot make_arsenal_row(std::size_t index) {
  ArsenalSlot s;
  // The stripe follows the position and not the weapon: a weapon moved from index 2 to 3 goes from
  // CARD to PANEL.
  s.bg = index % 2 == 0 ? CARD : PANEL;
  // Has no parent yet, so it belongs to the caller until it is placed in another widget's layout.
  s.row = new QFrame;
  s.row->setObjectName("arsRow" + QString::number(index));
  set_colors(s.row, s.bg);
  return s;
}

// Call it once for a slot whose row came from make_arsenal_row: a widget takes only one layout,
// and the pointers are overwritten.
void fill_arsenal_slot(ArsenalSlot& s, std::size_t index) {
  auto* rows = new QVBoxLayout(s.row);
  rows->setContentsMargins(0, 4, 0, 4);
  rows->setSpacing(2);

  // mk_row_line returns the line's widget and hands back its layout through the second argument.
  QHBoxLayout* l0 = nullptr;
  QWidget* r0 = mk_row_line(s.row, l0, 2);
  l0->setContentsMargins(6, 0, 4, 0);
  // A variable of the slot's own, which belongs to no weapon.
  s.name_entry = mk_entry(r0, make_text(), 18, georgia(9));
  l0->addWidget(s.name_entry);
  l0->addSpacing(2);
  s.up_btn = mk_btn(r0, "▲", {}, CARD, "white", true);
  s.up_btn->setAccessibleName(ui_text("a11y_move_up", "Move up"));
  l0->addWidget(s.up_btn);
  s.dn_btn = mk_btn(r0, "▼", {}, CARD, "white", true);
  s.dn_btn->setAccessibleName(ui_text("a11y_move_down", "Move down"));
  l0->addWidget(s.dn_btn);
  l0->addSpacing(4);
  s.cost_label = figure_label(r0, s.bg, ACCENT2);
  l0->addWidget(s.cost_label);
  s.dmg_label = figure_label(r0, s.bg, GREEN);
  l0->addWidget(s.dmg_label);
  // Pushes the delete and copy buttons to the right edge, away from the move buttons.
  l0->addStretch(1);
  s.del_btn = mk_btn(r0, "✕", {}, RED_C, "white", true);
  s.del_btn->setAccessibleName(ui_text("a11y_delete", "Delete"));
  l0->addWidget(s.del_btn);
  s.copy_btn = mk_btn(r0, button_label(ui_text("arsenal_btn_copy", "➤ Copy")), {}, ACCENT3, "white", true);
  s.copy_btn->setAccessibleName(ui_text("a11y_copy_to_char", "Copy to character"));
  l0->addWidget(s.copy_btn);
  rows->addWidget(r0);

  QHBoxLayout* l1 = nullptr;
  QWidget* r1 = mk_row_line(s.row, l1, 2);
  l1->setContentsMargins(6, 0, 4, 0);
  l1->addWidget(mk_label(r1, ui_text("label_level_add", "Level:"), georgia(8), s.bg));
  // The starting text "1" is the lowest level the box accepts here, just as "0" below lies within
  // -99 to 99.
  s.lv_sb = mk_int_spinbox(r1, make_text("1"), 4, courier(8), 1, 20);
  l1->addWidget(s.lv_sb);
  l1->addSpacing(6);
  l1->addWidget(mk_label(r1, ui_text("label_mod_short", "Mod:"), georgia(8), s.bg));
  s.mod_sb = mk_int_spinbox(r1, make_text("0"), 4, courier(8), -99, 99);
  l1->addWidget(s.mod_sb);
  l1->addSpacing(6);
  l1->addWidget(mk_label(r1, ui_text("label_gear_colon", "Gear:"), georgia(8), s.bg));
  s.gear_chk = mk_check_box(r1, s.bg);
  l1->addWidget(s.gear_chk);
  l1->addStretch(1);
  rows->addWidget(r1);

  QHBoxLayout* l2 = nullptr;
  QWidget* r2 = mk_row_line(s.row, l2, 2);
  l2->setContentsMargins(6, 0, 4, 0);
  l2->addWidget(mk_label(r2, ui_text("label_desc", "Desc:"), georgia(8), s.bg));
  s.desc_entry = mk_entry(r2, make_text(), 38, courier(8));
  s.desc_entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l2->addWidget(s.desc_entry, 1);
  rows->addWidget(r2);

  s.toggle = mk_toggle_btn(s.row, s.bg, 7, 6);
  rows->addWidget(s.toggle);
  s.panel = new QWidget(s.row);
  s.panel->hide();
  // A layout of its own gives the panel side margins, which the row's main layout sets to 0.
  auto* panel_box = new QHBoxLayout;
  panel_box->setContentsMargins(6, 2, 6, 0);
  panel_box->addWidget(s.panel);
  rows->addLayout(panel_box);

  const QString n = QString::number(index);
  // The names carry the position, so they stay valid when another weapon takes the row.
  s.name_entry->setObjectName("arsName" + n);
  s.up_btn->setObjectName("arsUp" + n);
  s.dn_btn->setObjectName("arsDown" + n);
  s.cost_label->setObjectName("arsCost" + n);
  s.dmg_label->setObjectName("arsDamage" + n);
  s.del_btn->setObjectName("arsDelete" + n);
  s.copy_btn->setObjectName("arsCopy" + n);
  s.lv_sb->setObjectName("arsLevel" + n);
  s.mod_sb->setObjectName("arsMod" + n);
  s.gear_chk->setObjectName("arsGear" + n);
  s.desc_entry->setObjectName("arsDesc" + n);
  s.toggle->setObjectName("arsToggle" + n);
  s.panel->setObjectName("arsPanel" + n);
}

void name_slot_fields(const ArsenalSlot& slot, std::size_t index, const QString& weapon_name) {
  const std::string name = weapon_name.toStdString();
  auto named = [&name](const char* key, const char* fallback) {
    return qstr(fill_placeholders(t(key, fallback), {{"name", name}}));
  };
  // Named by position because the entry's content is itself the weapon's name; index 0 reads "Name
  // of weapon 1".
  slot.name_entry->setAccessibleName(qstr(fill_placeholders(t("a11y_weapon_name", "Name of weapon {number}"),
                                                            {{"number", std::to_string(index + 1)}})));
  slot.lv_sb->setAccessibleName(named("a11y_level_of", "Level of {name}"));
  slot.mod_sb->setAccessibleName(named("a11y_modifier_of", "Modifier of {name}"));
  slot.gear_chk->setAccessibleName(named("a11y_gear_of", "Gear: {name}"));
  slot.desc_entry->setAccessibleName(named("a11y_desc_of", "Description of {name}"));
  // Every row has the same symbol buttons: the description tells them apart.
  for (QPushButton* button : {slot.up_btn, slot.dn_btn, slot.del_btn, slot.copy_btn}) {
    button->setAccessibleDescription(weapon_name);
  }
}

// The toggle is the last control made in the row; the panel after it is a bare container.
QWidget* last_focus_widget(const ArsenalSlot& slot) { return slot.toggle; }

}  // namespace rolk
