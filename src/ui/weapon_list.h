#pragma once
// The editor of a sequence of weapons: an add form on top (with a staging panel for the new
// weapon's advantages and defects) and one row per weapon with live cost and damage.
//
// Usage: build it over a sequence that outlives it, then call rebuild() once the records are in
// place and again whenever the sequence changed from outside (load, undo, arsenal copy):
//
//   WeaponListOptions opt;
//   opt.attr_formula_cb = [st] { return st->attr_formula->get(); };
//   opt.notify_cb = [st] { if (st->notify) st->notify(); };   // looked up at call time
//   opt.cost_unit = [] { return ui_text("label_cp", "CP"); };
//   opt.state = st;               // its on_var() is the change report, its history records
//   auto* list = new WeaponList(parent, st->weapons, std::move(opt));
//   list->rebuild();
//
// For a mecha: the mecha's `weapons`, the MP unit, a notify_cb that also refreshes the mecha's
// MP line, the owning character as `state` and the mecha as `keep_alive`.
// Without a `state` the change report is notify_cb and nothing is recorded.
//
// Rows are pooled: a row's widgets are made once per position and pointed at whichever record
// holds that position at each rebuild. Every rebuild closes the rows' advantages/defects panels.
// A long list makes a row's widgets only when the row first comes near the visible part.
#include <QFrame>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/character_state.h"
#include "model/weapon_record.h"
#include "ui/kit/theme.h"
#include "ui/weapon_draft.h"
#include "ui/weapon_row.h"

class QPushButton;

namespace rolk {

class IntSpinBox;

struct WeaponListOptions {
  std::function<std::string()> attr_formula_cb;  // the attribute cost formula in force
  std::function<void()> notify_cb;               // after a row's figures were recomputed
  std::function<QString()> cost_unit;            // the unit after costs; "CP" when not given
  CharacterStatePtr state;                       // when given, its on_var() is the change report
  std::shared_ptr<const void> keep_alive;        // the owner of the sequence (a mecha), kept alive
  // Called after every change report (add, delete, move, value edits): for a caller whose own
  // figures follow the sequence as a whole (a mecha's MP and HP line).
  std::function<void()> on_change;
};

class WeaponList : public QFrame {
  Q_OBJECT

 public:
  WeaponList(QWidget* parent, WeaponRecords& weapons, WeaponListOptions options);
  ~WeaponList() override;

  // Shows one row per record, in sequence order; closes every open panel.
  void rebuild();
  // Recomputes the cost and damage of row `index`, then calls notify_cb.
  void update_row(std::size_t index);
  // Recomputes the cost label of every row (after the attribute formula changed).
  void notify_formula_change();
  // The unit now in force.
  QString cost_unit() const;

  // The add form.
  const TextVarPtr& new_name() const { return draft_.name; }
  const TextVarPtr& new_level() const { return draft_.level; }
  const TextVarPtr& new_modifier() const { return draft_.modifier; }
  const BoolVarPtr& new_gear() const { return draft_.gear; }
  const TextVarPtr& new_desc() const { return draft_.desc; }
  KeyLevels& staging_advantages() { return draft_.staging_advantages; }
  KeyLevels& staging_defects() { return draft_.staging_defects; }
  IntSpinBox* new_level_box() const { return nw_level_sb_; }
  QPushButton* staging_toggle() const { return staging_.toggle; }
  QWidget* staging_panel() const { return staging_.panel; }
  void toggle_staging() { staging_.flip(draft_); }
  // The "+ Add Weapon" button's action; the new row is shown and focused.
  void add();

  // Row actions, as the row's buttons run them.
  void toggle_row(std::size_t index);
  void delete_row(std::size_t index);
  void move_row(std::size_t index, int delta);

  // The pooled rows. Beyond the first few, a row's widgets are made when it first comes into
  // view: until then only its frame (`row`) is set.
  const std::vector<WeaponRow>& pool() const { return rows_->pool(); }
  // Makes the widgets of every row now.
  void fill_all_rows() { rows_->fill_all(); }
  // Shows row `index` wholly, with the focus in its name (a weapon copied in).
  void reveal_row(std::size_t index) { rows_->reveal(index); }
  // Shows the row of the weapon `item`, or of the weapon whose field `var` is, wholly and with
  // the focus in that field (else in its name): where an undo or redo happened. False when the
  // list holds neither.
  bool reveal(const ObservableBase* var, const void* item);
  WeaponRecords& weapons() const { return weapons_; }

 private:
  void build_add_form();
  ConfigPtr costing_config() const;
  std::pair<QString, QString> figures(std::size_t index) const;
  void report_change() const;
  void notify() const;
  std::string formula() const;

  WeaponRecords& weapons_;
  WeaponListOptions opt_;

  WeaponDraft draft_;
  StagingPanel staging_;
  IntSpinBox* nw_level_sb_ = nullptr;
  QPushButton* add_btn_ = nullptr;

  std::unique_ptr<WeaponRows> rows_;
};

}  // namespace rolk
