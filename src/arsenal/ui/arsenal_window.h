#pragma once
// The weapon library window: a list of weapons priced by the "Default" formula, edited in place,
// saved to and loaded from arsenal files, and copied into the character of the tab shown.
// One instance lives beside the main window; closing it only hides it.
#include <QWidget>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "arsenal/core/arsenal_weapon.h"
#include "ui/kit/remembered_file.h"
#include "ui/weapon_row.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace rolk {

class ArsenalAddForm;
class ArsenalHost;
class ScrollRegion;

class ArsenalWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ArsenalWindow(ArsenalHost* app);
  ~ArsenalWindow() override;

  // Relabels the window after a language switch and builds its content anew; the weapons and
  // the edits made in their rows stay, text typed into the add form is dropped.
  void refresh_title();

  // The user's commands, as the buttons run them.
  void add_weapon();
  void quick_add();
  void move(std::size_t index, int step);
  void delete_weapon(std::size_t index);
  void copy_to_char(std::size_t index);
  void toggle_row(std::size_t index);
  void save();
  void load();
  // Undoes (redoes) the newest change of the weapons, says so in the status line and shows the
  // row it happened in (Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, the ↶ and ↷ buttons).
  void undo();
  void redo();
  History& history() const { return *history_; }
  QPushButton* undo_button() const { return undo_btn_; }
  QPushButton* redo_button() const { return redo_btn_; }
  // Puts `weapons` in place of the arsenal's (a load, or work recovered after a crash).
  void replace_weapons(ArsenalWeapons weapons);

  // Whether the weapons differ from those last saved or loaded; the window title shows " •"
  // then. Undoing back to the saved state clears it.
  bool unsaved() const { return unsaved_; }
  void mark_changed();
  void mark_clean();
  RememberedFile& file() { return file_; }

  // Points the pooled rows at the weapons after any change of membership or order.
  void rebuild_list();
  // Shows only the rows whose weapon's name or description holds the filter text.
  void apply_filter();
  // Recomputes the cost and damage labels of row `index`.
  void update_row(std::size_t index);
  // Shows `text` in the top bar and clears it after the delay unless another text replaced it.
  void set_status(const QString& text);
  QString status_text() const;
  void set_status_delay_ms(int ms) { status_delay_ms_ = ms; }

  ArsenalWeapons& weapons() { return weapons_; }
  // The pooled rows. Beyond the first few, a row's widgets are made when it first comes into
  // view: until then only its frame (`row`) is set.
  const std::vector<WeaponRow>& pool() const { return rows_->pool(); }
  // Makes the widgets of every row now.
  void fill_all_rows() { rows_->fill_all(); }
  ArsenalAddForm* add_form() const { return add_form_; }

 private:
  void build_top_bar(QVBoxLayout* layout);
  void build_content();
  WeaponFields fields(std::size_t index);
  std::pair<QString, QString> figures(std::size_t index) const;
  void add_row(const ArsenalWeaponPtr& weapon);
  std::optional<std::size_t> index_of(const void* weapon) const;
  QString default_name() const;
  ListPtr<ArsenalWeapon> list() { return list_ptr(weapons_); }
  void replay(bool (History::*step)(), const std::string& label, const char* key, const char* fallback);
  void reveal(const StepPlace& place);
  void refresh_history_buttons();
  void set_unsaved(bool unsaved);
  void show_title();

  ArsenalHost* app_;
  ArsenalWeapons weapons_;
  const std::shared_ptr<History> history_ = History::create();

  QLabel* title_label_ = nullptr;
  QPushButton* save_btn_ = nullptr;
  QPushButton* load_btn_ = nullptr;
  QPushButton* undo_btn_ = nullptr;
  QPushButton* redo_btn_ = nullptr;
  QLabel* status_label_ = nullptr;
  int status_delay_ms_ = 4000;
  bool unsaved_ = false;
  RememberedFile file_;

  QWidget* scroll_inner_ = nullptr;
  QWidget* content_ = nullptr;  // everything inside the scrollable region
  ArsenalAddForm* add_form_ = nullptr;
  ScrollRegion* region_ = nullptr;
  std::unique_ptr<WeaponRows> rows_;  // the rows of the content shown
  QLabel* empty_label_ = nullptr;
  QPushButton* quick_add_btn_ = nullptr;
  QLineEdit* filter_entry_ = nullptr;
  QString filter_text_;  // kept when a language switch builds the content anew
};

}  // namespace rolk
