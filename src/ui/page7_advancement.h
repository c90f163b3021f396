#pragma once
// The advancement page: the log of points awarded to the character between sessions. A form
// adds an award (today's date by default) or changes the one selected; each command moves the
// CP and SP budgets with it in one step of the character's history.
#include <QWidget>

#include "model/advancement.h"
#include "model/character_state.h"
#include "ui/character_page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace rolk {

class Page7Advancement : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  Page7Advancement(QWidget* container, CharacterStatePtr state);
  void refresh(bool shown) override {
    if (shown) refresh();
  }
  void about_to_show() override { refresh(); }

  // Shows the log as the state holds it; the form keeps what is typed in it.
  void refresh();

  // The commands behind the buttons. A value the log refuses is reported and changes nothing.
  void add();
  void update_selected();
  void delete_selected();

  QTableWidget* table() const { return table_; }
  QLabel* earned_label() const { return earned_; }
  QLineEdit* date_field() const { return date_; }
  QLineEdit* cp_field() const { return cp_; }
  QLineEdit* sp_field() const { return sp_; }
  QLineEdit* note_field() const { return note_; }

 private:
  AwardValues form() const;
  bool refused(const AwardValues& values);
  // The row selected, or -1.
  int selected() const;
  void on_select();

  CharacterStatePtr state_;
  QLabel* earned_ = nullptr;
  QLineEdit* date_ = nullptr;
  QLineEdit* cp_ = nullptr;
  QLineEdit* sp_ = nullptr;
  QLineEdit* note_ = nullptr;
  QPushButton* update_ = nullptr;
  QPushButton* delete_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace rolk
