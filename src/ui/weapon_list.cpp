#include "ui/weapon_list.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "config/config.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "ui/adv_def_panel.h"
#include "ui/kit/accessible.h"
#include "ui/kit/lazy_rows.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/widgets.h"

namespace rolk {

WeaponList::WeaponList(QWidget* parent, WeaponRecords& weapons, WeaponListOptions options)
    : QFrame(parent), weapons_(weapons), opt_(std::move(options)) {
  set_colors(this, PANEL);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  build_add_form();

  auto* caption = new QLabel(ui_text("label_added_weapons", "Added Weapons"), this);
  caption->setFont(georgia(9, false, true));
  set_colors(caption, PANEL, TEXT_DIM);
  layout->addWidget(caption);
  const Scrollable region = scrollable(this, PANEL);
  region.outer->setObjectName("weaponRegion");
  rows_layout_ = new QVBoxLayout(region.inner);
  rows_layout_->setContentsMargins(4, 0, 4, 0);
  rows_layout_->setSpacing(1);
  lazy_ = new LazyRows(region.outer, rows_layout_, [this](std::size_t i) { fill_slot(i); });
  layout->addWidget(region.outer, 1);
}

WeaponList::~WeaponList() {
  // The records outlive the list (in their sequence or in the edit history): take its watches away.
  for (const auto& [raw, weak] : watched_) {
    if (const auto var = weak.lock()) {
      var->unwatch_owner(this);
    }
  }
}

void WeaponList::build_add_form() {
  auto* form = new QFrame(this);
  form->setObjectName("weaponAddForm");
  set_colors(form, PANEL);
  auto* grid = new QGridLayout(form);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);

  auto* name = mk_entry(form, nw_name_, 18, courier(10));
  name->setObjectName("newWeaponName");
  QLabel* name_caption = mk_label(form, ui_text("label_name_add", "Name:"), georgia(9), PANEL);
  name_after(name, name_caption);
  grid->addWidget(name_caption, 0, 0);
  grid->addWidget(name, 0, 1, 1, 3, Qt::AlignLeft);

  nw_level_sb_ = mk_int_spinbox(form, nw_level_, 4, courier(10), 1, 20);
  nw_level_sb_->setObjectName("newWeaponLevel");
  auto* modifier = mk_int_spinbox(form, nw_mod_, 4, courier(10), -99, 99);
  modifier->setObjectName("newWeaponModifier");
  QCheckBox* gear = mk_check_box(form, PANEL);
  gear->setObjectName("newWeaponGear");
  bind_var(gear, nw_gear_);
  // Gear may be bought at level 0; the bound follows the tick box, also when the form resets.
  nw_gear_->watch([this] { nw_level_sb_->set_range(nw_gear_->get() ? 0 : 1, 20); }, this);
  QLabel* level_caption = mk_label(form, ui_text("label_level_add", "Level:"), georgia(9), PANEL);
  QLabel* modifier_caption = mk_label(form, ui_text("label_modifier_add", "Modifier:"), georgia(9), PANEL);
  QLabel* gear_caption = mk_label(form, ui_text("label_gear_colon", "Gear:"), georgia(9), PANEL);
  name_after(nw_level_sb_, level_caption);
  name_after(modifier, modifier_caption);
  name_after(gear, gear_caption);
  grid->addWidget(level_caption, 1, 0);
  grid->addWidget(nw_level_sb_, 1, 1, Qt::AlignLeft);
  grid->addWidget(modifier_caption, 1, 2);
  grid->addWidget(modifier, 1, 3, Qt::AlignLeft);
  grid->addWidget(gear_caption, 1, 4);
  grid->addWidget(gear, 1, 5, Qt::AlignLeft);

  auto* desc = mk_entry(form, nw_desc_, 30, courier(10));
  desc->setObjectName("newWeaponDesc");
  desc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QLabel* desc_caption = mk_label(form, ui_text("label_desc", "Desc:"), georgia(9), PANEL);
  name_after(desc, desc_caption);
  grid->addWidget(desc_caption, 2, 0);
  grid->addWidget(desc, 2, 1, 1, 5);

  nw_toggle_ = mk_toggle_btn(form, PANEL, 8, 2);
  nw_toggle_->setObjectName("stagingToggle");
  set_command(nw_toggle_, [this] { toggle_staging(); });
  grid->addWidget(nw_toggle_, 3, 0, 1, 6);
  nw_panel_ = new QWidget(form);
  nw_panel_->setObjectName("stagingPanel");
  nw_panel_->hide();
  grid->addWidget(nw_panel_, 4, 0, 1, 6);

  add_btn_ = mk_btn(form, button_label(ui_text("btn_add_weapon", "+ Add Weapon")), [this] { add(); });
  add_btn_->setObjectName("addWeaponButton");
  grid->addWidget(add_btn_, 5, 0, 1, 6);
  grid->setColumnStretch(5, 1);
  layout()->addWidget(form);
  set_staging_label();
}

void WeaponList::set_staging_label() {
  nw_toggle_->setText(button_label(adv_def_toggle_label(nw_staging_adv_, nw_staging_def_, nw_adf_open_)));
}

void WeaponList::toggle_staging() {
  if (nw_adf_open_) {
    nw_panel_->hide();
    nw_adf_open_ = false;
  } else {
    // The label follows each tick, so the weights shown are always those of the new weapon.
    build_adv_def_panel(nw_panel_, nw_staging_adv_, nw_staging_def_, PANEL, [this] { set_staging_label(); });
    chain_tab_order_after(nw_toggle_, nw_panel_);
    nw_panel_->show();
    nw_adf_open_ = true;
  }
  set_staging_label();
}

void WeaponList::add() {
  KeyLevels advantages = nw_staging_adv_;
  KeyLevels defects = nw_staging_def_;
  std::string name = nw_name_->get();
  name = weapon_label(name, weapons_.size() + 1);
  auto weap = std::make_shared<WeaponRecord>(name, nw_level_->get(), nw_mod_->get(), nw_gear_->get(),
                                             nw_desc_->get());
  weap->advantages = std::move(advantages);
  weap->defects = std::move(defects);
  if (opt_.state) {
    opt_.state->history->insert(list_ptr(weapons_, opt_.keep_alive), weapons_.size(), std::move(weap));
  } else {
    weapons_.push_back(std::move(weap));
  }

  nw_name_->set("");
  nw_level_->set("1");
  nw_mod_->set("0");
  nw_gear_->set(false);
  nw_desc_->set("");
  nw_staging_adv_.clear();
  nw_staging_def_.clear();
  if (nw_adf_open_) {
    nw_panel_->hide();
    clear_adv_def_panel(nw_panel_);
    nw_adf_open_ = false;
  }
  set_staging_label();
  rebuild();
  report_change();
}

void WeaponList::add_slot() {
  const std::size_t index = pool_.size();
  WeaponSlot s;
  s.bg = index % 2 == 0 ? CARD : PANEL;
  s.row = new QFrame;
  s.row->setObjectName(QString("weapRow%1").arg(index));
  add_tab_walk_fence(s.row);
  set_colors(s.row, s.bg);
  pool_.push_back(s);
  lazy_->add(s.row);
}

void WeaponList::fill_slot(std::size_t index) {
  WeaponSlot& s = pool_[index];
  auto* rows = new QVBoxLayout(s.row);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(2);

  QHBoxLayout* l0 = nullptr;
  s.r0 = mk_row_line(s.row, l0, 3);
  s.name_entry = mk_entry(s.r0, make_text(), 18, georgia(9));
  l0->addWidget(s.name_entry);
  s.up_btn = mk_btn(
      s.r0, "▲", [this, index] { move_row(index, -1); }, CARD, "white", true);
  s.dn_btn = mk_btn(
      s.r0, "▼", [this, index] { move_row(index, +1); }, CARD, "white", true);
  l0->addWidget(s.up_btn);
  l0->addWidget(s.dn_btn);
  s.cl = new QLabel(s.r0);
  s.cl->setFont(courier(8));
  set_colors(s.cl, s.bg, ACCENT2);
  s.cl->setFixedWidth(chars_width(s.cl->font(), 12));
  l0->addWidget(s.cl);
  s.dl = new QLabel(s.r0);
  s.dl->setFont(courier(8));
  set_colors(s.dl, s.bg, GREEN);
  s.dl->setFixedWidth(chars_width(s.dl->font(), 10));
  l0->addWidget(s.dl);
  l0->addStretch(1);
  s.del_btn = mk_btn(
      s.r0, "✕", [this, index] { delete_row(index); }, RED_C, "white", true);
  l0->addWidget(s.del_btn);
  rows->addWidget(s.r0);

  QHBoxLayout* l1 = nullptr;
  s.r1 = mk_row_line(s.row, l1, 3);
  l1->addWidget(mk_label(s.r1, ui_text("label_level_add", "Level:"), georgia(8), s.bg));
  s.lv_sb = mk_int_spinbox(s.r1, make_text("1"), 4, courier(8), 1, 20);
  l1->addWidget(s.lv_sb);
  l1->addWidget(mk_label(s.r1, ui_text("label_mod_short", "Mod:"), georgia(8), s.bg));
  s.mod_sb = mk_int_spinbox(s.r1, make_text("0"), 4, courier(8), -99, 99);
  l1->addWidget(s.mod_sb);
  l1->addWidget(mk_label(s.r1, ui_text("label_gear_colon", "Gear:"), georgia(8), s.bg));
  s.gear_chk = mk_check_box(s.r1, s.bg);
  l1->addWidget(s.gear_chk);
  l1->addStretch(1);
  rows->addWidget(s.r1);
  // Only the user's tick runs this (after the binding has written the record).
  connect(s.gear_chk, &QCheckBox::clicked, this, [this, index] {
    if (index >= weapons_.size()) {
      return;
    }
    pool_[index].lv_sb->set_range(weapons_[index]->gear->get() ? 0 : 1, 20);
    update_row(index);
    // Gear changes what the weapon costs: without the mark the change would be lost on quitting
    // without a question.
    report_change();
  });

  QHBoxLayout* l2 = nullptr;
  s.r2 = mk_row_line(s.row, l2, 3);
  l2->addWidget(mk_label(s.r2, ui_text("label_desc", "Desc:"), georgia(8), s.bg));
  s.desc_entry = mk_entry(s.r2, make_text(), 36, courier(8));
  s.desc_entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l2->addWidget(s.desc_entry, 1);
  rows->addWidget(s.r2);

  s.tb = mk_toggle_btn(s.row, s.bg, 7, 6);
  set_command(s.tb, [this, index] { toggle_row(index); });
  rows->addWidget(s.tb);
  s.adf = new QWidget(s.row);
  s.adf->hide();
  rows->addWidget(s.adf);

  s.name_entry->setObjectName(QString("weapName%1").arg(index));
  s.up_btn->setObjectName(QString("weapUp%1").arg(index));
  s.dn_btn->setObjectName(QString("weapDown%1").arg(index));
  s.cl->setObjectName(QString("weapCost%1").arg(index));
  s.dl->setObjectName(QString("weapDamage%1").arg(index));
  s.del_btn->setObjectName(QString("weapDelete%1").arg(index));
  s.lv_sb->setObjectName(QString("weapLevel%1").arg(index));
  s.mod_sb->setObjectName(QString("weapMod%1").arg(index));
  s.gear_chk->setObjectName(QString("weapGear%1").arg(index));
  s.desc_entry->setObjectName(QString("weapDesc%1").arg(index));
  s.tb->setObjectName(QString("weapToggle%1").arg(index));
  s.adf->setObjectName(QString("weapPanel%1").arg(index));
  lazy_->chain_tab_order(index, add_btn_);
  if (!rebuilding_ && index < weapons_.size()) {
    bind_slot(index);  // came into view after the rebuild
  }
}

void WeaponList::close_panel(WeaponSlot& slot) {
  if (!slot.adf_open) {
    return;
  }
  slot.adf->hide();
  clear_adv_def_panel(slot.adf);
  slot.adf_open = false;
}

std::string WeaponList::formula() const {
  return opt_.attr_formula_cb ? opt_.attr_formula_cb() : std::string("Default");
}

QString WeaponList::cost_unit() const { return opt_.cost_unit ? opt_.cost_unit() : QString("CP"); }

void WeaponList::set_row_figures(std::size_t index) {
  const WeaponRecord& w = *weapons_[index];
  // A formula that fails shows "error" in place of the figure; the editing goes on.
  const QString cost = qstr(weapon_cost_figure(w, formula()).text());
  const QString damage = qstr(weapon_damage_figure(w).text());
  if (const auto it = cost_labels_.find(index); it != cost_labels_.end()) {
    it->second->setText(cost + " " + cost_unit());
  }
  if (const auto it = damage_labels_.find(index); it != damage_labels_.end()) {
    it->second->setText(ui_text("label_dmg_short", "Dmg:") + " " + damage);
  }
}

void WeaponList::set_toggle_label(std::size_t index) {
  if (index >= weapons_.size() || !lazy_->filled(index)) {
    return;
  }
  const WeaponRecord& w = *weapons_[index];
  pool_[index].tb->setText(
      button_label(adv_def_toggle_label(w.advantages, w.defects, pool_[index].adf_open)));
}

void WeaponList::name_row(std::size_t index) {
  if (index >= weapons_.size() || !lazy_->filled(index)) {
    return;
  }
  // The row's fields are named after the weapon it shows now, as the summary calls it.
  WeaponSlot& s = pool_[index];
  const std::string& name = weapons_[index]->name->get();
  const QString entry = qstr(weapon_label(name, index + 1));
  QString name_field = ui_text("a11y_weapon_name", "Name of weapon {number}");
  set_accessible_name(s.name_entry, name_field.replace("{number}", QString::number(index + 1)));
  set_accessible_name(s.lv_sb, entry_field_name("a11y_level_of", "Level of {name}", entry));
  set_accessible_name(s.mod_sb, entry_field_name("a11y_modifier_of", "Modifier of {name}", entry));
  set_accessible_name(s.gear_chk, entry_field_name("a11y_gear_of", "Gear: {name}", entry));
  set_accessible_name(s.desc_entry, entry_field_name("a11y_desc_of", "Description of {name}", entry));
  name_symbol_button(s.up_btn, "a11y_move_up", "Move up", entry);
  name_symbol_button(s.dn_btn, "a11y_move_down", "Move down", entry);
  name_symbol_button(s.del_btn, "a11y_delete", "Delete", entry);
  s.tb->setAccessibleDescription(entry);
}

void WeaponList::bind_slot(std::size_t index) {
  WeaponSlot& s = pool_[index];
  const WeaponRecordPtr& w = weapons_[index];
  close_panel(s);
  bind_var(s.name_entry, w->name);
  s.lv_sb->set_variable(w->level);
  s.mod_sb->set_variable(w->modifier);
  bind_var(s.gear_chk, w->gear);
  bind_var(s.desc_entry, w->desc);
  cost_labels_[index] = s.cl;
  damage_labels_[index] = s.dl;
  set_row_figures(index);
  s.lv_sb->set_range(w->gear->get() ? 0 : 1, 20);
  set_toggle_label(index);
  name_row(index);
  lazy_->set_shape(index, 0);  // all rows are alike with their panels closed

  for (const TextVarPtr& var : {w->level, w->modifier, w->name, w->desc}) {
    var->unwatch_owner(this);
    watched_[var.get()] = var;
  }
  auto value_changed = [this, index] {
    update_row(index);
    report_change();
  };
  w->level->watch(value_changed, this);
  w->modifier->watch(value_changed, this);
  w->name->watch(
      [this, index] {
        name_row(index);
        report_change();
      },
      this);
  w->desc->watch([this] { report_change(); }, this);
}

void WeaponList::rebuild() {
  const std::size_t n = weapons_.size();
  cost_labels_.clear();
  damage_labels_.clear();
  std::erase_if(watched_, [](const auto& kv) { return kv.second.expired(); });
  rebuilding_ = true;
  while (pool_.size() < n) {
    add_slot();
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (lazy_->filled(i)) {
      bind_slot(i);
    }
    lazy_->show_row(i, true);
  }
  rebuilding_ = false;
  for (std::size_t i = n; i < pool_.size(); ++i) {
    lazy_->show_row(i, false);
    close_panel(pool_[i]);
  }
  lazy_->fill_in_view_soon();
}

void WeaponList::fill_all_rows() { lazy_->fill_all(); }

void WeaponList::fill_row_of(const ObservableBase* var) {
  for (std::size_t i = 0; i < weapons_.size(); ++i) {
    const WeaponRecord& w = *weapons_[i];
    if (w.name.get() == var || w.level.get() == var || w.modifier.get() == var || w.desc.get() == var ||
        w.gear.get() == var) {
      lazy_->fill(i);
      return;
    }
  }
}

void WeaponList::update_row(std::size_t index) {
  if (index >= weapons_.size()) {
    return;
  }
  set_row_figures(index);
  notify();
}

void WeaponList::notify_formula_change() {
  const std::string f = formula();
  for (std::size_t i = 0; i < weapons_.size(); ++i) {
    const auto it = cost_labels_.find(i);
    if (it == cost_labels_.end()) {
      continue;
    }
    it->second->setText(qstr(weapon_cost_figure(*weapons_[i], f).text()) + " " + cost_unit());
  }
}

void WeaponList::toggle_row(std::size_t index) {
  if (index >= weapons_.size() || index >= pool_.size()) {
    return;
  }
  lazy_->fill(index);
  WeaponSlot& s = pool_[index];
  if (s.adf_open) {
    s.adf->hide();
    s.adf_open = false;
  } else {
    WeaponRecordPtr w = weapons_[index];
    // The panel edits the sequences in place: what they held before each tick is kept here for
    // the history.
    auto before = std::make_shared<std::pair<KeyLevels, KeyLevels>>(w->advantages, w->defects);
    build_adv_def_panel(
        s.adf, w->advantages, w->defects, s.bg,
        [this, index, before, weak = std::weak_ptr<WeaponRecord>(w)] {
          if (const auto rec = weak.lock(); rec && opt_.state) {
            opt_.state->history->record_key_levels(rec, before->first, before->second);
            *before = {rec->advantages, rec->defects};
          }
          set_toggle_label(index);
          update_row(index);
          report_change();
        },
        w);
    chain_tab_order_after(s.tb, s.adf);
    s.adf->show();
    s.adf_open = true;
  }
  set_toggle_label(index);
}

void WeaponList::delete_row(std::size_t index) {
  if (index >= weapons_.size()) {
    return;
  }
  if (opt_.state) {
    opt_.state->history->erase(list_ptr(weapons_, opt_.keep_alive), index);
  } else {
    weapons_.erase(weapons_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  rebuild();
  report_change();
}

void WeaponList::move_row(std::size_t index, int delta) {
  if (index >= weapons_.size()) {
    return;
  }
  if ((delta < 0 && index == 0) || (delta > 0 && index + 1 >= weapons_.size())) {
    return;
  }
  const std::size_t other = delta < 0 ? index - 1 : index + 1;
  if (opt_.state) {
    opt_.state->history->move(list_ptr(weapons_, opt_.keep_alive), index, other);
  } else {
    std::swap(weapons_[index], weapons_[other]);
  }
  rebuild();
  report_change();
}

void WeaponList::notify() const {
  if (opt_.notify_cb) {
    opt_.notify_cb();
  }
}

void WeaponList::report_change() const {
  if (opt_.state) {
    opt_.state->on_var();
  } else {
    notify();
  }
  if (opt_.on_change) {
    opt_.on_change();
  }
}

}  // namespace rolk
