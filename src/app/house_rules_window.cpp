/*
 * Edits simple entries of the house-rule files in one folder, going through a parsed copy of the
 * chosen file. Choosing a file reads its text, parses it and builds the rules that apply before
 * it; the entry list and the form are then filled from these. Each change to the form runs a check
 * against both, which decides whether saving is allowed. Saving and deleting share one path:
 * compare the disk with the text read earlier, ask if they differ, change a copy of the document,
 * write it, tell the owner and load everything again from disk. The text last read, the parsed
 * document and the chosen path belong together and are renewed together by choose_file.
 */
#include "app/house_rules_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/files.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/house_rule_edit.h"
#include "config/house_rules.h"
#include "config/placeholders.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// The empty first entry means that no stat is modified and is shown as a dash. It must stay first:
// new_entry selects index 0, and show_form falls back to it.
constexpr const char* kStats[] = {"", "CV", "ACV", "DCV", "HP", "EP", "SP", "SV"};

QLineEdit* line_edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// A table without a label of its own is shown by its key in the file, so the list can still name
// entries the form does not edit.
QString table_label(const std::string& table) {
  if (table == "attributes") return ui_text("house_table_attributes", "Attribute");
  if (table == "defects") return ui_text("house_table_defects", "Defect");
  if (table == "weapon_advantages") return ui_text("house_table_weapon_advantages", "Weapon advantage");
  if (table == "weapon_defects") return ui_text("house_table_weapon_defects", "Weapon defect");
  return qstr(table);
}

QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

// The text of `path`, or none when there is no file.
std::optional<std::string> text_on_disk(const fs::path& path) {
  try {
    return read_text_file(path);
  } catch (const FileError& e) {
    // Only a missing file counts as no text. Any other failure goes on to the caller, so that an
    // unreadable file is not mistaken for a new one and written over.
    if (e.kind() == FileError::Kind::NotFound) return std::nullopt;
    throw;
  }
}

// Where a text the window is about to replace is kept: "<file>.orig", else the first of
// "<file>.orig-2", "-3", ... that is free.
fs::path free_copy_name(const fs::path& file) {
  fs::path copy = file.string() + ".orig";
  std::error_code ec;
  // The link itself is examined, not what it points to, so a dangling link also counts as a taken
  // name. With ".orig" and ".orig-2" present the result is ".orig-3". Nothing is created here; the
  // name is for the question put to the user.
  for (int n = 2; fs::symlink_status(copy, ec).type() != fs::file_type::not_found; ++n)
    copy = file.string() + ".orig-" + std::to_string(n);
  return copy;
}

// Keeps `text` beside `file` unless a copy there already holds it.
void keep_beside(const fs::path& file, const std::string& text) {
  fs::path copy = file.string() + ".orig";
  std::error_code ec;
  for (int n = 2; fs::symlink_status(copy, ec).type() != fs::file_type::not_found; ++n) {
    // Saving the same text again adds no further copy. If ".orig" holds another text and ".orig-2"
    // holds this one, the function returns at the second step; if neither holds it, ".orig-3" is
    // written.
    if (text_on_disk(copy) == text) return;
    copy = file.string() + ".orig-" + std::to_string(n);
  }
  write_file_atomic(copy, text);
}

}  // namespace

// The widgets come first, then the connections, then the first load. The load runs choose_file and
// check_form, which use nearly every widget, so it cannot move up.
HouseRulesWindow::HouseRulesWindow(QWidget* parent, std::function<void()> rules_changed, fs::path folder)
    : QWidget(parent, Qt::Window), rules_changed_(std::move(rules_changed)), folder_(std::move(folder)) {
  setObjectName("houseRulesWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ui_text("house_title", "House Rules"));
  set_colors(this, BG);
  resize(820, 520);

  auto* outer = new QVBoxLayout(this);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(new QLabel(ui_text("house_file", "File:"), this));
  file_combo_ = new QComboBox(this);
  file_combo_->setObjectName("houseFileCombo");
  file_row->addWidget(file_combo_, 1);
  outer->addLayout(file_row);
  issues_ = new QLabel(this);
  issues_->setObjectName("houseIssues");
  issues_->setWordWrap(true);
  set_colors(issues_, BG, RED_C);
  outer->addWidget(issues_);

  auto* body = new QHBoxLayout;
  entry_list_ = new QListWidget(this);
  entry_list_->setObjectName("houseEntryList");
  body->addWidget(entry_list_, 1);

  auto* form_box = new QWidget(this);
  auto* form = new QFormLayout(form_box);
  table_combo_ = new QComboBox(form_box);
  table_combo_->setObjectName("houseTableCombo");
  // The label is translated, while the table's key travels as item data. form() and show_form go
  // by the data, so the language of the window does not reach the file.
  for (const char* table : SIMPLE_HOUSE_TABLES) table_combo_->addItem(table_label(table), QString(table));
  form->addRow(ui_text("house_kind", "Kind:"), table_combo_);
  key_edit_ = line_edit(form_box, "houseKeyEdit");
  form->addRow(ui_text("house_key", "Key (English):"), key_edit_);
  name_edit_ = line_edit(form_box, "houseNameEdit");
  form->addRow(ui_text("house_name", "Name in this language:"), name_edit_);
  costs_edit_ = line_edit(form_box, "houseCostsEdit");
  costs_edit_->setPlaceholderText("2   or   1, 2");
  form->addRow(ui_text("house_costs", "Cost per level:"), costs_edit_);
  stat_combo_ = new QComboBox(form_box);
  stat_combo_->setObjectName("houseStatCombo");
  for (const char* stat : kStats) stat_combo_->addItem(*stat ? QString(stat) : QString("—"), QString(stat));
  per_level_edit_ = line_edit(form_box, "housePerLevelEdit");
  auto* modifies = new QWidget(form_box);
  auto* modifies_row = new QHBoxLayout(modifies);
  modifies_row->setContentsMargins(0, 0, 0, 0);
  modifies_row->addWidget(stat_combo_);
  modifies_row->addWidget(new QLabel(ui_text("house_per_level", "per level:"), modifies));
  modifies_row->addWidget(per_level_edit_);
  form->addRow(ui_text("house_modifies", "Modifies:"), modifies);
  weight_edit_ = line_edit(form_box, "houseWeightEdit");
  form->addRow(ui_text("house_weight", "Weight:"), weight_edit_);
  levelled_check_ = new QCheckBox(ui_text("house_levelled", "Takes a level"), form_box);
  levelled_check_->setObjectName("houseLevelledCheck");
  form->addRow(QString(), levelled_check_);
  desc_edit_ = line_edit(form_box, "houseDescEdit");
  form->addRow(ui_text("house_desc", "Description:"), desc_edit_);
  remove_check_ = new QCheckBox(ui_text("house_remove", "Remove this entry from the game"), form_box);
  remove_check_->setObjectName("houseRemoveCheck");
  form->addRow(QString(), remove_check_);
  status_ = new QLabel(form_box);
  status_->setObjectName("houseStatus");
  status_->setWordWrap(true);
  form->addRow(status_);
  auto* buttons = new QHBoxLayout;
  auto* new_btn = new QPushButton(ui_text("house_new_entry", "New Entry"), form_box);
  new_btn->setObjectName("houseNewBtn");
  save_btn_ = new QPushButton(ui_text("house_save_entry", "Save Entry"), form_box);
  save_btn_->setObjectName("houseSaveBtn");
  delete_btn_ = new QPushButton(ui_text("house_delete_entry", "Delete Entry"), form_box);
  delete_btn_->setObjectName("houseDeleteBtn");
  buttons->addWidget(new_btn);
  buttons->addWidget(save_btn_);
  buttons->addWidget(delete_btn_);
  form->addRow(buttons);
  body->addWidget(form_box, 2);
  outer->addLayout(body, 1);

  // The stat and its amount sit in one container widget, so hiding that hides both. The row labels
  // are listed too, since they would otherwise remain beside an empty field.
  costed_widgets_ = {costs_edit_, modifies, form->labelForField(costs_edit_), form->labelForField(modifies)};
  weighted_widgets_ = {weight_edit_, levelled_check_, form->labelForField(weight_edit_)};

  connect(file_combo_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { choose_file(name); });
  connect(entry_list_, &QListWidget::currentRowChanged, this, [this](int row) { show_entry(row); });
  // The kind decides which fields are shown and which rules apply, so a change needs both the new
  // layout and a new check.
  connect(table_combo_, &QComboBox::currentIndexChanged, this, [this] {
    show_kind();
    check_form();
  });
  for (QLineEdit* edit : {key_edit_, name_edit_, desc_edit_, costs_edit_, per_level_edit_, weight_edit_})
    connect(edit, &QLineEdit::textChanged, this, [this] { check_form(); });
  connect(stat_combo_, &QComboBox::currentIndexChanged, this, [this] { check_form(); });
  connect(levelled_check_, &QCheckBox::toggled, this, [this] { check_form(); });
  connect(remove_check_, &QCheckBox::toggled, this, [this] { check_form(); });
  connect(new_btn, &QPushButton::clicked, this, [this] { new_entry(); });
  connect(save_btn_, &QPushButton::clicked, this, [this] { save_entry(); });
  connect(delete_btn_, &QPushButton::clicked, this, [this] { delete_entry(); });

  fill_files();
  // The kind was selected while the combo was being filled, before its signal was connected, so
  // the fields must be matched to it once by hand.
  show_kind();
}

// The parent must not be null. When a window for the same folder is already open it keeps its own
// callback, and the one passed here is dropped.
HouseRulesWindow* HouseRulesWindow::open(QWidget* parent, std::function<void()> rules_changed,
                                         const fs::path& folder) {
  auto* window = parent->findChild<HouseRulesWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (window != nullptr && window->folder_ != folder) {
    window->close();  // deletes itself: it is no longer found among the children
    window->setParent(nullptr);
    window = nullptr;
  }
  if (window == nullptr) window = new HouseRulesWindow(parent, std::move(rules_changed), folder);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void HouseRulesWindow::fill_files() {
  QStringList names;
  for (const fs::path& file : house_rule_files(folder_)) names << qstr(file.filename().string());
  // The default file is offered even before it exists, so the list is never empty and
  // names.front() below is valid. Choosing it then shows an empty document, and the first save
  // creates it.
  if (!names.contains(DEFAULT_FILE)) names << DEFAULT_FILE;
  const QString current = file_.empty() ? names.front() : qstr(file_.filename().string());
  // Without the block, refilling the combo would call choose_file for whichever name becomes
  // current on the way, and file_ would change. The one wanted call is made explicitly at the end.
  const QSignalBlocker block(file_combo_);
  file_combo_->clear();
  file_combo_->addItems(names);
  file_combo_->setCurrentText(current);
  choose_file(current);
}

void HouseRulesWindow::choose_file(const QString& name) {
  if (name.isEmpty()) return;
  // From here on the window's state belongs to the new file. The document is emptied first, so if
  // reading or parsing fails, no entries of the previous file remain in it.
  file_ = folder_ / name.toStdString();
  doc_ = {};
  doc_ok_ = true;
  QString problem;
  try {
    read_text_ = text_on_disk(file_);
    // A missing file is not an error: the document stays empty and doc_ok_ stays true, so entries
    // can be saved into it.
    if (read_text_) doc_ = parse_toml_text(*read_text_, file_);
  } catch (const std::exception& e) {
    read_text_.reset();
    // This turns off both saving and deleting in check_form. Writing the empty document would
    // otherwise replace a file that merely failed to parse.
    doc_ok_ = false;
    problem = qstr(e.what());
  }
  // The rules as the language file and the house-rule files before this one leave them.
  before_.reset();
  try {
    Config cfg = *build_base_config(load_config(current_lang()), current_lang(), "");
    for (const fs::path& file : house_rule_files(folder_)) {
      // Counts on the files coming in ascending order of name. With files a, b and c, choosing b
      // applies a and stops at b itself, so an entry is checked against neither its own file nor
      // c.
      if (file.filename() >= file_.filename()) break;
      try {
        apply_house_rule(cfg, parse_toml_file(file), file.filename().string());
      } catch (const std::exception&) {
        // Skipped at start-up too.
      }
    }
    // Set only after the whole stack is built. If the language file fails, before_ stays empty and
    // check_form reports that instead of checking.
    before_ = std::move(cfg);
  } catch (const std::exception& e) {
    problem = qstr(e.what());
  }
  // The label has room for one problem, and later ones replace earlier ones: an issue recorded in
  // the configuration in force wins over the errors caught above. The comma ends the file name in
  // the comparison.
  for (const std::string& issue : config()->HOUSE_ISSUES)
    if (issue.starts_with(file_.filename().string() + ",")) problem = qstr(issue);
  issues_->setText(problem);
  issues_->setVisible(!problem.isEmpty());
  // The list is filled before the form is reset, because the reset ends in a check that reads the
  // list's current row and the document just loaded.
  fill_entries();
  new_entry();
}

void HouseRulesWindow::fill_entries() {
  // Clearing the list changes its current row, which would otherwise load entries into the form in
  // the middle of the refill.
  const QSignalBlocker block(entry_list_);
  entry_list_->clear();
  for (const HouseEntryView& entry : house_rule_entries(doc_)) {
    QString text = table_label(entry.table) + ": " + qstr(entry.key);
    if (entry.remove) text += "  " + ui_text("house_removed", "(removed)");
    auto* item = new QListWidgetItem(text, entry_list_);
    // The table and key are stored apart from the visible text, which is translated and may end in
    // a removal mark. show_entry and delete_entry find the entry by these two values.
    item->setData(Qt::UserRole, qstr(entry.table));
    item->setData(Qt::UserRole + 1, qstr(entry.key));
    const bool simple = std::find(std::begin(SIMPLE_HOUSE_TABLES), std::end(SIMPLE_HOUSE_TABLES),
                                  entry.table) != std::end(SIMPLE_HOUSE_TABLES);
    // Skills, formulas and settings are edited in the file itself.
    if (!simple) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
}

void HouseRulesWindow::show_entry(int row) {
  QListWidgetItem* item = entry_list_->item(row);
  // There is no item when the row is -1, that is, when nothing is selected; the form is then left
  // as it is.
  if (item == nullptr) return;
  const auto entry = read_simple_entry(doc_, item->data(Qt::UserRole).toString().toStdString(),
                                       item->data(Qt::UserRole + 1).toString().toStdString(), current_lang());
  if (entry) show_form(*entry);
}

void HouseRulesWindow::show_form(const SimpleEntry& entry) {
  table_combo_->setCurrentIndex(table_combo_->findData(qstr(entry.table)));
  key_edit_->setText(qstr(entry.key));
  name_edit_->setText(qstr(entry.name));
  desc_edit_->setText(qstr(entry.desc));
  costs_edit_->setText(qstr(entry.costs));
  // findData gives -1 for a stat that is not in the list; max turns that into 0, the dash.
  stat_combo_->setCurrentIndex(std::max(0, stat_combo_->findData(qstr(entry.stat))));
  per_level_edit_->setText(qstr(entry.per_level));
  weight_edit_->setText(qstr(entry.weight));
  levelled_check_->setChecked(entry.levelled);
  remove_check_->setChecked(entry.remove);
  // Widgets signal only when their value changes, so filling in what was already there would run
  // no check. This call makes sure of one on the final state.
  check_form();
}

void HouseRulesWindow::new_entry() {
  const QSignalBlocker block(entry_list_);
  entry_list_->clearSelection();
  // With no current row, clicking the entry shown before counts as a change again and loads it. It
  // also turns off the Delete button, through the check below. The chosen kind is left alone, so
  // several entries of one kind can be added in a row.
  entry_list_->setCurrentRow(-1);
  for (QLineEdit* edit : {key_edit_, name_edit_, desc_edit_, costs_edit_, per_level_edit_, weight_edit_})
    edit->clear();
  stat_combo_->setCurrentIndex(0);
  levelled_check_->setChecked(false);
  remove_check_->setChecked(false);
  check_form();
}

// Takes the fields as typed, including those hidden for the present kind. Numbers stay text here;
// simple_entry_fault judges them.
SimpleEntry HouseRulesWindow::form() const {
  SimpleEntry entry;
  entry.table = table_combo_->currentData().toString().toStdString();
  entry.key = key_edit_->text().toStdString();
  entry.name = name_edit_->text().toStdString();
  entry.desc = desc_edit_->text().toStdString();
  entry.costs = costs_edit_->text().toStdString();
  entry.stat = stat_combo_->currentData().toString().toStdString();
  entry.per_level = per_level_edit_->text().toStdString();
  entry.weight = weight_edit_->text().toStdString();
  entry.levelled = levelled_check_->isChecked();
  entry.remove = remove_check_->isChecked();
  return entry;
}

void HouseRulesWindow::show_kind() {
  const bool weighted = is_weighted_table(table_combo_->currentData().toString().toStdString());
  for (QWidget* w : costed_widgets_)
    if (w != nullptr) w->setVisible(!weighted);
  for (QWidget* w : weighted_widgets_)
    if (w != nullptr) w->setVisible(weighted);
}

// The order matters: before_ is dereferenced in the last branch alone, after the second has ruled
// out that it is empty. A key of nothing but spaces counts as missing.
void HouseRulesWindow::check_form() {
  std::optional<std::string> fault;
  if (!doc_ok_) {
    fault = t("house_file_broken", "This file cannot be read; fix it in a text editor.");
  } else if (!before_) {
    fault = t("house_no_language", "The language file in force cannot be read.");
  } else if (key_edit_->text().trimmed().isEmpty()) {
    fault = t("house_need_key", "Give the entry its English key.");
  } else {
    fault = simple_entry_fault(*before_, doc_, form());
  }
  status_->setText(fault ? qstr(*fault) : ui_text("house_ok", "OK"));
  set_colors(status_, BG, fault ? RED_C : GREEN);
  save_btn_->setEnabled(!fault);
  // Deleting needs a readable file and a selected entry, not a valid form: a faulty entry can
  // still be removed.
  delete_btn_->setEnabled(doc_ok_ && entry_list_->currentRow() >= 0);
}

void HouseRulesWindow::save_entry() {
  // The form is read before write_change, which may open a dialog, so what is saved is what stood
  // there when the button was pressed.
  const SimpleEntry entry = form();
  const std::string lang = current_lang();
  write_change([entry, lang](toml::table& doc) {
    put_simple_entry(doc, entry, lang);
    return true;
  });
}

void HouseRulesWindow::delete_entry() {
  QListWidgetItem* item = entry_list_->currentItem();
  if (item == nullptr) return;
  // Both values are copied out of the item, because a reload inside write_change rebuilds the list
  // and deletes the item.
  const std::string table = item->data(Qt::UserRole).toString().toStdString();
  const std::string key = item->data(Qt::UserRole + 1).toString().toStdString();
  write_change([table, key](toml::table& doc) { return erase_entry(doc, table, key); });
}

void HouseRulesWindow::write_change(const std::function<bool(toml::table&)>& change) {
  std::optional<fs::path> target = file_;
  std::optional<std::string> disk;
  try {
    disk = text_on_disk(file_);
  } catch (const std::exception& e) {
    dialogs().error(this, ui_text("house_title", "House Rules"), qstr(e.what()));
    return;
  }
  // Another program (another window, an editor) wrote the file since it was read here: its
  // work is not replaced without asking.
  if (disk != read_text_) {
    // The texts also differ when one of them is absent: a file created since it was found missing,
    // or deleted since it was read, leads to the question too. Two absent texts are equal, so a
    // new file is written without asking.
    target = ask_about_changed_file();
    if (!target) return;
  }
  // The change is made to a copy, so doc_ still matches read_text_ if the change throws or turns
  // out to be nothing to write.
  toml::table next = doc_;
  try {
    if (!change(next)) return;
  } catch (const std::exception& e) {
    status_->setText(qstr(e.what()));
    return;
  }
  // The copy is made before the file is replaced, and a failure to make it skips the write, so the
  // old text is not lost. A text that differs from the one read is kept without being parsed,
  // since another program may have left it broken. Writing to another file needs no copy of this
  // one.
  try {
    // The form writes the whole file anew: a text it did not write itself (by hand, or another
    // program's that is overwritten) is kept beside it, not applied: its name does not end in .toml.
    if (*target == file_ && disk &&
        (disk != read_text_ || *disk != house_rule_text(parse_toml_text(*disk, file_))))
      keep_beside(file_, *disk);
    write_file_atomic(*target, house_rule_text(next));
  } catch (const std::exception& e) {
    dialogs().error(this, ui_text("house_title", "House Rules"), qstr(e.what()));
    choose_file(file_combo_->currentText());  // back to what the file holds
    return;
  }
  // The window follows the new file only if it is a house-rule file of this folder. Otherwise it
  // stays with the old one, and the refill below shows that as it is on disk, without the change.
  if (target->parent_path() == folder_ && is_house_rule_file_name(target->filename().string()))
    file_ = *target;
  // The callback runs before the refill because choose_file reads the issues of the configuration
  // in force. The refill also renews read_text_; without that, the next save would take this
  // window's own write for another program's.
  if (rules_changed_) rules_changed_();
  fill_files();
}

std::optional<fs::path> HouseRulesWindow::ask_about_changed_file() {
  const QString text =
      filled("house_changed_body",
             "'{file}' was changed by another program since this window read it.\n\nReload shows the file "
             "as it is now, your entry kept in the form to save again. Overwrite replaces the file with this "
             "window's version and keeps the other beside it as {copy}. Save Elsewhere writes this window's "
             "version to another file.",
             {{"file", file_.filename().string()}, {"copy", free_copy_name(file_).filename().string()}});
  const int answer =
      dialogs().ask_choice(this, ui_text("house_changed_title", "House rules changed"), text,
                           {ui_text("house_reload", "Reload"), ui_text("house_overwrite", "Overwrite"),
                            ui_text("house_save_elsewhere", "Save Elsewhere…")});
  if (answer == 0) {
    // choose_file clears the form, so the typed entry is taken out first and put back afterwards.
    const SimpleEntry typed = form();
    choose_file(file_combo_->currentText());
    show_form(typed);
    // Must come last, because show_form ends in a check that writes its own result into the status
    // line.
    status_->setText(ui_text("house_reloaded",
                             "Reloaded as it is now; nothing was saved. The entry is still in the form."));
    return std::nullopt;
  }
  if (answer == 1) return file_;
  // The answers count from 0 in the order of the buttons: 1 is Overwrite, 2 is Save Elsewhere.
  // Anything else means cancelled, and so does a file dialog left without a choice; write_change
  // then stops before changing anything.
  if (answer != 2) return std::nullopt;
  FileDialogRequest request{ui_text("house_save_as_title", "Save House Rules As"),
                            qstr(folder_.string()),
                            qstr(file_.filename().string()),
                            "toml",
                            {ui_text("house_filter", "House rules (rolk2nd_house_*.toml)")}};
  const auto path = dialogs().save_file(this, request);
  if (!path) return std::nullopt;
  return fs::path(path->toStdString());
}

void HouseRulesWindow::closeEvent(QCloseEvent* event) {
  // A dialog opened from write_change runs while that method is still on the stack. Closing would
  // delete the window, and the method would go on with members that no longer exist.
  if (put_off_close(this, event)) return;
  QWidget::closeEvent(event);
}

}  // namespace rolk
