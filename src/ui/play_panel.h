#pragma once
// The play panel of a character tab, docked under the page shown so the page stays in view (the
// pages want the window's whole width; they scroll down, not sideways): current HP and EP as
// figures with bars and their fields, Rest and Next Round on one line, the conditions and a form
// to add one from the list or typed on the next.
#include <QFrame>
#include <vector>

#include "model/character_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QScrollArea;

namespace rolk {

class PoolControl;

class PlayPanel : public QFrame {
  Q_OBJECT

 public:
  PlayPanel(QWidget* parent, CharacterStatePtr state);
  // Shows the character's play as it is now (after every change of the character).
  void refresh();

  PoolControl* hp() const { return hp_; }
  PoolControl* ep() const { return ep_; }
  QPushButton* rest_button() const { return rest_; }
  QPushButton* next_round_button() const { return next_round_; }
  QComboBox* condition_name() const { return cond_name_; }
  QLineEdit* condition_rounds() const { return cond_rounds_; }
  QLineEdit* condition_note() const { return cond_note_; }
  void add_condition_from_form();

 private:
  struct ConditionRow {
    QFrame* frame = nullptr;
    QLabel* text = nullptr;
    QLabel* rounds = nullptr;
    QPushButton* remove = nullptr;
  };
  QWidget* build_condition_form(QWidget* parent);
  ConditionRow& condition_row(std::size_t index);

  CharacterStatePtr state_;
  PoolControl* hp_ = nullptr;
  PoolControl* ep_ = nullptr;
  QPushButton* rest_ = nullptr;
  QPushButton* next_round_ = nullptr;
  QScrollArea* chips_ = nullptr;
  QHBoxLayout* rows_layout_ = nullptr;
  QLabel* no_conditions_ = nullptr;
  std::vector<ConditionRow> rows_;  // pooled: made once per position, re-pointed on refresh
  QComboBox* cond_name_ = nullptr;
  QLineEdit* cond_rounds_ = nullptr;
  QLineEdit* cond_note_ = nullptr;
};

}  // namespace rolk
