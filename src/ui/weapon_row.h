#pragma once
// The weapon row, the same for a character's (or a mecha's) weapon list and for the arsenal:
// name, ▲ ▼, cost and damage, ✕; level, modifier and Gear; description; the Adv/Def toggle and
// the panel it opens. `WeaponRows` keeps the rows of one list (pooled and filled lazily, through
// RowList), points them at the weapons, keeps their figures and names current and reports each
// edit; the owner says where the weapons are, how they are priced and what a change means.
//
//   WeaponRows::Setup setup;
//   setup.prefix = "weap";                                // "weapRow3", "weapName3", …
//   setup.look = LOOK;                                    // the spacing of the owner's rows
//   setup.fields = [this](std::size_t i) { return weapon_fields(weapons_[i], history_); };
//   setup.label = …; setup.figures = …; setup.move = …; setup.erase = …; setup.edited = …;
//   rows_ = std::make_unique<WeaponRows>(region, rows_layout, std::move(setup));
//   rows_->rebuild(weapons_.size());
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "config/config.h"
#include "model/history.h"
#include "model/weapon_record.h"
#include "ui/kit/entry.h"
#include "ui/kit/int_spinbox.h"
#include "ui/kit/row_list.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/theme.h"

namespace rolk {

struct WeaponRow {
  QFrame* row = nullptr;
  Colour bg = CARD;  // CARD on even positions, PANEL on odd ones
  QHBoxLayout* first_line = nullptr;
  Entry* name_entry = nullptr;
  QPushButton* up_btn = nullptr;
  QPushButton* dn_btn = nullptr;
  QLabel* cost_label = nullptr;
  QLabel* dmg_label = nullptr;
  QPushButton* del_btn = nullptr;
  QPushButton* extra_btn = nullptr;  // a button of the owner's at the end of the first line
  IntSpinBox* lv_sb = nullptr;
  IntSpinBox* mod_sb = nullptr;
  QCheckBox* gear_chk = nullptr;
  Entry* desc_entry = nullptr;
  QPushButton* toggle = nullptr;
  QWidget* panel = nullptr;  // receives the advantages/defects panel
  bool panel_open = false;
};

// How the rows of a list are spaced (the weapon list and the arsenal differ a little).
struct WeaponRowLook {
  QMargins row;         // around the row's lines
  QMargins line;        // inside each line
  int spacing = 3;      // between the widgets of a line
  int name_gap = 0;     // more room after the name
  int figures_gap = 0;  // more room before the cost
  int group_gap = 0;    // more room between level, modifier and Gear
  int cost_chars = 12;  // width of the cost
  int desc_chars = 36;  // width of the description
  QMargins panel;       // around the open Adv/Def panel
};

// What a row edits: the weapon's variables and the two sequences its panel edits in place.
struct WeaponFields {
  TextVarPtr name;
  TextVarPtr level;
  TextVarPtr modifier;
  BoolVarPtr gear;
  TextVarPtr desc;
  KeyLevels* advantages = nullptr;
  KeyLevels* defects = nullptr;
  std::shared_ptr<const void> owner;  // the weapon, kept alive while its panel is open
  // Records a change of the sequences in the owner's history, given what they held before.
  std::function<void(KeyLevels, KeyLevels)> record;
};

// The recorder of WeaponFields::record for `weapon` in `history` (none without a history).
template <typename W>
std::function<void(KeyLevels, KeyLevels)> key_levels_recorder(const std::shared_ptr<History>& history,
                                                              const std::shared_ptr<W>& weapon) {
  if (!history) {
    return {};
  }
  return [h = std::weak_ptr<History>(history), w = std::weak_ptr<W>(weapon)](KeyLevels adv, KeyLevels def) {
    const auto history = h.lock();
    const auto weapon = w.lock();
    if (history && weapon) {
      history->record_key_levels(weapon, std::move(adv), std::move(def));
    }
  };
}

// A character's (or a mecha's) weapon, recorded in `history` when one is given.
WeaponFields weapon_fields(const WeaponRecordPtr& weapon, const std::shared_ptr<History>& history);

// True when `var` is one of the weapon's variables.
bool holds_var(const WeaponFields& weapon, const ObservableBase* var);

class WeaponRows {
 public:
  struct Setup {
    QString prefix;  // of the object names
    WeaponRowLook look;
    QWidget* tab_top = nullptr;    // what Tab reaches just before the rows
    QWidget* tab_after = nullptr;  // what Tab reaches after them, if anything in the list
    std::function<WeaponFields(std::size_t)> fields;
    std::function<ConfigPtr()> config;          // the configuration the weapons are costed under
    std::function<QString(std::size_t)> label;  // the weapon as row i's fields are named after it
    // Row i's figures: the cost with its unit, and the damage.
    std::function<std::pair<QString, QString>(std::size_t)> figures;
    std::function<void(std::size_t, int)> move;          // ▲ (−1) and ▼ (+1)
    std::function<void(std::size_t)> erase;              // ✕
    std::function<void(std::size_t)> refigured;          // an edit changed row i's figures (optional)
    std::function<void(std::size_t)> edited;             // after every edit of weapon i, last
    std::function<void(WeaponRow&, std::size_t)> extra;  // the owner's own controls (optional)
    std::function<bool(std::size_t)> shown;              // a filter (optional)
  };

  WeaponRows(ScrollRegion* region, QVBoxLayout* layout, Setup setup);

  // Shows weapons [0, count), every panel closed.
  void rebuild(std::size_t count);
  // Shows or hides each row as `shown` says now.
  void show_rows() { rows_.show_rows(); }
  // Opens row i's Adv/Def panel, or closes it.
  void toggle(std::size_t index);
  // Writes row i's figures, when it has its widgets.
  void show_figures(std::size_t index);
  void reveal(std::size_t index, const ObservableBase* var = nullptr) { rows_.reveal(index, var); }

  const std::vector<WeaponRow>& pool() const { return rows_.pool(); }
  bool bound(std::size_t index) const { return rows_.bound(index); }
  void fill_all() { rows_.fill_all(); }

 private:
  void fill(WeaponRow& row, std::size_t index);
  void bind(WeaponRow& row, std::size_t index);
  void watch(const WeaponFields& weapon, std::size_t index);
  void edited(std::size_t index, bool figures);
  void name_row(std::size_t index);
  void set_toggle_text(std::size_t index);
  static void release(WeaponRow& row);
  static void close_panel(WeaponRow& row);

  Setup setup_;
  RowList<WeaponRow> rows_;
};

}  // namespace rolk
