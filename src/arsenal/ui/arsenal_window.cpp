/*
 * Runs the weapon library window: it builds the widgets, carries out the commands behind them and
 * keeps the weapon list they work on. Commands that change the list's membership or order go
 * through the history, then rebuild the rows, then update the unsaved mark, which in turn
 * refreshes the title and the undo buttons and tells the host. The row pool knows weapons by
 * position and asks for them through the callbacks set up in build_content, so the rows must be
 * rebuilt before a position is used again. The content under the top bar is thrown away and built
 * anew on a language switch, while the weapons, the history and the filter text outlive it. Modal
 * questions can let the list change under a command, so a weapon is found again by its address
 * afterwards.
 */
#include "arsenal/ui/arsenal_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "arsenal/core/arsenal_file.h"
#include "arsenal/ui/arsenal_add_form.h"
#include "arsenal/ui/arsenal_host.h"
#include "common/unicode.h"
#include "config/config.h"
#include "config/folders.h"
#include "config/placeholders.h"
#include "ui/adv_def_panel.h"
#include "ui/history_buttons.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/entry.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/scrollable.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The values go in after the text is looked up, so a translation may put its placeholders in any
// order: "Added \"{name}\"." with the name Rail Rifle becomes Added "Rail Rifle".
QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

QLabel* heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setFont(georgia(12, true));
  set_colors(label, BG, ACCENT);
  label->setContentsMargins(4, 4, 4, 4);
  return label;
}

// Used by both save and load, so the two dialogs start in the same folder with the same file
// types. When default_dir gives no folder, the request carries none either.
FileDialogRequest arsenal_dialog(const QString& title, const QString& initial_file) {
  const auto dir = default_dir(ARSENAL_DIR());
  return {title,
          dir ? std::optional<QString>(qstr(*dir)) : std::nullopt,
          initial_file,
          "json",
          {"ROLK Arsenal (*.json)", "All files (*.*)"}};
}

// The rows' lines 6 px in from the left, their widgets 2 px apart and a little more between groups.
const WeaponRowLook ARSENAL_LOOK{{0, 4, 0, 4}, {6, 0, 4, 0}, 2, 2, 4, 6, 10, 38, {6, 2, 6, 0}};

}  // namespace

// With no parent widget, the window is top-level and Qt's parent-child ownership does not delete
// it. The top bar has to exist before refresh_title, which writes into its labels and buttons.
ArsenalWindow::ArsenalWindow(ArsenalHost* app) : QWidget(nullptr, Qt::Window), app_(app) {
  expose_as_window(this);
  setObjectName("arsenalWindow");
  set_colors(this, BG);
  resize(720, 760);
  setMinimumSize(560, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  build_top_bar(layout);

  const Scrollable region = scrollable(this, BG);
  region.outer->setObjectName("arsRegion");
  region_ = region.outer;
  scroll_inner_ = region.inner;
  auto* inner = new QVBoxLayout(scroll_inner_);
  inner->setContentsMargins(0, 0, 0, 0);
  auto* around = new QVBoxLayout;
  around->setContentsMargins(8, 8, 8, 8);
  around->addWidget(region.outer);
  layout->addLayout(around, 1);

  // Besides the titles, this builds the content, so the first build and a rebuild after a language
  // switch take the same path.
  refresh_title();
}

// Members are destroyed in reverse order of declaration and before QWidget deletes the child
// widgets. So rows_ goes while its widgets, the history and the weapons still exist, the same
// order refresh_title keeps by hand; moving its declaration above theirs would break that.
ArsenalWindow::~ArsenalWindow() = default;

// Save and load are made without text, which refresh_title supplies in the language in force; the
// undo and redo symbols need no translation.
void ArsenalWindow::build_top_bar(QVBoxLayout* layout) {
  auto* bar = new QFrame(this);
  bar->setObjectName("arsTopBar");
  set_colors(bar, CARD);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(0);
  title_label_ = new QLabel(bar);
  title_label_->setObjectName("arsTitle");
  title_label_->setFont(georgia(12, true));
  set_colors(title_label_, CARD, ACCENT);
  title_label_->setContentsMargins(12, 0, 12, 0);
  row->addWidget(title_label_);
  save_btn_ = mk_btn(
      bar, QString(), [this] { save(); }, CARD, "white", true);
  save_btn_->setObjectName("arsSave");
  row->addWidget(save_btn_);
  row->addSpacing(6);
  load_btn_ = mk_btn(
      bar, QString(), [this] { load(); }, CARD, "white", true);
  load_btn_->setObjectName("arsLoad");
  row->addWidget(load_btn_);
  undo_btn_ = mk_btn(
      bar, "↶", [this] { undo(); }, CARD, "white", true);
  undo_btn_->setObjectName("arsUndo");
  redo_btn_ = mk_btn(
      bar, "↷", [this] { redo(); }, CARD, "white", true);
  redo_btn_->setObjectName("arsRedo");
  row->addSpacing(6);
  row->addWidget(undo_btn_);
  row->addWidget(redo_btn_);
  status_label_ = new QLabel(bar);
  status_label_->setObjectName("arsStatus");
  status_label_->setFont(georgia(9));
  set_colors(status_label_, CARD, TEXT_DIM);
  status_label_->setContentsMargins(12, 0, 12, 0);
  // The stretch factor gives the status text the width the buttons leave over.
  row->addWidget(status_label_, 1);
  layout->addWidget(bar);
}

void ArsenalWindow::show_title() {
  const QString title = ui_text("arsenal_title", "⚔  The Arsenal") + (unsaved_ ? " •" : "");
  setWindowTitle(title);
  title_label_->setText(title);
}

// Sets the mark without asking whether the weapons happen to equal the saved ones; replay is where
// the history is asked.
void ArsenalWindow::mark_changed() { set_unsaved(true); }

// The saved point is set in the history first, so that a later undo or redo arriving at this state
// can clear the mark again.
void ArsenalWindow::mark_clean() {
  history_->mark_saved();
  set_unsaved(false);
}

// Later changes of the mark come through here, and the title, buttons and host are updated even
// when its value stays the same. The host is told last, so it already sees the new state in
// unsaved(). The window also works with no host at all.
void ArsenalWindow::set_unsaved(bool unsaved) {
  unsaved_ = unsaved;
  show_title();
  refresh_history_buttons();
  if (app_ != nullptr) {
    app_->arsenal_changed();
  }
}

// On the first call rows_ and content_ are still null, and resetting the one and deleting the
// other do nothing.
void ArsenalWindow::refresh_title() {
  show_title();
  save_btn_->setText(button_label(ui_text("arsenal_btn_save", "💾 Save Arsenal")));
  load_btn_->setText(button_label(ui_text("arsenal_btn_load", "📂 Load Arsenal")));
  refresh_history_buttons();

  rows_.reset();    // its watches go before the widgets
  delete content_;  // the form, the heading and every row with its open panel
  content_ = nullptr;
  // Until this returns, add_form_, filter_entry_, empty_label_ and quick_add_btn_ point at widgets
  // just deleted, or at nothing on the first call. rebuild_list needs the new label and the new
  // rows_, so it can only follow.
  build_content();
  rebuild_list();
}

// Lays out the form, the list heading with its filter, the rows, the empty notice and the
// quick-add button from top to bottom. The row pool is made near the end because its setup takes
// the filter entry and the quick-add button as its neighbours in the tab order.
void ArsenalWindow::build_content() {
  content_ = new QWidget(scroll_inner_);
  content_->setObjectName("arsContent");
  set_colors(content_, BG);
  auto* col = new QVBoxLayout(content_);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  QLabel* form_heading = heading(content_, ui_text("arsenal_new_weapon", "New Weapon"));
  form_heading->setObjectName("arsFormHeading");
  col->addSpacing(4);
  col->addWidget(form_heading);
  col->addSpacing(2);
  add_form_ = new ArsenalAddForm(content_, [this] { add_weapon(); });
  col->addWidget(add_form_);
  col->addSpacing(8);

  auto* list_heading = new QHBoxLayout;
  list_heading->setSpacing(0);
  QLabel* list_title = heading(content_, ui_text("arsenal_section_title", "Arsenal"));
  list_title->setObjectName("arsListHeading");
  list_heading->addWidget(list_title);
  auto* hint =
      new QLabel(ui_text("arsenal_copy_hint", "— click  ➤  to copy to the active character"), content_);
  hint->setObjectName("arsHint");
  hint->setFont(georgia(8, false, true));
  set_colors(hint, BG, TEXT_DIM);
  list_heading->addWidget(hint);
  list_heading->addStretch(1);
  // Narrows the rows to the weapons whose name or description holds what is typed.
  QLabel* filter_caption = mk_label(content_, ui_text("label_filter_colon", "Filter:"), georgia(9), BG);
  list_heading->addWidget(filter_caption);
  filter_entry_ = new QLineEdit(content_);
  filter_entry_->setObjectName("arsFilter");
  filter_entry_->setFont(courier(9));
  // The application's own colours for a plain field, rather than those of the window around it.
  set_theme_palette(filter_entry_);
  filter_entry_->setPlaceholderText(ui_text("hint_type_to_filter", "Type part of a name"));
  // Wide enough for its hint in either language: a clipped hint does not say what to type.
  filter_entry_->setMinimumWidth(
      filter_entry_->fontMetrics().horizontalAdvance(filter_entry_->placeholderText()) +
      4 * filter_entry_->fontMetrics().averageCharWidth());
  // Restored before the signal is connected: refresh_title has reset rows_ by now, and
  // apply_filter would reach through a null pointer.
  filter_entry_->setText(filter_text_);
  name_after(filter_entry_, filter_caption);
  // The text is stored before the filter runs because the `shown` callback reads filter_text_, not
  // the entry.
  connect(filter_entry_, &QLineEdit::textChanged, this, [this](const QString& text) {
    filter_text_ = text;
    apply_filter();
  });
  list_heading->addWidget(filter_entry_);
  list_heading->addSpacing(4);
  col->addLayout(list_heading);
  col->addSpacing(2);

  auto* rows_layout = new QVBoxLayout;
  rows_layout->setContentsMargins(4, 0, 4, 0);
  rows_layout->setSpacing(2);
  col->addLayout(rows_layout);

  empty_label_ = new QLabel(ui_text("arsenal_empty", "No weapons yet."), content_);
  empty_label_->setObjectName("arsEmpty");
  empty_label_->setFont(georgia(9, false, true));
  set_colors(empty_label_, BG, TEXT_DIM);
  empty_label_->setContentsMargins(12, 8, 12, 8);
  col->addWidget(empty_label_);

  quick_add_btn_ = mk_btn(
      content_, button_label(ui_text("btn_add_weapon", "+ New Weapon")), [this] { quick_add(); }, ACCENT3);
  quick_add_btn_->setObjectName("arsQuickAdd");
  col->addSpacing(6);
  col->addWidget(quick_add_btn_, 0, Qt::AlignHCenter);
  col->addSpacing(4);
  // Takes up the spare height, so that a short list stays at the top instead of spreading out.
  col->addStretch(1);

  // The callbacks capture the window and look the weapon up by position when they are called. None
  // keeps a weapon of its own, which is why a rebuild is enough after weapons move or go.
  WeaponRows::Setup setup;
  setup.prefix = "ars";
  setup.look = ARSENAL_LOOK;
  setup.tab_top = filter_entry_;
  setup.tab_after = quick_add_btn_;
  setup.fields = [this](std::size_t i) { return fields(i); };
  setup.config = [] { return config(); };  // the arsenal's weapons go by the language in force
  setup.label = [this](std::size_t i) { return qstr(weapons_[i]->cur_name()); };
  setup.figures = [this](std::size_t i) { return figures(i); };
  setup.move = [this](std::size_t i, int step) { move(i, step); };
  setup.erase = [this](std::size_t i) { delete_weapon(i); };
  // The edit is stored in the weapon first, so that the host, told by mark_changed, finds it
  // there.
  setup.edited = [this](std::size_t i) {
    weapons_[i]->store_vars();
    mark_changed();
  };
  // The copy button is tied to the position, not to the weapon: when the weapon of row 2 moves up
  // to row 1, the button of row 2 copies whichever weapon stands there now.
  setup.extra = [this](WeaponRow& row, std::size_t i) {
    row.extra_btn = mk_btn(
        row.first_line->parentWidget(), button_label(ui_text("arsenal_btn_copy", "➤ Copy")),
        [this, i] { copy_to_char(i); }, ACCENT3, "white", true);
    row.extra_btn->setObjectName("arsCopy" + QString::number(i));
    row.extra_btn->setAccessibleName(ui_text("a11y_copy_to_char", "Copy to character"));
    row.first_line->addWidget(row.extra_btn);
  };
  setup.shown = [this](std::size_t i) {
    const std::string query = filter_text_.toStdString();
    return matches_search(weapons_[i]->cur_name(), query) || matches_search(weapons_[i]->cur_desc(), query);
  };
  rows_ = std::make_unique<WeaponRows>(region_, rows_layout, std::move(setup));
  scroll_inner_->layout()->addWidget(content_);
  // Typing a new weapon's name is the first thing to do; the window focuses it when activated.
  add_form_->findChild<QWidget*>("arsNewName")->setFocus();
}

// The notice goes by the weapons held, not by the rows the filter lets through, so a filter
// without a match does not claim the arsenal is empty.
void ArsenalWindow::rebuild_list() {
  empty_label_->setVisible(weapons_.empty());
  rows_->rebuild(weapons_.size());
}

void ArsenalWindow::apply_filter() { rows_->show_rows(); }

// make_vars comes first because the variables adopted by the history and returned here have to
// exist. The pointers to the advantages and defects point into the weapon and hold only as long as
// it lives.
WeaponFields ArsenalWindow::fields(std::size_t index) {
  const ArsenalWeaponPtr& w = weapons_[index];
  w->make_vars();
  adopt_vars(*history_, *w);
  return {w->name_var,
          w->level_var,
          w->mod_var,
          w->gear_var,
          w->desc_var,
          &w->advantages,
          &w->defects,
          w,
          key_levels_recorder(history_, w)};
}

// Cost and damage are tried separately, so one failing formula leaves the other figure standing.
// With a cost of 12 and a failing damage formula the row shows "12 CP" and "error"; with a failing
// cost formula the first reads "error CP".
std::pair<QString, QString> ArsenalWindow::figures(std::size_t index) const {
  const ArsenalWeapon& w = *weapons_[index];
  // A formula that fails shows in place of the figure; the editing goes on.
  QString cost = "error";
  QString damage = "error";
  try {
    cost = qstr(arsenal_cost(*config(), w).text());
  } catch (const std::exception&) {
  }
  try {
    damage = qstr(arsenal_damage(*config(), w).text());
  } catch (const std::exception&) {
  }
  return {cost + " " + ui_text("label_cp", "CP"), damage};
}

void ArsenalWindow::update_row(std::size_t index) { rows_->show_figures(index); }

// Compares addresses, so weapons with equal names and values stay distinct. The pointer is never
// followed, and a weapon no longer in the list gives nothing.
std::optional<std::size_t> ArsenalWindow::index_of(const void* weapon) const {
  const auto it = std::find_if(weapons_.begin(), weapons_.end(),
                               [weapon](const ArsenalWeaponPtr& w) { return w.get() == weapon; });
  if (it == weapons_.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(it - weapons_.begin());
}

// Counts the weapon about to be added, so it must be called before the insertion: with three in
// the list the name is "Weapon 4". Names may repeat after a deletion, and nothing here tells
// weapons apart by name.
QString ArsenalWindow::default_name() const {
  return ui_text("arsenal_weapon_default_name", "Weapon") + " " + QString::number(weapons_.size() + 1);
}

void ArsenalWindow::add_weapon() {
  auto w = std::make_shared<ArsenalWeapon>();
  w->advantages = add_form_->staging_advantages;
  w->defects = add_form_->staging_defects;
  // A name of nothing but spaces counts as none and gets the default; spaces around a real name
  // are dropped.
  const QString trimmed = qstr(add_form_->name->get()).trimmed();
  w->name = (trimmed.isEmpty() ? default_name() : trimmed).toStdString();
  w->level = add_form_->level->get();
  w->modifier = add_form_->modifier->get();
  w->gear = add_form_->gear->get();
  w->desc = add_form_->desc->get();
  // Only after the last value is read, since this empties the form the values come from.
  add_form_->reset();
  add_row(w);
}

// Leaves the add form alone, so a weapon half typed there stays. Apart from its name, the new
// weapon has the defaults of ArsenalWeapon.
void ArsenalWindow::quick_add() {
  auto w = std::make_shared<ArsenalWeapon>();
  w->name = default_name().toStdString();
  add_row(w);
}

// The insertion goes through the history, which makes it a step that undo can take back. The list
// has to be rebuilt before reveal, which needs a row for the new weapon.
void ArsenalWindow::add_row(const ArsenalWeaponPtr& weapon) {
  history_->insert(list(), weapons_.size(), weapon);
  filter_entry_->clear();  // a new weapon is always shown
  rebuild_list();
  mark_changed();
  set_status(filled("arsenal_status_added", "Added \"{name}\".", {{"name", weapon->name}}));
  // The size has grown by now: a fourth weapon was inserted at 3, and row 3 is shown.
  rows_->reveal(weapons_.size() - 1);
}

// Without a target nothing is recorded, and the unsaved mark stays as it was.
void ArsenalWindow::move(std::size_t index, int step) {
  const auto target = move_target(index, step, weapons_.size());
  if (!target) {
    return;
  }
  history_->move(list(), index, *target);
  rebuild_list();
  mark_changed();
}

void ArsenalWindow::delete_weapon(std::size_t index) {
  if (index >= weapons_.size()) {
    return;
  }
  // A copy of the shared pointer, not a reference into the list: it keeps the weapon alive while
  // the question is open, so its address cannot pass to another weapon before index_of looks for
  // it.
  const ArsenalWeaponPtr w = weapons_[index];
  const std::string name = w->cur_name();
  const bool yes = dialogs().ask_yes_no_warning(
      this, ui_text("arsenal_delete_title", "Delete Weapon"),
      filled("arsenal_delete_body", "Remove \"{name}\" from the Arsenal?", {{"name", name}}));
  // The question is modal; the arsenal may not hold the weapon at the same place any more.
  const auto at = index_of(w.get());
  if (!yes || !at) {
    return;
  }
  // Erases at the place found after the question, not at `index`: if the weapon asked about stood
  // at 2 and one before it has gone meanwhile, it is now at 1.
  history_->erase(list(), *at);
  rebuild_list();
  mark_changed();
  set_status(filled("arsenal_status_removed", "Removed \"{name}\".", {{"name", name}}));
}

// Leaves the arsenal as it is, so there is no undo step and no unsaved mark. A window without a
// host and a host showing no character end in the same warning.
void ArsenalWindow::copy_to_char(std::size_t index) {
  if (index >= weapons_.size()) {
    return;
  }
  const ArsenalWeapon& w = *weapons_[index];
  const std::optional<std::string> char_name =
      app_ != nullptr ? app_->add_weapon_to_shown(to_weapon_record(w)) : std::nullopt;
  if (!char_name) {
    dialogs().warning(
        this, ui_text("arsenal_no_char_title", "No Character"),
        ui_text("arsenal_no_char_body", "No character tab is open.\nOpen or create a character first."));
    return;
  }
  // A character with an empty name is still a success; only a missing value means that no
  // character was shown.
  set_status(filled("arsenal_status_copied", "\"{name}\" copied to {char}.",
                    {{"name", w.cur_name()}, {"char", char_name->empty() ? "the character" : *char_name}}));
}

void ArsenalWindow::toggle_row(std::size_t index) { rows_->toggle(index); }

void ArsenalWindow::save() {
  const auto path = dialogs().save_file(
      this, arsenal_dialog(ui_text("arsenal_save_title", "Save Arsenal"), "arsenal.json"));
  if (!path) {
    return;
  }
  const std::filesystem::path target(path->toStdString());
  if (!file_.may_overwrite(this, target)) {
    return;
  }
  try {
    write_arsenal_file(target, weapons_);
  } catch (const std::exception& e) {
    const QString error = ui_text("msg_error", "Error");
    dialogs().error(this, error, error + ":\n" + qstr(e.what()));
    return;
  }
  // Reached only when the write succeeded. A cancelled or failed save keeps the unsaved mark and
  // the file remembered before.
  file_.remember(target);
  mark_clean();
  set_status(
      filled("arsenal_status_saved", "Saved {n} weapon(s).", {{"n", std::to_string(weapons_.size())}}));
}

void ArsenalWindow::load() {
  if (unsaved_ && !dialogs().ask_yes_no_warning(
                      this, ui_text("msg_unsaved_title", "Unsaved changes"),
                      ui_text("arsenal_load_over_body",
                              "The arsenal has unsaved weapons.\nLoad another arsenal over them?"))) {
    return;
  }
  const auto path =
      dialogs().open_file(this, arsenal_dialog(ui_text("arsenal_load_title", "Load Arsenal"), QString()));
  if (!path) {
    return;
  }
  const QString error = ui_text("msg_error", "Error");
  // The file is read into a list of its own, so one that cannot be read leaves the weapons, the
  // history and the remembered file untouched.
  ArsenalWeapons loaded;
  try {
    loaded = read_arsenal_file(std::filesystem::path(path->toStdString()));
  } catch (const ArsenalFormatError& e) {
    // The general message comes in the interface language, with the detail, if there is one, on a
    // line below it.
    QString text = ui_text("arsenal_invalid_file", "Invalid arsenal file.");
    if (!e.detail().empty()) {
      text += "\n" + qstr(e.detail());
    }
    dialogs().error(this, error, error + ":\n" + text);
    return;
  } catch (const std::exception& e) {
    dialogs().error(this, error, error + ":\n" + qstr(e.what()));
    return;
  }
  replace_weapons(std::move(loaded));
  file_.remember(std::filesystem::path(path->toStdString()));
  // Has to follow replace_weapons, which clears the history: the saved point belongs to the
  // cleared history, not to the old one.
  mark_clean();
  set_status(
      filled("arsenal_status_loaded", "Loaded {n} weapon(s).", {{"n", std::to_string(weapons_.size())}}));
}

// The history is cleared because its steps belong to the weapons being replaced. The unsaved mark
// and the undo buttons are not touched here; the caller settles both with mark_clean, as load
// does, or mark_changed.
void ArsenalWindow::replace_weapons(ArsenalWeapons weapons) {
  weapons_ = std::move(weapons);
  history_->clear();
  rebuild_list();
}

// The label is fetched before the step runs, because afterwards the history would name the next
// step to undo.
void ArsenalWindow::undo() { replay(&History::undo, history_->undo_label(), "undo_step", "Undo {step}"); }

void ArsenalWindow::redo() { replay(&History::redo, history_->redo_label(), "redo_step", "Redo {step}"); }

// The shared path of undo and redo, which differ in the history method called and in the text
// shown. When the step reports false, nothing is rebuilt and the status line keeps its text.
void ArsenalWindow::replay(bool (History::*step)(), const std::string& label, const char* key,
                           const char* fallback) {
  if (!((*history_).*step)()) {
    return;
  }
  // The step may have added, removed or moved weapons, so the rows are brought in line before
  // reveal uses their positions.
  rebuild_list();
  // Back at the state last saved or loaded, nothing is left unsaved.
  set_unsaved(!history_->at_saved());
  set_status(ui_text(key, fallback).replace("{step}", qstr(label)));
  reveal(history_->last_place());
}

// Shows the row where a step undone or redone happened, with the focus in the field it wrote.
void ArsenalWindow::reveal(const StepPlace& place) {
  // If no weapon matches, for instance because the undone step had added it, the list stays where
  // it is.
  for (std::size_t i = 0; i < weapons_.size(); ++i) {
    const ArsenalWeapon& w = *weapons_[i];
    // has_vars is asked first because fields would create the variables of a weapon that has none
    // yet, and a weapon without them cannot hold the one looked for.
    if (&w == place.item || (w.has_vars() && holds_var(fields(i), place.var))) {
      // isVisibleTo leaves out whether the window itself is shown, so a hidden window does not
      // make the row count as filtered out. Clearing the entry runs the filter at once, and the
      // row is back before reveal is called.
      if (!rows_->pool()[i].row->isVisibleTo(this)) {
        filter_entry_->clear();  // a row the filter hides cannot be shown
      }
      rows_->reveal(i, place.var);
      return;
    }
  }
}

void ArsenalWindow::refresh_history_buttons() {
  // The qualifier is needed: without it the name would find this member, which takes no arguments,
  // and not the free function.
  rolk::refresh_history_buttons(undo_btn_, redo_btn_, *history_);
}

void ArsenalWindow::set_status(const QString& text) {
  status_label_->setText(text);
  // Each text starts its own timer, which clears the label only if that text still stands. With a
  // delay of 4000 ms, a text set at 0 and replaced at 1000 leaves the newer one alone at 4000, and
  // that one goes at 5000. Passing `this` as context drops the call if the window is destroyed
  // first.
  QTimer::singleShot(status_delay_ms_, this, [this, text] {
    if (status_label_->text() == text) {
      status_label_->clear();
    }
  });
}

QString ArsenalWindow::status_text() const { return status_label_->text(); }

}  // namespace rolk
