/*
 * Builds the rows of a weapon list and points them at weapons by position. A row's widgets are
 * made once by fill() with placeholder variables; bind() then connects them to the weapon now at
 * that position, and release() lets it go. Edits come back through the watched variables, or
 * through the advantages/defects panel, and meet in edited(), which renews the figures if needed
 * and tells the owner. The owner supplies the weapons, figures and actions as the functions in
 * Setup.
 */
#include "ui/weapon_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/config.h"
#include "ui/adv_def_panel.h"
#include "ui/kit/accessible.h"
#include "ui/kit/binders.h"
#include "ui/kit/entry.h"
#include "ui/kit/int_spinbox.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

QLabel* figure_label(QWidget* parent, Colour bg, Colour fg, int chars) {
  auto* label = new QLabel(parent);
  label->setFont(courier(8));
  set_row_text_colour(label, bg, fg);
  // A fixed width keeps what follows in place when the figure gets longer or shorter.
  label->setFixedWidth(chars_width(label->font(), chars));
  return label;
}

void add_gap(QHBoxLayout* line, int pixels) {
  if (pixels > 0) {
    line->addSpacing(pixels);
  }
}

// One line of the row, spaced as the look says.
QWidget* row_line(QWidget* row, QHBoxLayout*& line, const WeaponRowLook& look) {
  QWidget* widget = mk_row_line(row, line, look.spacing);
  line->setContentsMargins(look.line);
  return widget;
}

}  // namespace

// The sequences are handed over as plain pointers into the record. The weapon itself goes along as
// owner, which keeps those pointers valid while the fields are held.
WeaponFields weapon_fields(const WeaponRecordPtr& weapon, const std::shared_ptr<History>& history) {
  return {weapon->name,     weapon->level, weapon->modifier,
          weapon->gear,     weapon->desc,  &weapon->advantages,
          &weapon->defects, weapon,        key_levels_recorder(history, weapon)};
}

// Compares addresses, not values: two weapons with equal names are still told apart.
bool holds_var(const WeaponFields& weapon, const ObservableBase* var) {
  return var != nullptr &&
         (weapon.name.get() == var || weapon.level.get() == var || weapon.modifier.get() == var ||
          weapon.gear.get() == var || weapon.desc.get() == var);
}

// The rows_ initialiser reads setup_, because `setup` has been moved from by then; setup_ must
// therefore be declared before rows_ in the class. The callbacks capture `this`, so the object
// must stay where it is.
WeaponRows::WeaponRows(ScrollRegion* region, QVBoxLayout* layout, Setup setup)
    : setup_(std::move(setup)),
      rows_(region, layout,
            {setup_.prefix + "Row", setup_.tab_top, setup_.tab_after,
             [this](WeaponRow& row, std::size_t i) { fill(row, i); },
             [this](WeaponRow& row, std::size_t i) { bind(row, i); },
             [](const WeaponRow& row) -> QWidget* { return row.name_entry; }, nullptr, setup_.shown,
             [](WeaponRow& row) { release(row); }}) {}

void WeaponRows::fill(WeaponRow& s, std::size_t index) {
  const WeaponRowLook& look = setup_.look;
  auto* rows = new QVBoxLayout(s.row);
  rows->setContentsMargins(look.row);
  rows->setSpacing(2);

  QHBoxLayout* l0 = nullptr;
  QWidget* r0 = row_line(s.row, l0, look);
  // Kept before `extra` runs, so that it can add its own widgets to this line.
  s.first_line = l0;
  // The variable made here is a placeholder until bind() puts the weapon's own in its place; the
  // other fields below start the same way.
  s.name_entry = mk_entry(r0, make_text(), 18, georgia(9));
  l0->addWidget(s.name_entry);
  add_gap(l0, look.name_gap);
  // The buttons capture the position, not a weapon, so they stay right when another weapon takes
  // this place.
  s.up_btn = mk_btn(
      r0, "▲", [this, index] { setup_.move(index, -1); }, CARD, "white", true);
  s.dn_btn = mk_btn(
      r0, "▼", [this, index] { setup_.move(index, +1); }, CARD, "white", true);
  l0->addWidget(s.up_btn);
  l0->addWidget(s.dn_btn);
  add_gap(l0, look.figures_gap);
  s.cost_label = figure_label(r0, s.bg, ACCENT2, look.cost_chars);
  l0->addWidget(s.cost_label);
  s.dmg_label = figure_label(r0, s.bg, GREEN, 10);
  l0->addWidget(s.dmg_label);
  l0->addStretch(1);
  s.del_btn = mk_btn(
      r0, "✕", [this, index] { setup_.erase(index); }, RED_C, "white", true);
  l0->addWidget(s.del_btn);
  if (setup_.extra) {
    setup_.extra(s, index);  // made now, so Tab reaches it next
  }
  rows->addWidget(r0);

  QHBoxLayout* l1 = nullptr;
  QWidget* r1 = row_line(s.row, l1, look);
  l1->addWidget(mk_row_caption(r1, ui_text("label_level_add", "Level:"), georgia(8)));
  s.lv_sb = mk_int_spinbox(r1, make_text("1"), 4, courier(8), 1, 20);
  l1->addWidget(s.lv_sb);
  add_gap(l1, look.group_gap);
  l1->addWidget(mk_row_caption(r1, ui_text("label_mod_short", "Mod:"), georgia(8)));
  s.mod_sb = mk_int_spinbox(r1, make_text("0"), 4, courier(8), -99, 99);
  l1->addWidget(s.mod_sb);
  add_gap(l1, look.group_gap);
  l1->addWidget(mk_row_caption(r1, ui_text("label_gear_colon", "Gear:"), georgia(8)));
  s.gear_chk = mk_check_box(r1, s.bg);
  l1->addWidget(s.gear_chk);
  l1->addStretch(1);
  rows->addWidget(r1);

  QHBoxLayout* l2 = nullptr;
  QWidget* r2 = row_line(s.row, l2, look);
  l2->addWidget(mk_row_caption(r2, ui_text("label_desc", "Desc:"), georgia(8)));
  s.desc_entry = mk_entry(r2, make_text(), look.desc_chars, courier(8));
  s.desc_entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l2->addWidget(s.desc_entry, 1);
  rows->addWidget(r2);

  s.toggle = mk_toggle_btn(s.row, s.bg, 7, 6);
  set_command(s.toggle, [this, index] { toggle(index); });
  rows->addWidget(s.toggle);
  s.panel = new QWidget(s.row);
  s.panel->hide();
  // The panel has a box of its own so that the look can give it margins apart from the row's.
  auto* panel_box = new QHBoxLayout;
  panel_box->setContentsMargins(look.panel);
  panel_box->addWidget(s.panel);
  rows->addLayout(panel_box);

  // Row k always shows position k, so its widgets keep the names and commands of position k.
  const std::pair<QWidget*, const char*> parts[] = {
      {s.name_entry, "Name"},  {s.up_btn, "Up"},       {s.dn_btn, "Down"},   {s.cost_label, "Cost"},
      {s.dmg_label, "Damage"}, {s.del_btn, "Delete"},  {s.lv_sb, "Level"},   {s.mod_sb, "Mod"},
      {s.gear_chk, "Gear"},    {s.desc_entry, "Desc"}, {s.toggle, "Toggle"}, {s.panel, "Panel"}};
  // With the prefix "weap", the name field of position 2 is called "weapName2".
  for (const auto& [widget, part] : parts) {
    widget->setObjectName(setup_.prefix + part + QString::number(index));
  }
}

void WeaponRows::rebuild(std::size_t count) { rows_.rebuild(count); }

void WeaponRows::bind(WeaponRow& s, std::size_t index) {
  const WeaponFields w = setup_.fields(index);
  // Before the fields change over, because an open panel still edits the sequences of the weapon
  // shown until now.
  close_panel(s);
  bind_var(s.name_entry, w.name);
  s.lv_sb->set_variable(w.level);
  s.mod_sb->set_variable(w.modifier);
  bind_var(s.gear_chk, w.gear);
  bind_var(s.desc_entry, w.desc);
  // Gear may be bought at level 0.
  s.lv_sb->set_range(w.gear->get() ? 0 : 1, 20);
  show_figures(index);
  // After close_panel(), so that the text says the panel is closed.
  set_toggle_text(index);
  name_row(index);
  watch(w, index);
}

void WeaponRows::watch(const WeaponFields& w, std::size_t index) {
  // Level, modifier and Gear enter the figures; name and description do not, so their watches
  // below pass false.
  const auto refigure = [this, index] { edited(index, true); };
  rows_.watch(w.level, refigure);
  rows_.watch(w.modifier, refigure);
  // The weak pointer keeps the watch from holding the variable alive: a callback stored with the
  // variable that owned it would be a cycle.
  rows_.watch(w.gear, [this, index, gear = std::weak_ptr<BoolVar>(w.gear)] {
    if (const auto var = gear.lock()) {
      // The lower bound follows the tick before the figures are worked out again: 0 with Gear, 1
      // without.
      rows_.at(index).lv_sb->set_range(var->get() ? 0 : 1, 20);
    }
    edited(index, true);
  });
  rows_.watch(w.name, [this, index] {
    // The accessible names of the row's other fields contain the weapon's name, so they are
    // renewed as it is typed.
    name_row(index);
    edited(index, false);
  });
  rows_.watch(w.desc, [this, index] { edited(index, false); });
}

// The labels are renewed first, then the owner hears of new figures, then of the edit. A change of
// name or description goes straight to the last step.
void WeaponRows::edited(std::size_t index, bool figures) {
  if (figures) {
    show_figures(index);
    if (setup_.refigured) {
      setup_.refigured(index);
    }
  }
  setup_.edited(index);
}

void WeaponRows::release(WeaponRow& s) {
  // A hidden row lets go of the weapon it showed, which may have left the list.
  close_panel(s);
  unbind_var(s.name_entry);
  s.lv_sb->set_variable(nullptr);
  s.mod_sb->set_variable(nullptr);
  unbind_var(s.gear_chk);
  unbind_var(s.desc_entry);
}

// Leaves the toggle's text as it is; a caller that keeps the row in view must set it afterwards,
// as bind() does.
void WeaponRows::close_panel(WeaponRow& s) {
  if (!s.panel_open) {
    return;
  }
  s.panel->hide();
  clear_adv_def_panel(s.panel);
  s.panel_open = false;
}

void WeaponRows::show_figures(std::size_t index) {
  // A row not bound to a weapon is skipped; bind() shows its figures later.
  if (!rows_.bound(index)) {
    return;
  }
  const auto [cost, damage] = setup_.figures(index);
  WeaponRow& s = rows_.at(index);
  s.cost_label->setText(cost);
  s.dmg_label->setText(ui_text("label_dmg_short", "Dmg:") + " " + damage);
}

void WeaponRows::set_toggle_text(std::size_t index) {
  if (!rows_.bound(index)) {
    return;
  }
  const WeaponFields w = setup_.fields(index);
  WeaponRow& s = rows_.at(index);
  // The text depends on panel_open, so this must be called after the flag has changed, not before.
  s.toggle->setText(
      button_label(adv_def_toggle_label(*setup_.config(), *w.advantages, *w.defects, s.panel_open)));
}

void WeaponRows::name_row(std::size_t index) {
  if (!rows_.bound(index)) {
    return;
  }
  // The row's fields are named after the weapon it shows now.
  const WeaponRow& s = rows_.at(index);
  const QString entry = setup_.label(index);
  QString name_field = ui_text("a11y_weapon_name", "Name of weapon {number}");
  // The name field goes by number, counted from one: index 0 gives "Name of weapon 1". Its own
  // content is already the weapon's name.
  set_accessible_name(s.name_entry, name_field.replace("{number}", QString::number(index + 1)));
  set_accessible_name(s.lv_sb, entry_field_name("a11y_level_of", "Level of {name}", entry));
  set_accessible_name(s.mod_sb, entry_field_name("a11y_modifier_of", "Modifier of {name}", entry));
  set_accessible_name(s.gear_chk, entry_field_name("a11y_gear_of", "Gear: {name}", entry));
  set_accessible_name(s.desc_entry, entry_field_name("a11y_desc_of", "Description of {name}", entry));
  name_symbol_button(s.up_btn, "a11y_move_up", "Move up", entry);
  name_symbol_button(s.dn_btn, "a11y_move_down", "Move down", entry);
  name_symbol_button(s.del_btn, "a11y_delete", "Delete", entry);
  // Every row has the same buttons: the description tells them apart.
  for (QPushButton* button : {s.toggle, s.extra_btn}) {
    // extra_btn may be null, as `extra` is optional. An unchanged description is not set again.
    if (button != nullptr && button->accessibleDescription() != entry) {
      button->setAccessibleDescription(entry);
    }
  }
}

void WeaponRows::toggle(std::size_t index) {
  if (index >= rows_.count()) {
    return;
  }
  // In a long list the row may not have its widgets yet, and the code below uses them.
  rows_.fill(index);
  WeaponRow& s = rows_.at(index);
  if (s.panel_open) {
    // Closing by the toggle only hides the panel; opening it again builds it anew from the
    // weapon's present sequences.
    s.panel->hide();
    s.panel_open = false;
  } else {
    const WeaponFields w = setup_.fields(index);
    // The panel edits the sequences in place: what they held before each tick is kept here for
    // the history. Every rebuild closes the panels, so the position stays the weapon's while it
    // is open.
    auto before = std::make_shared<std::pair<KeyLevels, KeyLevels>>(*w.advantages, *w.defects);
    build_adv_def_panel(
        s.panel, *setup_.config(), *w.advantages, *w.defects, s.bg,
        [this, index, before, w] {
          // `before` is passed on first and only then brought up to date. Starting from nothing,
          // the first tick records two empty sequences and the second records those holding the
          // first tick, so each can be undone by itself. It is shared because the callback must
          // change it between calls.
          if (w.record) {
            w.record(before->first, before->second);
          }
          *before = {*w.advantages, *w.defects};
          set_toggle_text(index);
          edited(index, true);
        },
        w.owner);
    // Newly made widgets come last in the Tab order; this moves the tick boxes to just after the
    // toggle.
    chain_tab_order_after(s.toggle, s.panel);
    s.panel->show();
    s.panel_open = true;
  }
  set_toggle_text(index);
}

}  // namespace rolk
