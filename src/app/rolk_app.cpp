#include "app/rolk_app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "arsenal/ui/arsenal_window.h"
#include "common/collation.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/languages.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/entry.h"
#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The width of a tab button's text, in digits; a longer name is elided in the middle.
constexpr int TAB_TEXT_CHARS = 24;
// Appended to a tab's label while its character has unsaved changes.
const QString UNSAVED_MARK = " •";

QString display_char_name(const CharacterTab* tab) {
  const std::string& name = tab->state->char_name->get();
  return name.empty() ? QString("Unnamed") : bounded_line(qstr(bounded_text(name, 200)), 80);
}

}  // namespace

ROLKApp::ROLKApp() : autosave_(std::make_unique<Autosave>(*this)) {
  expose_as_window(this);
  setObjectName("mainWindow");
  setWindowTitle("ROLK 2nd Edition — Character Creator");
  set_colors(this, BG);
  resize(1260, 760);
  setMinimumSize(1100, 640);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  build_top_bar();
  char_area_ = new QWidget(this);
  char_area_->setObjectName("charArea");
  set_colors(char_area_, BG);
  auto* area_layout = new QVBoxLayout(char_area_);
  area_layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(char_area_, 1);

  new_tab();
  // Ctrl+Z reaches the shown character from every window of the program, entries included.
  qApp->installEventFilter(this);
}

ROLKApp::~ROLKApp() {
  qApp->removeEventFilter(this);
  delete arsenal_;
  for (CharacterTab* tab : tabs_) tab->disconnect_host();
}

void ROLKApp::build_top_bar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("topBar");
  set_colors(bar, CARD);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 4, 8, 4);
  row->setSpacing(4);

  auto* product = new QLabel("⚔  ROLK 2E  ⚔", bar);
  product->setFont(georgia(12, true));
  set_colors(product, CARD, ACCENT);
  product->setContentsMargins(12, 0, 12, 0);
  row->addWidget(product);

  new_tab_btn_ = mk_btn(
      bar, button_label(ui_text("btn_new_tab", "+ New Character")), [this] { new_tab(); }, NAV_INACT, "white",
      true);
  new_tab_btn_->setObjectName("newTabButton");
  row->addWidget(new_tab_btn_);
  arsenal_btn_ = mk_btn(
      bar, "⚔ The Arsenal", [this] { open_arsenal(); }, ACCENT3, "white", true);
  arsenal_btn_->setObjectName("arsenalButton");
  row->addWidget(arsenal_btn_);

  tab_strip_ = new TabStrip(bar, CARD);
  tab_strip_->setObjectName("tabStrip");
  tab_strip_->content()->setObjectName("tabButtons");
  tab_strip_->row()->setContentsMargins(4, 0, 4, 0);
  tab_strip_->row()->setSpacing(1);
  row->addWidget(tab_strip_, 1);

  if (LANGS().size() > 1) {
    auto* globe = new QLabel("🌐", bar);
    globe->setFont(georgia(10));
    set_colors(globe, CARD, TEXT_DIM);
    row->addWidget(globe);
    lang_combo_ = new QComboBox(bar);
    lang_combo_->setObjectName("languageCombo");
    // The globe is the drop-down's caption: a screen reader names the drop-down by it.
    globe->setObjectName("languageGlobe");
    globe->setBuddy(lang_combo_);
    lang_combo_->setFont(georgia(9));
    lang_combo_->setMinimumContentsLength(10);
    show_lang_in_force();
    connect(lang_combo_, &QComboBox::activated, this,
            [this](int) { on_lang_change(lang_combo_->currentText()); });
    row->addWidget(lang_combo_);
  }
  static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void ROLKApp::show_lang_in_force() {
  if (lang_combo_ == nullptr) return;
  // Its only caption is the globe: the name says what it chooses, in the language in force.
  const QString name = ui_text("a11y_language", "Language");
  set_accessible_name(lang_combo_, name);
  if (auto* globe = findChild<QLabel*>("languageGlobe")) globe->setAccessibleName(name);
  // The languages are listed by their labels as readers of the language in force sort them. The
  // items are replaced only when that order differs: this runs inside the drop-down's own signal.
  const QSignalBlocker block(lang_combo_);
  std::vector<std::string> labels;
  for (const auto& lang : LANGS()) labels.push_back(lang.label);
  QStringList codes;
  for (const std::size_t i : NameCollator(current_lang()).order(labels))
    codes << QString::fromStdString(LANGS()[i].code);
  QStringList shown;
  for (int i = 0; i < lang_combo_->count(); ++i) shown << lang_combo_->itemData(i).toString();
  if (shown != codes) {
    lang_combo_->clear();
    for (const QString& code : codes) {
      const auto it = std::find_if(LANGS().begin(), LANGS().end(), [&](const LangEntry& lang) {
        return QString::fromStdString(lang.code) == code;
      });
      lang_combo_->addItem(QString::fromStdString(it->label), code);
    }
  }
  lang_combo_->setCurrentIndex(lang_combo_->findData(QString::fromStdString(current_lang())));
}

CharacterTab* ROLKApp::active_tab() const {
  if (active_idx_ < 0 || active_idx_ >= static_cast<int>(tabs_.size())) return nullptr;
  return tabs_[static_cast<std::size_t>(active_idx_)];
}

std::optional<std::string> ROLKApp::add_weapon_to_shown(WeaponRecordPtr weapon) {
  CharacterTab* tab = active_tab();
  if (tab == nullptr) return std::nullopt;
  tab->add_weapon(std::move(weapon));
  return tab->state->char_name->get();
}

void ROLKApp::new_tab() {
  auto* tab = new CharacterTab(char_area_, this);
  tab->hide();
  char_area_->layout()->addWidget(tab);
  tabs_.push_back(tab);
  new_tab_btn_->setText(button_label(ui_text("btn_new_tab", "+ New Character")));
  rebuild_tab_buttons();
  switch_to(static_cast<int>(tabs_.size()) - 1);
  // A new character starts at its name, the first thing to type; no button carries the focus
  // mark before the keyboard is used.
  if (auto* name = tab->findChild<QWidget*>("charName")) name->setFocus();
}

void ROLKApp::lay_out_active() {
  for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setVisible(static_cast<int>(i) == active_idx_);
}

void ROLKApp::switch_to(int idx) {
  if (idx == active_idx_) return;
  drop_focus_within(active_tab());
  active_idx_ = idx;
  lay_out_active();
  rebuild_tab_buttons();
}

void ROLKApp::close_tab(int idx) {
  if (tabs_.size() <= 1 || idx < 0 || idx >= static_cast<int>(tabs_.size())) return;
  CharacterTab* tab = tabs_[static_cast<std::size_t>(idx)];
  if (tab->state->unsaved() &&
      !dialogs().ask_yes_no(this, "Unsaved changes",
                            "'" + display_char_name(tab) + "' has unsaved changes.\nClose without saving?"))
    return;
  tabs_.erase(tabs_.begin() + idx);
  autosave_->tab_closed(tab);
  delete tab;
  active_idx_ = std::min(idx, static_cast<int>(tabs_.size()) - 1);
  lay_out_active();
  rebuild_tab_buttons();
}

void ROLKApp::tab_changed(CharacterTab* tab) { autosave_->tab_changed(tab); }

void ROLKApp::arsenal_changed() { autosave_->arsenal_changed(); }

void ROLKApp::update_tab_label(CharacterTab* tab) {
  if (std::find(tabs_.begin(), tabs_.end(), tab) != tabs_.end()) rebuild_tab_buttons();
}

void ROLKApp::rebuild_tab_buttons() {
  QHBoxLayout* tab_row = tab_strip_->row();
  tab_strip_->keep_visible(nullptr);
  while (QLayoutItem* item = tab_row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  QWidget* frame = tab_strip_->content();
  // Long names are elided to this width rather than widening the button; the unsaved mark stays.
  const int text_width = chars_width(georgia(9, true), TAB_TEXT_CHARS);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const bool active = static_cast<int>(i) == active_idx_;
    const int idx = static_cast<int>(i);
    // One group per tab, so the strip can scroll a tab into view with its close button.
    auto* group = new QWidget(frame);
    auto* group_row = new QHBoxLayout(group);
    group_row->setContentsMargins(0, 0, 0, 0);
    group_row->setSpacing(1);
    auto* button = new QPushButton(group);
    button->setObjectName(QString("tabButton%1").arg(i));
    button->setFont(georgia(9, true));
    set_elided_text(button, qstr(tabs_[i]->tab_label_var->get()), text_width, UNSAVED_MARK);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    mark_tab_button(button, active, 5, 10, NAV_ACT);
    connect(button, &QPushButton::clicked, this, [this, idx] { switch_to(idx); });
    press_on_enter(button);
    // The button follows the tab's label; its watch goes with the button.
    const auto label = tabs_[i]->tab_label_var;
    const WatchId id = label->watch([button, text_width, var = label.get()] {
      set_elided_text(button, qstr(var->get()), text_width, UNSAVED_MARK);
    });
    connect(button, &QObject::destroyed, [label, id] { label->unwatch(id); });
    group_row->addWidget(button);
    if (tabs_.size() > 1) {
      auto* close = new QPushButton("×", group);
      close->setObjectName(QString("tabClose%1").arg(i));
      close->setFont(georgia(9, true));
      close->setFlat(true);
      close->setCursor(Qt::PointingHandCursor);
      mark_tab_button(close, active, 5, 4, RED_C);
      connect(close, &QPushButton::clicked, this, [this, idx] { close_tab(idx); });
      press_on_enter(close);
      name_symbol_button(close, "a11y_close_tab", "Close tab", display_char_name(tabs_[i]));
      group_row->addWidget(close);
    }
    tab_row->addWidget(group);
    if (active) tab_strip_->keep_visible(group);
  }
  tab_row->addStretch(1);
  // The buttons are made after everything else of the window: Tab reaches them where they are
  // shown, between the arsenal button and the language drop-down.
  chain_tab_order_after(arsenal_btn_, tab_strip_->content());
}

void ROLKApp::open_arsenal() {
  if (arsenal_ == nullptr) {
    arsenal_ = new ArsenalWindow(this);
    // Closing the main window quits the program: the arsenal never keeps it running.
    arsenal_->setAttribute(Qt::WA_QuitOnClose, false);
  }
  arsenal_->show();
  arsenal_->raise();
  arsenal_->activateWindow();
}

void ROLKApp::undo_in(QObject* where, bool redo) {
  bool in_arsenal = false;
  if (arsenal_ != nullptr) {
    if (auto* widget = qobject_cast<QWidget*>(where)) {
      in_arsenal = widget->window() == arsenal_;
    } else if (auto* window = qobject_cast<QWindow*>(where)) {
      in_arsenal = window == arsenal_->windowHandle();
    } else {
      in_arsenal = QApplication::activeWindow() == arsenal_;
    }
  }
  if (in_arsenal) {
    redo ? arsenal_->redo() : arsenal_->undo();
  } else if (CharacterTab* tab = active_tab()) {
    redo ? tab->redo() : tab->undo();
  }
}

bool ROLKApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl_only = (key->modifiers() & Qt::ControlModifier) &&
                           !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    // The program's history takes these keys from text fields too: typing is a step of it.
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    if (ctrl_only && key->key() == Qt::Key_Z) {
      undo_in(watched, shift);
      return true;
    }
    if (ctrl_only && !shift && key->key() == Qt::Key_Y) {
      undo_in(watched, true);
      return true;
    }
    // The file commands of the tab shown, from the main window only.
    CharacterTab* tab = active_tab();
    const bool in_main = ctrl_only && tab != nullptr && QApplication::activeWindow() == this &&
                         QApplication::activeModalWidget() == nullptr;
    if (in_main && (key->modifiers() & Qt::ShiftModifier) && key->key() == Qt::Key_S) {
      tab->save_as();
      return true;
    }
    if (in_main && !(key->modifiers() & Qt::ShiftModifier)) {
      switch (key->key()) {
        case Qt::Key_S:
          tab->save();
          return true;
        case Qt::Key_O:
          tab->load();
          return true;
        case Qt::Key_P:
          tab->export_sheet();
          return true;
        default:
          break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ROLKApp::closeEvent(QCloseEvent* event) {
  QStringList names;
  for (const auto* tab : tabs_)
    if (tab->state->unsaved()) names << "'" + display_char_name(tab) + "'";
  QStringList lines;
  if (!names.isEmpty())
    lines << QString::number(names.size()) + " character(s) have unsaved changes:\n" + names.join(", ");
  if (arsenal_ != nullptr && arsenal_->unsaved())
    lines << ui_text("msg_arsenal_unsaved", "The arsenal has unsaved weapons.");
  if (!lines.isEmpty() &&
      !dialogs().ask_yes_no(this, "Unsaved changes", lines.join("\n") + "\n\nQuit anyway?")) {
    event->ignore();
    return;
  }
  event->accept();
}

void ROLKApp::on_lang_change(const QString& label) {
  for (const auto& lang : LANGS()) {
    if (QString::fromStdString(lang.label) == label) {
      switch_language(lang.code);
      break;
    }
  }
  show_lang_in_force();
}

void ROLKApp::switch_language(const std::string& lang_code) {
  if (lang_code == current_lang()) return;
  try {
    apply_lang(lang_code);
  } catch (const FormulaCheckError& e) {
    dialogs().error(
        this, "Invalid formula in config",
        QString::fromStdString("The TOML configuration for '" + lang_code +
                               "' contains an unsafe formula:\n\n" + e.what() +
                               "\n\nOnly arithmetic expressions are allowed.\nLanguage was not switched."));
    show_lang_in_force();
    return;
  } catch (const ConfigError& e) {
    dialogs().error(this, "Language not switched", QString::fromStdString(e.what()));
    show_lang_in_force();
    return;
  }
  for (auto* tab : tabs_) {
    try {
      tab->rebuild_for_language();
    } catch (const std::exception& e) {
      dialogs().error(this, "Language switch", QString::fromStdString(e.what()));
    }
  }
  // The top bar speaks the new language at once, not only from the next new tab on.
  new_tab_btn_->setText(button_label(ui_text("btn_new_tab", "+ New Character")));
  tab_strip_->name_arrows();
  rebuild_tab_buttons();
  if (arsenal_ != nullptr) arsenal_->refresh_title();
  show_lang_in_force();
}

}  // namespace rolk
