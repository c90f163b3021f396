#pragma once
// The editor of one list of levelled entries (the attributes or defects of a character or of a
// mecha): an add panel on top and, below it, one row per entry with its live cost, level,
// modifier and description, move and delete buttons.
//
// Usage: build it over a sequence that outlives it, then call rebuild() once the entries are in
// place, and again whenever the sequence was changed from outside (load, undo, formula change).
// Every change goes through the character's edit history.
//
//   LevelledListOptions opt;
//   opt.title = ui_text("label_attributes", "Attributes");
//   opt.name_list = config()->ATTRIBUTES;
//   opt.cost_label = ui_text("label_cp", "CP");
//   auto* list = new LevelledList(parent, state, state->attributes, std::move(opt));
//   list->rebuild();
//
// For a mecha: `state` is the owning character (its change report, history and attribute
// formula are used), the sequence is the mecha's, `keep_alive` holds the mecha, `notify_override` refreshes
// the mecha's MP line, and the units are the MP texts.
//
// Rows are pooled: a row's widgets are made once per position and pointed at whichever entry
// holds that position at each rebuild; a list that shrinks hides its surplus rows. A long list
// makes a row's widgets only when the row first comes near the visible part.
#include <QFrame>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "model/character_state.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/pick_list.h"
#include "ui/kit/row_list.h"
#include "ui/kit/theme.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace rolk {

class Entry;
class IntSpinBox;

struct LevelledListOptions {
  QString title;                     // heading; none when empty
  std::vector<CostedRow> name_list;  // the choices, in display order (separators included)
  QString cost_label = "CP";         // unit after every cost
  Colour accent_color = ACCENT2;
  bool linear = false;  // true: refunds (defects), costed by the formula costing_formula() gives
  Colour title_color = ACCENT;
  // Called after a cost change instead of the state's notification.
  std::function<void()> notify_override;
  // Called after every change report (add, delete, move, cost choice, value edits): for a
  // caller whose own figures follow the sequence as a whole (a mecha's MP and HP line).
  std::function<void()> on_change;
  // The owner of the edited sequence, kept alive with the editor (a mecha); the character's
  // own lists need none.
  std::shared_ptr<const void> keep_alive;
};

class LevelledList : public QFrame {
  Q_OBJECT

 public:
  // One pooled row: the widgets of one list position.
  struct RowSlot {
    QFrame* row = nullptr;
    QWidget* line1 = nullptr;
    QWidget* line3 = nullptr;  // the cost choice, made for the first entry shown that offers several costs
    ElidedLabel* name = nullptr;
    QPushButton* up = nullptr;
    QPushButton* down = nullptr;
    IntSpinBox* level = nullptr;
    IntSpinBox* modifier = nullptr;
    QLabel* cost = nullptr;
    QPushButton* del = nullptr;
    QLabel* cost_choice_label = nullptr;
    QComboBox* cost_choice = nullptr;
    Entry* desc = nullptr;
    Colour bg = CARD;
  };

  LevelledList(QWidget* parent, CharacterStatePtr state, LevelledEntries& items, LevelledListOptions options);
  ~LevelledList() override;

  // Shows the current contents of the sequence.
  void rebuild();

  // The add panel's choice: the key chosen, and the display name shown for it.
  const std::string& new_name() const { return new_name_; }
  PickList* name_combo() const { return name_combo_; }
  QComboBox* new_cost_combo() const { return new_cost_combo_; }
  QPushButton* add_button() const { return add_btn_; }
  const TextVarPtr& new_level() const { return new_lv_; }
  const TextVarPtr& new_modifier() const { return new_mod_; }
  const TextVarPtr& new_desc() const { return new_desc_; }
  // The "+ Add" button's action; the new row is shown and focused.
  void add();

  // The pooled rows. Beyond the first few, a row's widgets are made when it first comes into
  // view: until then only its frame (`row`) is set.
  const std::vector<RowSlot>& row_pool() const { return rows_->pool(); }
  // Makes the widgets of every row now.
  void fill_all_rows() { rows_->fill_all(); }
  // Shows the row of the entry `item`, or of the entry whose field `var` is, wholly and with the
  // focus in that field (else in its level): where an undo or redo happened. False when the list
  // holds neither.
  bool reveal(const ObservableBase* var, const void* item);
  LevelledEntries& items() const { return items_; }

 private:
  void build_add_panel();
  void choose_display_name(const QString& shown, bool redirect_separator);
  const std::vector<std::int64_t>* costs_of(const std::string& key) const;
  bool offers_several_costs(const std::string& key) const;
  void fill_slot(RowSlot& slot, std::size_t index);
  void bind_row(RowSlot& slot, std::size_t index);
  void make_cost_choice(RowSlot& slot, std::size_t index);
  void name_row(RowSlot& slot, const QString& entry);
  QString cost_text(const LevelledEntry& entry) const;
  void update_cost(std::size_t index);
  void notify_cost_change() const;
  void report_change() const;
  void delete_row(std::size_t index);
  void move_row(std::size_t index, int delta);
  void choose_row_cost(std::size_t index, const QString& text);
  ListPtr<LevelledEntry> list() const { return list_ptr(items_, opt_.keep_alive); }

  CharacterStatePtr state_;
  LevelledEntries& items_;
  LevelledListOptions opt_;

  std::map<std::string, std::vector<std::int64_t>> cost_map_;
  std::map<std::string, bool> separators_;
  std::map<QString, std::string> disp_to_key_;
  std::string new_name_;
  std::vector<std::int64_t> new_costs_;  // costs of the chosen entry
  PickList* name_combo_ = nullptr;
  QLabel* new_cost_label_ = nullptr;
  QComboBox* new_cost_combo_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  const TextVarPtr new_lv_ = make_text("1");
  const TextVarPtr new_mod_ = make_text("0");
  const TextVarPtr new_desc_ = make_text();
  bool choosing_ = false;

  std::unique_ptr<RowList<RowSlot>> rows_;
};

}  // namespace rolk
