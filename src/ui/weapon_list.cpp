/*
 * Edits a sequence of weapons owned elsewhere: an add form fills a draft, and pooled rows show and
 * change the records themselves. The rows know only positions and reach the weapons through the
 * callbacks set up in the constructor. Adding, deleting and moving go through the character's
 * history when there is a state, and otherwise straight to the sequence. Each of them then calls
 * rebuild(), so that the rows point at the right records, before report_change() tells the owner.
 */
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
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// Rows 4 px from the sides, their widgets 3 px apart.
const WeaponRowLook LIST_LOOK{{4, 4, 4, 4}, {}, 3, 0, 0, 0, 12, 36, {}};

}  // namespace

WeaponList::WeaponList(QWidget* parent, WeaponRecords& weapons, WeaponListOptions options)
    : QFrame(parent), weapons_(weapons), opt_(std::move(options)) {
  set_colors(this, PANEL);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Built before the rows, since it puts the form above them and makes add_btn_, which the rows
  // take as their `tab_top`.
  build_add_form();

  const RowsArea rows_area =
      add_rows_area(layout, this, ui_text("label_added_weapons", "Added Weapons"), "weaponRegion");
  WeaponRows::Setup setup;
  setup.prefix = "weap";
  setup.look = LIST_LOOK;
  setup.tab_top = add_btn_;
  // The callbacks look the weapon up by position when they are called. A record kept from an
  // earlier call could have moved or left the sequence.
  setup.fields = [this](std::size_t i) {
    return weapon_fields(weapons_[i], opt_.state ? opt_.state->history : nullptr);
  };
  setup.config = [this] { return costing_config(); };
  // As the summary calls it: an unnamed weapon by its position.
  setup.label = [this](std::size_t i) { return qstr(weapon_label(weapons_[i]->name->get(), i + 1)); };
  setup.figures = [this](std::size_t i) { return figures(i); };
  setup.move = [this](std::size_t i, int step) { move_row(i, step); };
  setup.erase = [this](std::size_t i) { delete_row(i); };
  setup.refigured = [this](std::size_t) { notify(); };
  setup.edited = [this](std::size_t) { report_change(); };
  rows_ = std::make_unique<WeaponRows>(rows_area.region, rows_area.rows, std::move(setup));
}

WeaponList::~WeaponList() = default;

void WeaponList::build_add_form() {
  QGridLayout* grid = nullptr;
  QFrame* form = mk_form_frame(this, "weaponAddForm", grid);

  auto* name = mk_entry(form, draft_.name, 18, courier(10));
  name->setObjectName("newWeaponName");
  QLabel* name_caption = mk_label(form, ui_text("label_name_add", "Name:"), georgia(9), PANEL);
  name_after(name, name_caption);
  grid->addWidget(name_caption, 0, 0);
  grid->addWidget(name, 0, 1, 1, 3, Qt::AlignLeft);

  // The bounds 1 to 20 fit the draft's initial state, in which Gear is not ticked.
  nw_level_sb_ = mk_int_spinbox(form, draft_.level, 4, courier(10), 1, 20);
  nw_level_sb_->setObjectName("newWeaponLevel");
  auto* modifier = mk_int_spinbox(form, draft_.modifier, 4, courier(10), -99, 99);
  modifier->setObjectName("newWeaponModifier");
  QCheckBox* gear = mk_check_box(form, PANEL);
  gear->setObjectName("newWeaponGear");
  bind_var(gear, draft_.gear);
  // Gear may be bought at level 0; the bound follows the tick box, also when the form resets.
  draft_.gear->watch([this] { nw_level_sb_->set_range(draft_.gear->get() ? 0 : 1, 20); }, this);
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

  auto* desc = mk_entry(form, draft_.desc, 30, courier(10));
  desc->setObjectName("newWeaponDesc");
  desc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QLabel* desc_caption = mk_label(form, ui_text("label_desc", "Desc:"), georgia(9), PANEL);
  name_after(desc, desc_caption);
  grid->addWidget(desc_caption, 2, 0);
  grid->addWidget(desc, 2, 1, 1, 5);

  staging_.toggle = mk_toggle_btn(form, PANEL, 8, 2);
  // A function rather than a stored configuration, so that the panel and the toggle's text use the
  // one in force at the time.
  staging_.weapon_config = [this] { return costing_config(); };
  staging_.toggle->setObjectName("stagingToggle");
  set_command(staging_.toggle, [this] { toggle_staging(); });
  grid->addWidget(staging_.toggle, 3, 0, 1, 6);
  staging_.panel = new QWidget(form);
  staging_.panel->setObjectName("stagingPanel");
  staging_.panel->hide();
  grid->addWidget(staging_.panel, 4, 0, 1, 6);

  add_btn_ = mk_btn(form, button_label(ui_text("btn_add_weapon", "+ Add Weapon")), [this] { add(); });
  add_btn_->setObjectName("addWeaponButton");
  grid->addWidget(add_btn_, 5, 0, 1, 6);
  // The last column takes the spare width; the description field spans it and so grows with the
  // window.
  grid->setColumnStretch(5, 1);
  layout()->addWidget(form);
  // Needs both the toggle and weapon_config, so it comes after they are set.
  staging_.relabel(draft_);
}

void WeaponList::add() {
  // Copied before the form is cleared below, which empties the staged sequences.
  KeyLevels advantages = draft_.staging_advantages;
  KeyLevels defects = draft_.staging_defects;
  std::string name = draft_.name->get();
  // An unnamed weapon gets the label of the position it will take: with two weapons in the list,
  // it is labelled as number 3. The label is stored as its name, so it stays when the weapon is
  // moved later.
  name = weapon_label(name, weapons_.size() + 1);
  auto weap = std::make_shared<WeaponRecord>(name, draft_.level->get(), draft_.modifier->get(),
                                             draft_.gear->get(), draft_.desc->get());
  weap->advantages = std::move(advantages);
  weap->defects = std::move(defects);
  if (opt_.state) {
    // Inserting at the current size appends. keep_alive goes along for the sequence's owner, such
    // as a mecha, because the history may outlast this editor.
    opt_.state->history->insert(list_ptr(weapons_, opt_.keep_alive), weapons_.size(), std::move(weap));
  } else {
    weapons_.push_back(std::move(weap));
  }

  draft_.clear();
  // After the draft is cleared, so that the toggle's text counts nothing staged, and the tick
  // boxes of the added weapon go.
  staging_.close(draft_);
  rebuild();
  report_change();
  // The new row can be shown only after rebuild(). The sequence has at least one weapon here, so
  // the subtraction cannot wrap.
  rows_->reveal(weapons_.size() - 1);
}

std::string WeaponList::formula() const {
  return opt_.attr_formula_cb ? opt_.attr_formula_cb() : std::string("Default");
}

QString WeaponList::cost_unit() const { return opt_.cost_unit ? opt_.cost_unit() : QString("CP"); }

ConfigPtr WeaponList::costing_config() const {
  // The owner's configuration; a list without an owner goes by the one in force.
  return opt_.state ? opt_.state->config() : config();
}

// Gives cost and damage as texts, the cost with its unit after it, such as "12 CP". The attribute
// formula enters the cost only.
std::pair<QString, QString> WeaponList::figures(std::size_t index) const {
  const WeaponRecord& w = *weapons_[index];
  // A formula that fails shows "error" in place of the figure; the editing goes on.
  const Config& cfg = *costing_config();
  return {qstr(weapon_cost_figure(cfg, w, formula()).text()) + " " + cost_unit(),
          qstr(weapon_damage_figure(cfg, w).text())};
}

void WeaponList::rebuild() { rows_->rebuild(weapons_.size()); }

bool WeaponList::reveal(const ObservableBase* var, const void* item) {
  for (std::size_t i = 0; i < weapons_.size(); ++i) {
    // Either match is enough: the record itself or one of its five variables. No history is
    // passed, as the fields are only compared. A null `var` matches no weapon.
    if (weapons_[i].get() == item || holds_var(weapon_fields(weapons_[i], nullptr), var)) {
      rows_->reveal(i, var);
      return true;
    }
  }
  return false;
}

void WeaponList::update_row(std::size_t index) {
  if (index >= weapons_.size()) {
    return;
  }
  rows_->show_figures(index);
  notify();
}

// Does not call notify_cb, unlike update_row(). Rows not bound to a weapon are passed over by
// show_figures() and get their figures when they are bound.
void WeaponList::notify_formula_change() {
  for (std::size_t i = 0; i < weapons_.size(); ++i) {
    rows_->show_figures(i);
  }
}

void WeaponList::toggle_row(std::size_t index) { rows_->toggle(index); }

void WeaponList::delete_row(std::size_t index) {
  if (index >= weapons_.size()) {
    return;
  }
  if (opt_.state) {
    opt_.state->history->erase(list_ptr(weapons_, opt_.keep_alive), index);
  } else {
    weapons_.erase(weapons_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // The rows after the deleted one now stand for other weapons: with three weapons, deleting index
  // 1 makes row 1 show the former third.
  rebuild();
  report_change();
}

void WeaponList::move_row(std::size_t index, int delta) {
  // A move without a target leaves the sequence alone and reports no change.
  const auto other = move_target(index, delta, weapons_.size());
  if (!other) {
    return;
  }
  if (opt_.state) {
    opt_.state->history->move(list_ptr(weapons_, opt_.keep_alive), index, *other);
  } else {
    std::swap(weapons_[index], weapons_[*other]);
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
  // With a state its on_var() takes the place of notify_cb here. on_change is called in both cases
  // and comes last, so the caller's own figures are worked out after the main report.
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
