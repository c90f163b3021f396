#pragma once
// The arsenal's form for a new weapon: name, level, modifier, gear, description and a staging
// advantages/defects panel, with the "+ Add to Arsenal" button.
#include <QFrame>
#include <functional>

#include "common/observable.h"
#include "model/weapon_record.h"

class QPushButton;

namespace rolk {

class IntSpinBox;

class ArsenalAddForm : public QFrame {
  Q_OBJECT

 public:
  // `on_add` runs when the add button is pressed; it reads the values and then calls reset().
  ArsenalAddForm(QWidget* parent, std::function<void()> on_add);

  const TextVarPtr name = make_text();
  const TextVarPtr level = make_text("1");
  const TextVarPtr modifier = make_text("0");
  const BoolVarPtr gear = make_bool(false);
  const TextVarPtr desc = make_text();
  // The staged advantages and defects of the new weapon (`_nw_staging`).
  KeyLevels staging_advantages;
  KeyLevels staging_defects;

  // Opens or closes the staging panel.
  void toggle_panel();
  bool panel_open() const { return panel_open_; }
  // Empties the form, closes the panel and relabels its toggle.
  void reset();

  IntSpinBox* level_box() const { return level_sb_; }
  QPushButton* toggle_button() const { return toggle_; }
  QPushButton* add_button() const { return add_btn_; }

 private:
  void set_toggle_text();

  IntSpinBox* level_sb_ = nullptr;
  QPushButton* toggle_ = nullptr;
  QWidget* panel_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  bool panel_open_ = false;
};

}  // namespace rolk
