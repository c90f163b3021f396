#pragma once
// The arsenal's form for a new weapon: name, level, modifier, gear, description and a staging
// advantages/defects panel, with the "+ Add to Arsenal" button.
#include <QFrame>
#include <functional>

#include "common/observable.h"
#include "model/weapon_record.h"
#include "ui/weapon_draft.h"

class QPushButton;

namespace rolk {

class IntSpinBox;

// The values (name, level, …, the staged advantages and defects, `_nw_staging`) are those of
// the WeaponDraft it is.
class ArsenalAddForm : public QFrame, public WeaponDraft {
  Q_OBJECT

 public:
  // `on_add` runs when the add button is pressed; it reads the values and then calls reset().
  ArsenalAddForm(QWidget* parent, std::function<void()> on_add);

  // Opens or closes the staging panel.
  void toggle_panel() { staging_.flip(*this); }
  bool panel_open() const { return staging_.open; }
  // Empties the form, closes the panel and relabels its toggle.
  void reset();

  IntSpinBox* level_box() const { return level_sb_; }
  QPushButton* toggle_button() const { return staging_.toggle; }
  QPushButton* add_button() const { return add_btn_; }

 private:
  IntSpinBox* level_sb_ = nullptr;
  StagingPanel staging_;
  QPushButton* add_btn_ = nullptr;
};

}  // namespace rolk
