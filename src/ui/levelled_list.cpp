/*
 * Edits one sequence of levelled entries in place: an add panel builds new entries, and pooled
 * rows show and change the existing ones. The constructor turns the list of choices into lookup
 * maps, which the add panel, the row binding and the cost choice all read. Adding, deleting and
 * moving go through the character's history, then rebuild the rows, then report the change. Edits
 * to a level, modifier or description arrive through watches on the entry's own variables, set up
 * when a row is bound. Button and watch callbacks carry a position rather than an entry, so the
 * rows must be rebuilt whenever the sequence changes.
 */
#include "ui/levelled_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <utility>

#include "common/int_or.h"
#include "formula/typed_value.h"
#include "model/character_report.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/short_combo.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// "2 CP/Lv", or "2/4 CP/Lv" for an entry that offers a choice of costs.
QString cost_per_level_text(const std::vector<std::int64_t>& costs, const QString& unit) {
  // Costs of 2 and 4 become the figures "2" and "4", joined below as "2/4".
  QStringList figures;
  for (const std::int64_t cost : costs) {
    figures << QString::number(cost);
  }
  // Named placeholders let a translated pattern put the cost and the unit in whichever order its
  // language needs.
  QString text = ui_text("pick_cost_per_level", "{cost} {unit}/Lv");
  return text.replace("{cost}", figures.join('/')).replace("{unit}", unit);
}

}  // namespace

// The sequence is held by reference, so edits act on the owner's own data. No row is shown until
// rebuild() is called.
LevelledList::LevelledList(QWidget* parent, CharacterStatePtr state, LevelledEntries& items,
                           LevelledListOptions options)
    : QFrame(parent), state_(std::move(state)), items_(items), opt_(std::move(options)) {
  set_colors(this, BG);
  // Each choice lands in either separators_ or cost_map_, so costs is dereferenced only for a real
  // entry. Both kinds enter disp_to_key_, because the drop-down lists separators too. The maps
  // must be full before build_add_panel(), which already looks up the first choice.
  for (const CostedRow& row : opt_.name_list) {
    if (row.is_separator()) {
      separators_[row.key] = true;
    } else {
      cost_map_[row.key] = *row.costs;
    }
    // Two entries with the same display name: the later one wins.
    disp_to_key_[qstr(display_name(row.key))] = row.key;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (!opt_.title.isEmpty()) {
    auto* title = new QLabel(opt_.title, this);
    title->setObjectName("listTitle");
    title->setFont(georgia(12, true));
    set_colors(title, BG, opt_.title_color);
    layout->addWidget(title);
  }
  // The panel appends itself to this widget's layout, so the call must come after the title and
  // before the rows area. It also creates add_btn_, which the row setup below takes as tab_top.
  build_add_panel();

  auto* area = new QFrame(this);
  set_colors(area, PANEL);
  auto* area_layout = new QVBoxLayout(area);
  area_layout->setContentsMargins(0, 0, 0, 0);
  area_layout->setSpacing(0);
  const RowsArea rows_area = add_rows_area(area_layout, area, ui_text("label_added", "Added"), "listRegion");
  RowList<RowSlot>::Setup setup;
  setup.frame_name = "row";
  setup.tab_top = add_btn_;
  // Filling makes the widgets of a position, and binding points them at the entry now held there.
  // Keeping the two apart lets a rebuild reuse widgets.
  setup.fill = [this](RowSlot& slot, std::size_t i) { fill_slot(slot, i); };
  setup.bind = [this](RowSlot& slot, std::size_t i) { bind_row(slot, i); };
  setup.first_field = [](const RowSlot& slot) -> QWidget* { return slot.level; };
  // An entry that offers several costs has a third line.
  setup.shape = [this](std::size_t i) { return offers_several_costs(items_[i]->name) ? 1 : 0; };
  rows_ = std::make_unique<RowList<RowSlot>>(rows_area.region, rows_area.rows, std::move(setup));
  layout->addWidget(area, 1);
}

LevelledList::~LevelledList() = default;

// The grid has name and cost on row 0, level and modifier on row 1, the description on row 2 and
// the button on row 3. Column 5 takes the spare width, so the short fields stay at the left.
void LevelledList::build_add_panel() {
  QGridLayout* grid = nullptr;
  QFrame* panel = mk_form_frame(this, "addPanel", grid);

  name_combo_ = new PickList(panel);
  name_combo_->setObjectName("nameCombo");
  name_combo_->setFont(georgia(9));
  name_combo_->setMinimumContentsLength(24);
  name_combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // One choice is added per element of name_list, separators included and in the same order.
  // choose_display_name() relies on this when it uses an index into name_list as an index into the
  // drop-down.
  for (const CostedRow& row : opt_.name_list) {
    const QString shown = qstr(display_name(row.key));
    if (row.is_separator()) {
      name_combo_->add_choice(shown, shown, QString(), false);
    } else {
      // The visible text also carries the mark and the cost, so it cannot serve as a lookup key.
      // The bare display name is passed along separately, and the selection is read back through
      // currentData().
      name_combo_->add_choice(
          shown + qstr(house_mark(row.key)) + " — " + cost_per_level_text(*row.costs, opt_.cost_label), shown,
          qstr(description(row.key)));
    }
  }
  new_cost_label_ = mk_label(panel, ui_text("label_cost_lv", "Cost/Lv:"), georgia(9), PANEL, ACCENT2);
  new_cost_label_->setObjectName("newCostLabel");
  new_cost_combo_ = new QComboBox(panel);
  new_cost_combo_->setObjectName("newCostCombo");
  new_cost_combo_->setMinimumContentsLength(4);
  new_cost_combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

  QLabel* name_caption = mk_label(panel, ui_text("label_name_add", "Name:"), georgia(9), PANEL);
  name_after(name_combo_, name_caption);
  name_after(new_cost_combo_, new_cost_label_);
  grid->addWidget(name_caption, 0, 0);
  grid->addWidget(name_combo_, 0, 1, Qt::AlignLeft);
  grid->addWidget(new_cost_label_, 0, 2);
  grid->addWidget(new_cost_combo_, 0, 3, Qt::AlignLeft);

  // The limits, 1 to 20 for the level and -99 to 99 for the modifier, match those of the row
  // fields in fill_slot(). Change them together, or a value accepted here falls outside what its
  // row allows.
  auto* level = mk_int_spinbox(panel, new_lv_, 4, courier(10), 1, 20);
  level->setObjectName("newLevel");
  auto* modifier = mk_int_spinbox(panel, new_mod_, 4, courier(10), -99, 99);
  modifier->setObjectName("newModifier");
  QLabel* level_caption = mk_label(panel, ui_text("label_level_add", "Level:"), georgia(9), PANEL);
  QLabel* modifier_caption = mk_label(panel, ui_text("label_modifier_add", "Modifier:"), georgia(9), PANEL);
  name_after(level, level_caption);
  name_after(modifier, modifier_caption);
  grid->addWidget(level_caption, 1, 0);
  grid->addWidget(level, 1, 1, Qt::AlignLeft);
  grid->addWidget(modifier_caption, 1, 2);
  grid->addWidget(modifier, 1, 3, Qt::AlignLeft);

  auto* desc = mk_entry(panel, new_desc_, 36, courier(10));
  desc->setObjectName("newDesc");
  desc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QLabel* desc_caption = mk_label(panel, ui_text("label_desc", "Desc:"), georgia(9), PANEL);
  name_after(desc, desc_caption);
  grid->addWidget(desc_caption, 2, 0);
  grid->addWidget(desc, 2, 1, 1, 5);

  add_btn_ = mk_btn(panel, "+ Add", [this] { add(); });
  add_btn_->setObjectName("addButton");
  grid->addWidget(add_btn_, 3, 0, 1, 6);
  grid->setColumnStretch(5, 1);
  layout()->addWidget(panel);

  // The first entry is chosen as it stands: a list that starts with a separator offers nothing
  // to add until the user picks an entry.
  choose_display_name(name_combo_->currentData().toString(), false);
  // Connected only after the drop-down is filled and the first choice taken. Earlier, the index
  // change caused by adding the first item would run the handler and redirect a leading separator.
  connect(name_combo_, &QComboBox::currentIndexChanged, this,
          [this] { choose_display_name(name_combo_->currentData().toString(), true); });
}

// The pointer leads into cost_map_, which only the constructor fills, so it stays valid as long as
// this widget. Null means the key has no costs here: a separator, or an entry that is not among
// the choices.
const std::vector<std::int64_t>* LevelledList::costs_of(const std::string& key) const {
  const auto it = cost_map_.find(key);
  return it == cost_map_.end() ? nullptr : &it->second;
}

// Costs of 2 and 4 give true; a single cost or an unknown key gives false, so callers may
// dereference costs_of() once this holds.
bool LevelledList::offers_several_costs(const std::string& key) const {
  const std::vector<std::int64_t>* costs = costs_of(key);
  return costs != nullptr && costs->size() > 1;
}

// Turns the display name into new_name_ and new_costs_, the pair add() works from, and fits the
// cost drop-down to them. A name missing from the map is used as the key itself.
void LevelledList::choose_display_name(const QString& shown, bool redirect_separator) {
  const auto known = disp_to_key_.find(shown);
  new_name_ = known != disp_to_key_.end() ? known->second : shown.toStdString();
  if (separators_.contains(new_name_)) {
    // Empty costs make add() refuse, even if the separator stays chosen.
    new_costs_.clear();
    if (redirect_separator) {
      // A separator cannot be bought: take the first entry that can.
      for (std::size_t i = 0; i < opt_.name_list.size(); ++i) {
        if (!opt_.name_list[i].is_separator()) {
          // This emits currentIndexChanged, which runs this method again for the entry found. The
          // nested call does all the work, so the outer one must return at once or it would
          // overwrite the result with the separator's empty costs. With a separator, A, a
          // separator and B, picking the third line jumps to A at index 1.
          name_combo_->setCurrentIndex(static_cast<int>(i));
          return;
        }
      }
    }
  } else {
    const std::vector<std::int64_t>* costs = costs_of(new_name_);
    // A key without known costs is taken to cost 1 per level.
    new_costs_ = costs != nullptr ? *costs : std::vector<std::int64_t>{1};
  }
  const bool several = new_costs_.size() > 1;
  // Cleared even when there is no choice to offer, so the previous entry's figures do not linger
  // in the hidden box.
  new_cost_combo_->clear();
  if (several) {
    for (std::int64_t c : new_costs_) {
      new_cost_combo_->addItem(QString::number(c));
    }
    new_cost_combo_->setCurrentIndex(0);
  }
  new_cost_label_->setVisible(several);
  new_cost_combo_->setVisible(several);
}

void LevelledList::add() {
  if (new_name_.empty() || separators_.contains(new_name_) || new_costs_.empty()) {
    return;
  }
  // The first cost is the default and also stands when the drop-down's text does not parse. With
  // costs of 2 and 4 and "4" selected, the entry gets 4.
  std::int64_t base_cost = new_costs_.front();
  if (new_costs_.size() > 1) {
    if (const auto chosen = parse_int_text(new_cost_combo_->currentText().toStdString())) {
      base_cost = *chosen;
    }
  }
  // Inserting at the current size appends. The fields are read here, so they may be reset only
  // afterwards.
  state_->history->insert(list(), items_.size(),
                          std::make_shared<LevelledEntry>(new_name_, base_cost, new_lv_->get(),
                                                          new_desc_->get(), new_mod_->get()));
  // Only the typed values go back to their defaults; the chosen name and cost stay, ready for
  // another entry.
  new_desc_->set("");
  new_lv_->set("1");
  new_mod_->set("0");
  rebuild();
  report_change();
  // The new entry has a row only after rebuild(), so this must come last.
  rows_->reveal(items_.size() - 1);
}

void LevelledList::fill_slot(RowSlot& s, std::size_t index) {
  auto* rows = new QVBoxLayout(s.row);
  rows->setContentsMargins(4, 3, 4, 3);
  rows->setSpacing(2);

  s.line1 = new QWidget(s.row);
  auto* l1 = new QHBoxLayout(s.line1);
  l1->setContentsMargins(0, 0, 0, 0);
  l1->setSpacing(3);
  s.name = new ElidedLabel(s.line1);
  s.name->setFont(georgia(9, true));
  set_row_text_colour(s.name, s.bg, TEXT);
  // Every row's name asks for the same width, so the columns line up; in a narrow list the names
  // give way (elided) before anything else does.
  s.name->set_natural_width(chars_width(s.name->font(), 22));
  s.name->setMinimumWidth(chars_width(s.name->font(), 6));
  l1->addWidget(s.name);
  // The commands capture the position. After a move the same button acts on whichever entry has
  // taken that place.
  s.up = mk_btn(
      s.line1, "▲", [this, index] { move_row(index, -1); }, CARD, "white", true);
  s.down = mk_btn(
      s.line1, "▼", [this, index] { move_row(index, +1); }, CARD, "white", true);
  l1->addWidget(s.up);
  l1->addWidget(s.down);
  l1->addWidget(mk_row_caption(s.line1, ui_text("label_lv_short", "Lv:"), georgia(8)));
  // The variable is a stand-by: bind_row() replaces it with the entry's own. The same goes for the
  // modifier and the description below.
  s.level = mk_int_spinbox(s.line1, make_text("1"), 4, courier(8), 1, 20);
  l1->addWidget(s.level);
  l1->addWidget(mk_row_caption(s.line1, ui_text("label_mod_short", "Mod:"), georgia(8)));
  s.modifier = mk_int_spinbox(s.line1, make_text("0"), 4, courier(8), -99, 99);
  l1->addWidget(s.modifier);
  s.cost = new QLabel(s.line1);
  s.cost->setFont(courier(8));
  set_row_text_colour(s.cost, s.bg, opt_.accent_color);
  s.cost->setFixedWidth(chars_width(s.cost->font(), 14));
  l1->addWidget(s.cost);
  l1->addStretch(1);
  s.del = mk_btn(
      s.line1, "✕", [this, index] { delete_row(index); }, RED_C, "white", true);
  l1->addWidget(s.del);
  rows->addWidget(s.line1);

  auto* line2 = new QWidget(s.row);
  auto* l2 = new QHBoxLayout(line2);
  l2->setContentsMargins(0, 0, 0, 0);
  l2->setSpacing(3);
  l2->addWidget(mk_row_caption(line2, ui_text("label_desc", "Desc:"), georgia(8)));
  s.desc = mk_entry(line2, make_text(), 36, courier(8));
  s.desc->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l2->addWidget(s.desc, 1);
  rows->addWidget(line2);

  // Slot k always shows position k, so its widgets keep the names and commands of position k.
  s.name->setObjectName(QString("rowName%1").arg(index));
  s.up->setObjectName(QString("rowUp%1").arg(index));
  s.down->setObjectName(QString("rowDown%1").arg(index));
  s.level->setObjectName(QString("rowLevel%1").arg(index));
  s.modifier->setObjectName(QString("rowMod%1").arg(index));
  s.cost->setObjectName(QString("rowCost%1").arg(index));
  s.del->setObjectName(QString("rowDelete%1").arg(index));
  s.desc->setObjectName(QString("rowDesc%1").arg(index));
}

// Runs at most once per slot, since bind_row() calls it only while line3 is null. The line is then
// kept, and shown or hidden as entries come and go.
void LevelledList::make_cost_choice(RowSlot& s, std::size_t index) {
  s.line3 = new QWidget(s.row);
  s.line3->setFont(georgia(8));  // the drop-down's (see ShortCombo)
  auto* l3 = new QHBoxLayout(s.line3);
  l3->setContentsMargins(8, 0, 0, 0);
  l3->setSpacing(3);
  // "Cost/Lv:" loses its colon and, with the unit CP, becomes "Cost/Lv CP:".
  QString per_level = ui_text("label_cost_lv", "Cost/Lv");
  if (per_level.endsWith(':')) per_level.chop(1);  // the unit and its own colon follow
  s.cost_choice_label = new QLabel(per_level + " " + opt_.cost_label + ":", s.line3);
  s.cost_choice_label->setFont(georgia(8));
  set_row_text_colour(s.cost_choice_label, CARD, TEXT_DIM);  // as a row's caption
  l3->addWidget(s.cost_choice_label);
  s.cost_choice = new ShortCombo(s.line3, 3);
  s.cost_choice->setObjectName(QString("rowCostChoice%1").arg(index));
  // activated fires only when the user picks an item. With currentIndexChanged, refilling the box
  // in bind_row() would record cost changes nobody made. The combo pointer is copied because the
  // slot reference does not outlive this call.
  connect(s.cost_choice, &QComboBox::activated, this,
          [this, index, combo = s.cost_choice](int i) { choose_row_cost(index, combo->itemText(i)); });
  s.cost_choice_label->setBuddy(s.cost_choice);  // read out as the drop-down's caption
  l3->addWidget(s.cost_choice);
  l3->addStretch(1);
  s.row->layout()->addWidget(s.line3);
  s.line3->hide();
  // This line is made later than the row's other widgets, so without the chaining Tab would not
  // reach it straight after the description.
  chain_tab_order_after(s.desc, s.line3);
}

void LevelledList::rebuild() { rows_->rebuild(items_.size()); }

// Matches by address, not by value, so two entries with equal contents are not confused.
bool LevelledList::reveal(const ObservableBase* var, const void* item) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const LevelledEntry& e = *items_[i];
    if (&e == item || e.level.get() == var || e.modifier.get() == var || e.desc.get() == var) {
      rows_->reveal(i, var);
      return true;
    }
  }
  return false;
}

// Called again whenever the position may hold another entry, so everything that depends on the
// entry has to be set here, including what an earlier entry left behind.
void LevelledList::bind_row(RowSlot& s, std::size_t i) {
  const LevelledEntry& e = *items_[i];
  const std::vector<std::int64_t>* costs = costs_of(e.name);
  const bool several = offers_several_costs(e.name);
  if (several && s.line3 == nullptr) {
    make_cost_choice(s, i);  // most entries offer one cost: the line is made when first needed
  }
  const QString shown = qstr(display_name(e.name));
  s.name->setText(shown);
  set_description(s.name, qstr(description(e.name)));
  // Must follow make_cost_choice(), so that a newly made cost drop-down gets its accessible name
  // too.
  name_row(s, shown);
  s.cost->setText(cost_text(e));
  // The field works on the entry's own variable, so typing changes the entry directly and the
  // watches below see it.
  s.level->set_variable(e.level);
  s.modifier->set_variable(e.modifier);
  bind_var(s.desc, e.desc);

  if (several) {
    // The slot may still hold the choices of the entry it showed before.
    s.cost_choice->clear();
    for (std::int64_t c : *costs) {
      s.cost_choice->addItem(QString::number(c));
    }
    // A cost these rules no longer offer (older rules, another campaign's) is shown as itself,
    // marked, rather than as no choice at all; choosing it keeps the cost.
    int chosen = s.cost_choice->findText(QString::fromStdString(e.base_cost.text()));
    // With offered costs of 2 and 4 and a stored cost of 3, nothing matches: the marked 3 is added
    // as the third item and index 2 is selected.
    if (chosen < 0) {
      s.cost_choice->addItem(QString::fromStdString(e.base_cost.text() + OLDER_RULES_MARK));
      chosen = s.cost_choice->count() - 1;
    }
    s.cost_choice->setCurrentIndex(chosen);
    s.line3->show();
  } else if (s.line3 != nullptr) {
    // The line may remain from an earlier entry at this position that did offer a choice.
    s.line3->hide();
  }

  const auto value_changed = [this, i] {
    update_cost(i);
    report_change();
  };
  rows_->watch(e.level, value_changed);
  rows_->watch(e.modifier, value_changed);
  // A description has no effect on the cost, so the change is only reported.
  rows_->watch(e.desc, [this] { report_change(); });
}

void LevelledList::name_row(RowSlot& s, const QString& entry) {
  // A row's fields are told apart by the entry the row shows now.
  set_accessible_name(s.level, entry_field_name("a11y_level_of", "Level of {name}", entry));
  set_accessible_name(s.modifier, entry_field_name("a11y_modifier_of", "Modifier of {name}", entry));
  set_accessible_name(s.desc, entry_field_name("a11y_desc_of", "Description of {name}", entry));
  if (s.cost_choice != nullptr) {
    set_accessible_name(s.cost_choice,
                        entry_field_name("a11y_cost_lv_of", "Cost per level of {name}", entry));
  }
  name_symbol_button(s.up, "a11y_move_up", "Move up", entry);
  name_symbol_button(s.down, "a11y_move_down", "Move down", entry);
  name_symbol_button(s.del, "a11y_delete", "Delete", entry);
}

// The formula is read on each call, so a rebuild after a formula change shows the new costs.
QString LevelledList::cost_text(const LevelledEntry& entry) const {
  // A formula that fails shows "error" in place of the figure; the editing goes on.
  const std::string formula = costing_formula(state_->attr_formula->get(), opt_.linear);
  return qstr(entry_cost(*state_->config(), entry, formula).text()) + " " + opt_.cost_label;
}

void LevelledList::update_cost(std::size_t index) {
  if (index >= items_.size()) {
    return;
  }
  // A row that has not come into view has no cost label yet. It gets its text when it is bound,
  // but the totals still have to be notified below.
  if (rows_->bound(index)) {
    rows_->at(index).cost->setText(cost_text(*items_[index]));
  }
  notify_cost_change();
}

// Tells the owner of the totals that a cost has moved. The override replaces the character's
// notification rather than adding to it; a mecha uses it to refresh its own MP line.
void LevelledList::notify_cost_change() const {
  if (opt_.notify_override) {
    opt_.notify_override();
  } else if (state_->notify) {
    // Looked up now: a page built while a language switch had silenced it reaches the tab later.
    state_->notify();
  }
}

// Reports that the content changed, whether or not a cost did. Unlike the override above,
// on_change runs in addition to the character's own handler.
void LevelledList::report_change() const {
  state_->on_var();
  if (opt_.on_change) {
    opt_.on_change();
  }
}

void LevelledList::delete_row(std::size_t index) {
  if (index >= items_.size()) {
    return;
  }
  // Later entries move up one position. Deleting the second of three puts the third at index 1,
  // and the rebuild points that row at it.
  state_->history->erase(list(), index);
  rebuild();
  report_change();
}

void LevelledList::move_row(std::size_t index, int delta) {
  // Without a target position nothing is recorded, rebuilt or reported.
  if (const auto other = move_target(index, delta, items_.size())) {
    state_->history->move(list(), index, *other);
    rebuild();
    report_change();
  }
}

void LevelledList::choose_row_cost(std::size_t index, const QString& text) {
  const auto cost = parse_int_text(text.toStdString());
  // Text that is not a number leaves the stored cost alone.
  if (!cost || index >= items_.size()) {
    return;
  }
  // The history receives the entry itself, not its position. The order and number of rows stay the
  // same, so refreshing this one cost is enough and no rebuild is needed.
  state_->history->set_base_cost(items_[index], *cost);
  update_cost(index);
  // The choice changes what the character costs: without the mark it would be lost on quitting
  // without a question.
  report_change();
}

}  // namespace rolk
