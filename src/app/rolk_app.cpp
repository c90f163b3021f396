/*
 * Runs the main window: it builds the menus, the top bar, the area of character tabs and the party
 * panel, and turns actions and signals into work on the tab shown. OpenCharacters holds the tabs
 * and the current one; new_tab(), switch_to() and close_tab() change it, and its signals come back
 * here to lay out the page, refresh Undo and Redo and feed the autosave and the recent files. The
 * arsenal, party roster and sheet preview are made when first asked for, so their pointers may be
 * null. load_language() and close_tab() wait until no dialog runs.
 */
#include "app/rolk_app.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app/help_windows.h"
#include "app/house_rules_window.h"
#include "app/open_files.h"
#include "arsenal/ui/arsenal_window.h"
#include "common/collation.h"
#include "config/config.h"
#include "config/config_loader.h"
#include "config/folders.h"
#include "config/languages.h"
#include "config/toml_reading.h"
#include "model/character_document.h"
#include "model/copy_name.h"
#include "ui/history_buttons.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialog_scope.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/entry.h"
#include "ui/kit/input_rules.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/qt_translations.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/tab_buttons.h"
#include "ui/table_window.h"
#include "ui/template_commands.h"

namespace rolk {
namespace {

// The window's first size and its smallest, where the screen has room for them.
constexpr QSize FIRST_SIZE(1260, 760);
constexpr QSize SMALLEST_SIZE(1100, 640);
// The answers of the questions about unsaved work, after which Cancel stays.
constexpr int SAVE_ANSWER = 0;
// Both values are positions in the answer lists that close_tab() and may_quit() hand to
// ask_choice(): Save stands first, going on without saving second.
constexpr int WITHOUT_SAVING_ANSWER = 1;
// How long a passing message stays in the status bar.
constexpr int SAVED_MESSAGE_MS = 4000;

// The name is cut twice: to 200 while it is still a std::string, so a huge one is not converted
// whole, then to 80 for showing. An empty name reads as Unnamed.
QString display_char_name(const CharacterTab* tab) {
  const std::string& name = tab->state->char_name->get();
  return name.empty() ? QString("Unnamed") : bounded_line(qstr(bounded_text(name, 200)), 80);
}

}  // namespace

ROLKApp::ROLKApp()
    : autosave_(std::make_unique<Autosave>(*this)), settings_(std::make_unique<AppSettings>()) {
  // main() has already put the saved theme in force, so on a normal start this is skipped. It
  // matters when the window is made without that step, and it runs before the widgets below take
  // their colours.
  if (settings_->theme() != theme().id) {
    set_theme(settings_->theme());
    retheme(*qApp);
  }
  choose_sheet_options(settings_->sheet_options());
  expose_as_window(this);
  setObjectName("mainWindow");
  setWindowTitle("ROLK 2nd Edition — Character Creator");
  set_colors(this, BG);
  actions_ = new AppActions(this);
  characters_ = new OpenCharacters(this);
  // The connections to characters_ are made before the new_tab() that ends the constructor, so the
  // first tab's signals already find their handlers.
  connect(characters_, &OpenCharacters::current_changed, this, [this] {
    lay_out_active();
    refresh_edit_actions();
  });
  connect(characters_, &OpenCharacters::added, this, [this](int index) {
    connect(characters_->tab(index), &CharacterTab::play_shown_changed, this, [this] { show_play_state(); });
  });
  // An edit goes to the autosave first and then to the Undo and Redo items; arsenal_changed()
  // takes the same two steps for the arsenal.
  connect(characters_, &OpenCharacters::changed, this, [this](CharacterTab* tab) {
    autosave_->tab_changed(tab);
    edits_made();
  });
  setAcceptDrops(true);
  // The filter sits on the application because a drag is delivered to the widget under the mouse,
  // not to this window. eventFilter() then picks out what concerns this window.
  qApp->installEventFilter(this);
  // Undo in the arsenal or in the main window, as the one in use has it.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { refresh_edit_actions(); });
  connect(characters_, &OpenCharacters::removed, this,
          [this](CharacterTab* tab) { autosave_->tab_closed(tab); });
  connect(characters_, &OpenCharacters::file_used, this, [this](CharacterTab* tab, const QString& path) {
    settings_->add_recent(path);
    fill_recent_menu();
    file_used(tab, path);
  });
  connect(characters_, &OpenCharacters::saved, this,
          [this](CharacterTab*, const QString& path) { show_saved_message(path); });
  menuBar()->setObjectName("menuBar");

  // Where the screen is smaller than the window's smallest size, the content scrolls instead
  // of running off the screen.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("windowScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  set_colors(scroll_, BG);
  set_colors(scroll_->viewport(), BG);
  content_ = new QWidget;
  content_->setObjectName("windowContent");
  set_colors(content_, BG);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  build_top_bar(content_);
  char_area_ = new QWidget(content_);
  char_area_->setObjectName("charArea");
  set_colors(char_area_, BG);
  auto* area_layout = new QVBoxLayout(char_area_);
  area_layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(char_area_, 1);
  statusBar()->setObjectName("statusBar");
  statusBar()->setSizeGripEnabled(false);
  // The content gets the window's smallest size less the menu and status bars, so it just fits a
  // window of that size and scrolls in a smaller one. With bars 25 and 20 high it is at least 1100
  // by 595.
  content_->setMinimumSize(SMALLEST_SIZE -
                           QSize(0, menuBar()->sizeHint().height() + statusBar()->sizeHint().height()));
  scroll_->setWidget(content_);
  setCentralWidget(scroll_);
  resize(FIRST_SIZE);
  setMinimumSize(SMALLEST_SIZE);
  party_dock_ = new QDockWidget(ui_text("party_title", "Party"), this);
  party_dock_->setObjectName("partyDock");
  addDockWidget(Qt::RightDockWidgetArea, party_dock_);
  party_dock_->hide();
  // Shown again by the window state: its roster is made once the panel shows.
  connect(party_dock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) party_roster();
  });
  // The state is restored after the party dock has been added and given its object name, because
  // restoreState() finds docks by that name.
  restoreGeometry(settings_->geometry());
  restoreState(settings_->window_state());

  connect_actions();
  set_up_campaigns();
  // The first tab comes last, as new_tab() needs the character area, the top bar's button, the
  // actions and the current campaign.
  new_tab();
}

ROLKApp::~ROLKApp() {
  // Deleted by hand while this window's members still stand; left to QObject's own clean-up of
  // children it would go after them. If the arsenal was not opened the pointer is null and this
  // does nothing.
  delete arsenal_;
  // The table window's cards look at the documents, which go with the tabs.
  delete findChild<TableWindow*>(QString(), Qt::FindDirectChildrenOnly);
  // The tabs go after this window's members: nothing they say may reach it any more.
  characters_->disconnect(this);
  // The constructor also connects this window to the tabs themselves, for play_shown_changed;
  // cutting the connections of characters_ does not cut those.
  for (CharacterTab* tab : characters_->tabs()) tab->disconnect(this);
}

void ROLKApp::connect_actions() {
  AppActions& a = *actions_;
  // Makes a handler for one command of CharacterDocument. The document is looked up when the
  // action is triggered, not when it is connected, so Save goes to the tab current at that moment,
  // and nothing happens when there is none.
  const auto on_document = [this](void (CharacterDocument::*command)()) {
    return [this, command] {
      if (CharacterDocument* doc = characters_->document(characters_->current())) (doc->*command)();
    };
  };
  connect(a.new_tab, &QAction::triggered, this, [this] { new_tab(); });
  connect(a.open, &QAction::triggered, this, on_document(&CharacterDocument::load));
  connect(a.save, &QAction::triggered, this, on_document(&CharacterDocument::save));
  connect(a.save_as, &QAction::triggered, this, on_document(&CharacterDocument::save_as));
  connect(a.export_pdf, &QAction::triggered, this, on_document(&CharacterDocument::export_sheet));
  connect(a.print, &QAction::triggered, this, on_document(&CharacterDocument::print_sheet));
  for (const auto& [action, format] :
       {std::pair{a.export_markdown, ExportFormat::Markdown}, std::pair{a.export_html, ExportFormat::Html},
        std::pair{a.export_json, ExportFormat::Json}}) {
    connect(action, &QAction::triggered, this, [this, format = format] {
      if (CharacterDocument* doc = characters_->document(characters_->current())) doc->export_as(format);
    });
  }
  connect(a.sheet_options, &QAction::triggered, this, [this] { show_sheet_options(); });
  connect(a.sheet_preview, &QAction::triggered, this, [this] { show_sheet_preview(); });
  connect(a.party, &QAction::triggered, this, [this](bool checked) {
    if (checked) {
      show_party();
    } else {
      party_dock_->hide();
    }
  });
  // isHidden() is asked rather than isVisible(): this window is not shown yet, so the dock counts
  // as not visible even when the restored state has it open.
  a.party->setChecked(!party_dock_->isHidden());
  // Follows the dock when it is opened or closed by other means than this action. setChecked()
  // sends toggled but not triggered, so the handler above does not run again.
  connect(party_dock_->toggleViewAction(), &QAction::toggled, a.party, &QAction::setChecked);
  connect(a.close_tab, &QAction::triggered, this, [this] { close_tab(active_idx()); });
  connect(a.quit, &QAction::triggered, this, &QWidget::close);
  connect(a.undo, &QAction::triggered, this, [this] { undo_in(QApplication::activeWindow()); });
  connect(a.redo, &QAction::triggered, this, [this] { undo_in(QApplication::activeWindow(), true); });
  connect(a.recent_menu, &QMenu::aboutToShow, this, [this] { fill_recent_menu(); });
  for (QAction* action : a.theme_actions) {
    action->setChecked(action->data().toInt() == static_cast<int>(theme().id));
    connect(action, &QAction::triggered, this,
            [this, action] { choose_theme(static_cast<ThemeId>(action->data().toInt())); });
  }
  connect(a.user_guide, &QAction::triggered, this, [this] { show_user_guide(this); });
  connect(a.shortcuts, &QAction::triggered, this,
          [this] { show_shortcuts(this, actions_->with_shortcuts()); });
  connect(a.about, &QAction::triggered, this, [this] { show_about(this); });
  connect(a.new_from_template, &QAction::triggered, this, [this] {
    // The template is picked before the tab is made, so cancelling leaves the window as it was. If
    // the template then cannot be loaded, the new tab stays open behind the error box.
    const auto doc = pick_template_for_new(this, campaigns_->current());
    if (!doc) return;
    new_tab();
    try {
      active_tab()->document().replace_character(*doc);
    } catch (const std::exception& e) {
      dialogs().error(this, ui_text("msg_template_title", "Template not read"), qstr(e.what()));
    }
  });
  connect(a.duplicate_character, &QAction::triggered, this, [this] { duplicate_character(); });
  connect(a.save_as_template, &QAction::triggered, this, [this] {
    if (CharacterTab* tab = active_tab()) save_as_template(*tab);
  });
  connect(a.apply_template, &QAction::triggered, this, [this] {
    if (CharacterTab* tab = active_tab()) apply_template_to(*tab);
  });
  // Ctrl+Tab and Ctrl+PgDown go to the next character, round to the first after the last.
  const auto step_tab = [this](int by) {
    const int count = static_cast<int>(characters_->size());
    // Adding count before the remainder keeps the left side from going negative, where % would
    // give a negative index. With four tabs, back from tab 0 gives (0 - 1 + 4) % 4 = 3, and on
    // from tab 3 gives (3 + 1 + 4) % 4 = 0.
    if (count > 1) switch_to((active_idx() + by + count) % count);
  };
  connect(a.next_tab, &QAction::triggered, this, [step_tab] { step_tab(1); });
  connect(a.prev_tab, &QAction::triggered, this, [step_tab] { step_tab(-1); });
  for (int i = 0; i < static_cast<int>(a.pages.size()); ++i) {
    connect(a.pages[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
      if (CharacterTab* tab = active_tab()) tab->show_page(i);
    });
  }
  // The window edits the rules in the current campaign's configuration folder; its callback loads
  // the language in force again, so open characters are costed under the new rules.
  connect(a.house_rules, &QAction::triggered, this, [this] {
    HouseRulesWindow::open(
        this, [this] { reload_rules(); }, campaigns_->current().config_dir());
  });
  // The top bar's play button triggers this same action. show_play_state() then sets the check
  // mark from the tab itself, which also clears it when there is no tab to show a panel.
  connect(a.play_panel, &QAction::triggered, this, [this](bool shown) {
    if (CharacterTab* tab = active_tab()) tab->set_play_shown(shown);
    show_play_state();
  });
  connect(a.table, &QAction::triggered, this, [this] { TableWindow::open(this, *characters_); });
  fill_recent_menu();
  refresh_edit_actions();
}

// Built afresh each time the menu is about to open, and also when a file is used or the list is
// cleared. clear() deletes the old entries that belong to the menu, so no pointer to one may be
// kept.
void ROLKApp::fill_recent_menu() {
  QMenu* menu = actions_->recent_menu;
  menu->clear();
  const QStringList files = settings_->recent_files();
  for (int i = 0; i < files.size(); ++i) {
    // The number is the entry's mnemonic; an '&' of the path is shown as written.
    QString shown = files[i];
    // The first nine entries get 1 to 9 and the tenth gets 0, since (9 + 1) % 10 is 0. The
    // replacement changes the copy made above; files[i] keeps the real path for opening.
    QAction* item = menu->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(shown.replace('&', "&&")));
    item->setObjectName(QString("recent%1").arg(i));
    item->setData(files[i]);
    connect(item, &QAction::triggered, this, [this, path = files[i]] { open_recent(path); });
  }
  if (files.isEmpty()) {
    menu->addAction(ui_text("recent_none", "No recent files"))->setEnabled(false);
  }
  menu->addSeparator();
  QAction* clear = menu->addAction(ui_text("act_clear_recent", "&Clear List"));
  clear->setObjectName("recentClear");
  clear->setEnabled(!files.isEmpty());
  connect(clear, &QAction::triggered, this, [this] {
    settings_->clear_recent();
    fill_recent_menu();
  });
}

// The menu lists paths without looking at the disk, so a file moved or deleted since is found out
// here. Its entry is dropped and the menu filled again before the user is told.
void ROLKApp::open_recent(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    settings_->remove_recent(path);
    fill_recent_menu();
    dialogs().warning(
        this, ui_text("msg_recent_missing_title", "File not found"),
        ui_text("msg_recent_missing_body", "'{file}' no longer exists. It was removed from the recent files.")
            .replace("{file}", path));
    return;
  }
  // Takes the same way as files named on the command line: an untouched single tab is used first,
  // otherwise a new one is made.
  open_character_files(*this, {std::filesystem::path(path.toStdString())});
}

// The choice is saved and the check marks are set before the early return, so the marks are also
// right when the theme picked is the one already in force.
void ROLKApp::choose_theme(ThemeId id) {
  settings_->set_theme(id);
  for (QAction* action : actions_->theme_actions)
    action->setChecked(action->data().toInt() == static_cast<int>(id));
  if (id == theme().id) return;
  set_theme(id);
  retheme(*qApp);
}

void ROLKApp::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  fit_to_screen();
}

// The minimum is lowered before the resize, since a window cannot be made smaller than its
// minimum. With 1024 by 768 available and a frame of 10 by 30, room is 1014 by 738: the minimum
// becomes 1014 by 640, and a first size of 1260 by 760 shrinks to 1014 by 738.
void ROLKApp::fit_to_screen() {
  const QScreen* where = screen();
  if (where == nullptr) return;
  // The frame the window manager adds is known once the window is shown; until then none.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize room = where->availableGeometry().size() - frame;
  setMinimumSize(SMALLEST_SIZE.boundedTo(room));
  if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
}

void ROLKApp::build_top_bar(QWidget* content) {
  auto* bar = new QFrame(content);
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
  new_tab_btn_->setToolTip(shortcut_tooltip(actions_->new_tab));
  row->addWidget(new_tab_btn_);
  arsenal_btn_ = mk_btn(
      bar, "⚔ The Arsenal", [this] { open_arsenal(); }, ACCENT3, "white", true);
  arsenal_btn_->setObjectName("arsenalButton");
  row->addWidget(arsenal_btn_);

  // The play panel's switch: the panel belongs to the tab shown, whose page stays beside it.
  play_btn_ = mk_btn(
      bar, ui_text("btn_play", "♥"), [this] { actions_->play_panel->trigger(); }, NAV_INACT, "white", true);
  play_btn_->setObjectName("playButton");
  name_symbol_button(play_btn_, "a11y_play_panel", "Play panel");
  play_btn_->setToolTip(shortcut_tooltip(actions_->play_panel));

  tab_strip_ = new TabStrip(bar, CARD);
  tab_strip_->setObjectName("tabStrip");
  tab_strip_->content()->setObjectName("tabButtons");
  tab_strip_->row()->setContentsMargins(4, 0, 4, 0);
  tab_strip_->row()->setSpacing(1);
  row->addWidget(tab_strip_, 1);
  // The strip scrolls and holds the buttons, TabButtons makes them from characters_. A press comes
  // back as a signal to switch_to() or close_tab(), so the buttons do not change the current tab
  // themselves.
  tab_buttons_ = new TabButtons(tab_strip_, characters_, this);
  connect(tab_buttons_, &TabButtons::activated, this, &ROLKApp::switch_to);
  connect(tab_buttons_, &TabButtons::close_requested, this, &ROLKApp::close_tab);
  connect(tab_buttons_, &TabButtons::buttons_changed, this, &ROLKApp::tabs_changed);

  // The play button is put in the row here, after the stretching tab strip, and so stands to the
  // right of the tabs.
  row->addWidget(play_btn_);
  // With a single language there is nothing to choose: no drop-down is made, lang_combo_ stays
  // null and show_lang_in_force() returns at once.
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
    // activated is sent for a choice made by the user, not when the program sets the index, so
    // putting the drop-down back after a refused switch does not start another one.
    connect(lang_combo_, &QComboBox::activated, this,
            [this](int) { on_lang_change(lang_combo_->currentText()); });
    row->addWidget(lang_combo_);
  }
  // The cast relies on the constructor having given the content a QVBoxLayout before calling this;
  // the bar becomes its first row.
  static_cast<QVBoxLayout*>(content->layout())->addWidget(bar);
}

// Also used to undo a choice: when a switch fails or has to wait, the drop-down already shows the
// language picked, and this sets it back to the one in force.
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
  // The items carry the language codes as their data, so the order shown can be compared with the
  // wanted one without going by the labels.
  for (int i = 0; i < lang_combo_->count(); ++i) shown << lang_combo_->itemData(i).toString();
  if (shown != codes) {
    lang_combo_->clear();
    for (const QString& code : codes) {
      // The search finds an entry for each code, as the codes were taken from LANGS() just above;
      // that is why the result is used without a check.
      const auto it = std::find_if(LANGS().begin(), LANGS().end(), [&](const LangEntry& lang) {
        return QString::fromStdString(lang.code) == code;
      });
      lang_combo_->addItem(QString::fromStdString(it->label), code);
    }
  }
  lang_combo_->setCurrentIndex(lang_combo_->findData(QString::fromStdString(current_lang())));
}

CharacterTab* ROLKApp::active_tab() const { return characters_->current_tab(); }

// Gives back the name of the character that received the weapon. No value means there was no tab
// to take it, which differs from an empty string: that is a character without a name.
std::optional<std::string> ROLKApp::add_weapon_to_shown(WeaponRecordPtr weapon) {
  CharacterTab* tab = active_tab();
  if (tab == nullptr) return std::nullopt;
  tab->add_weapon(std::move(weapon));
  return tab->state->char_name->get();
}

void ROLKApp::show_saved_message(const QString& path) {
  const QFileInfo file(path);
  const QString text = ui_text("status_char_saved", "Character saved: {file}");
  const QFontMetrics metrics(statusBar()->font());
  // The file name is shown whole and the folder gets what is left. In a bar 800 wide, with 300 for
  // the message and an average character of 8, room is 800 - 300 - 32 = 468. When not even an
  // ellipsis and a slash fit, the folder is left out.
  const int room = statusBar()->width() -
                   metrics.horizontalAdvance(QString(text).replace("{file}", file.fileName())) -
                   4 * metrics.averageCharWidth();
  const QString folder = QDir::toNativeSeparators(file.absolutePath()) + QDir::separator();
  const QString shown_folder = room > metrics.horizontalAdvance(QStringLiteral("…/"))
                                   ? metrics.elidedText(folder, Qt::ElideMiddle, room)
                                   : QString();
  statusBar()->showMessage(QString(text).replace("{file}", shown_folder + file.fileName()), SAVED_MESSAGE_MS);
}

void ROLKApp::new_tab() {
  auto* tab = new CharacterTab(char_area_);
  // The campaign is set before add() makes the tab known, so nobody sees it without one.
  tab->document().set_campaign(campaigns_->current(), {});
  // Kept hidden until lay_out_active() shows it as the current tab; otherwise it could share the
  // area with the tab still on view.
  tab->hide();
  name_file_buttons(tab);
  char_area_->layout()->addWidget(tab);
  characters_->add(tab);
  new_tab_btn_->setText(button_label(ui_text("btn_new_tab", "+ New Character")));
  switch_to(characters_->size() - 1);
  // A new character starts at its name, the first thing to type; no button carries the focus
  // mark before the keyboard is used.
  if (auto* name = tab->findChild<QWidget*>("charName")) name->setFocus();
}

void ROLKApp::duplicate_character() {
  CharacterTab* source = active_tab();
  if (source == nullptr) return;
  Json doc;
  try {
    // A half-typed field that no document can hold is said before any tab is made.
    doc = to_dict(*source->state);
  } catch (const std::exception& e) {
    dialogs().error(this, "Error", "Could not copy the character:\n" + qstr(e.what()));
    return;
  }
  // The function passed in tells copy_name() whether an open tab already bears a name. Characters
  // that are saved but not open are not looked at.
  doc["name"] = copy_name(source->state->char_name->get(), [this](const std::string& name) {
    for (const CharacterTab* tab : characters_->tabs())
      if (tab->state->char_name->get() == name) return true;
    return false;
  });
  // Campaign and configuration are taken from the original first, because new_tab() makes another
  // tab the active one and gives it the current campaign.
  const Campaign campaign = source->document().campaign();
  const ConfigPtr cfg = source->document().config();
  new_tab();
  CharacterTab* copy = active_tab();
  // In the original's campaign and costed as it is, whatever rules a new character would get.
  copy->document().set_campaign(campaign,
                                campaigns_->is_current(campaign) ? QString() : campaign_name(campaign));
  // The configuration is set before the character is loaded, so the document is read under the
  // original's rules and not under those new_tab() left in place.
  copy->document().set_config(cfg);
  try {
    copy->document().replace_character(doc);
  } catch (const std::exception& e) {
    dialogs().error(this, "Error", "Could not copy the character:\n" + qstr(e.what()));
  }
}

// Runs when the current tab changes. A tab that load_language() put off is brought up to date
// before it becomes visible; if that fails the error is shown and the tab appears all the same.
void ROLKApp::lay_out_active() {
  CharacterTab* shown = active_tab();
  if (shown != nullptr) {
    try {
      shown->catch_up();  // a language switch or new rules left for when it shows
    } catch (const std::exception& e) {
      dialogs().error(this, "Language switch", QString::fromStdString(e.what()));
    }
  }
  for (CharacterTab* tab : characters_->tabs()) tab->setVisible(tab == shown);
  // The open preview moves on to the new tab; when there is no tab it is handed null.
  if (preview_ != nullptr) preview_->follow(active_tab());
  show_play_state();
}

// Copies the state of the tab into the menu item and the button, not the other way round.
// setChecked() does not send triggered, so the tab's panel is not switched again from here.
void ROLKApp::show_play_state() {
  const CharacterTab* tab = active_tab();
  const bool shown = tab != nullptr && tab->play_shown();
  actions_->play_panel->setChecked(shown);
  if (play_btn_ != nullptr) set_btn_colors(play_btn_, shown ? ACCENT : NAV_INACT);
}

// Does nothing before the roster exists; party_roster() calls this once it has made one. A roster
// already on the campaign's folder is left as it is.
void ROLKApp::show_party_folder() {
  if (party_ == nullptr) return;
  const Campaign& campaign = campaigns_->current();
  if (party_->folder() != campaign.characters_dir())
    party_->set_folder(campaign.characters_dir(), campaigns_->config_for(campaign));
}

RosterWindow* ROLKApp::show_party() {
  party_dock_->show();
  // A panel tabbed behind another comes to the front.
  party_dock_->raise();
  return party_roster();
}

RosterWindow* ROLKApp::party_roster() {
  // Made once, by whichever comes first: the dock becoming visible or show_party(). Later calls
  // return the same roster.
  if (party_ == nullptr) {
    party_ = new RosterWindow(characters_, party_dock_);
    connect(party_, &RosterWindow::show_requested, this, [this](CharacterTab* tab) {
      // The tab is looked up by its pointer, and a negative index, for one no longer open, leaves
      // the current tab alone.
      if (const int index = characters_->index_of(tab); index >= 0) switch_to(index);
      raise();
      activateWindow();
    });
    connect(party_, &RosterWindow::open_requested, this, [this](const QString& path) {
      open_character_files(*this, {std::filesystem::path(path.toStdString())});
      raise();
      activateWindow();
    });
    party_dock_->setWidget(party_);
    show_party_folder();
  }
  return party_;
}

SheetPreview* ROLKApp::show_sheet_preview() {
  if (preview_ == nullptr) {
    preview_ = new SheetPreview(this);
    preview_->setAttribute(Qt::WA_DeleteOnClose);
    // A new preview has missed the earlier tab changes, so it is given the current tab here; later
    // changes reach it through lay_out_active().
    preview_->follow(active_tab());
  }
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
  return preview_;
}

SheetOptionsDialog* ROLKApp::show_sheet_options() {
  auto* dialog = new SheetOptionsDialog(this, chosen_sheet_options());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // open() returns at once, so the options are applied when the dialog is accepted; cancelling it
  // changes nothing.
  connect(dialog, &QDialog::accepted, this, [this, dialog] { apply_sheet_options(dialog->options()); });
  dialog->open();
  return dialog;
}

void ROLKApp::apply_sheet_options(const SheetOptions& options) {
  choose_sheet_options(options);
  settings_->set_sheet_options(options);
  // Redrawn last, after the new options are in force, so an open preview shows them.
  if (preview_ != nullptr) preview_->redraw();
}

void ROLKApp::switch_to(int idx) {
  if (idx == active_idx()) return;
  // The focus leaves the old tab while that is still the current one; set_current() then leads to
  // lay_out_active(), which hides it.
  drop_focus_within(active_tab());
  characters_->set_current(idx);
}

void ROLKApp::close_tab(int idx) {
  CharacterTab* tab = characters_->tab(idx);
  // The last tab cannot be closed, so the window keeps a character to show. An index without a tab
  // is ignored.
  if (characters_->size() <= 1 || tab == nullptr) return;
  // A command of the tab may be waiting for a dialog's answer: the tab goes once none runs.
  if (dialog_running()) {
    // The delayed call keeps the tab and not its index, because other tabs may be closed or added
    // before the dialog ends.
    when_no_dialog(tab, [this, tab] { close_tab(characters_->index_of(tab)); });
    return;
  }
  if (tab->state->unsaved()) {
    const QString text =
        ui_text("msg_close_unsaved", "'{name}' has unsaved changes.\nSave them before closing?")
            .replace("{name}", display_char_name(tab));
    const int answer = dialogs().ask_choice(
        this, ui_text("msg_unsaved_title", "Unsaved changes"), text,
        {ui_text("btn_save_answer", "Save"), ui_text("btn_close_without_saving", "Close without Saving")});
    if (answer == SAVE_ANSWER) {
      tab->document().save();  // asks for a file where it has none
      // save() can be cancelled or fail without saying so here; a tab still marked unsaved
      // afterwards stays open. An answer other than the two offered keeps it open too.
      if (tab->state->unsaved()) return;
    } else if (answer != WITHOUT_SAVING_ANSWER) {
      return;
    }
  }
  // Looked up again: the tabs may have moved while the question was open.
  idx = characters_->index_of(tab);
  if (idx < 0) return;
  // After the removal the index may lie past the end. Closing tab 2 of three leaves two tabs, and
  // min(2, 1) picks tab 1; closing tab 0 picks the new tab 0.
  characters_->remove(idx);
  // The tab now at the closed one's place is shown.
  switch_to(std::min(idx, characters_->size() - 1));
}

void ROLKApp::arsenal_changed() {
  autosave_->arsenal_changed();
  edits_made();
}

void ROLKApp::edits_made() {
  // Ctrl+Z and Ctrl+Y work at once, before the step is complete and the items are named.
  actions_->undo->setEnabled(true);
  actions_->redo->setEnabled(true);
  refresh_edit_actions();
}

// Undo and Redo act on the arsenal while its window is the active one, otherwise on the current
// tab. Without a tab the history is null and is passed on as such.
void ROLKApp::refresh_edit_actions() {
  const bool in_arsenal = arsenal_ != nullptr && QApplication::activeWindow() == arsenal_;
  const History* history = in_arsenal                ? &arsenal_->history()
                           : active_tab() != nullptr ? active_tab()->state->history.get()
                                                     : nullptr;
  if (history == nullptr || !history->writing()) {
    name_history_actions(actions_->undo, actions_->redo, history);
    return;
  }
  // A step being recorded is complete once control is back in the event loop.
  if (edit_refresh_posted_) return;
  // One refresh serves a whole burst of edits: while it is posted, further calls return above. The
  // flag is cleared before the posted call runs, so that call can post another if a step is still
  // being recorded.
  edit_refresh_posted_ = true;
  QTimer::singleShot(0, this, [this] {
    edit_refresh_posted_ = false;
    refresh_edit_actions();
  });
}

// The buttons are found in the tab by object name, and one that is missing is skipped. Called for
// a new tab and again after a language switch, when the tooltips have to be written anew.
void ROLKApp::name_file_buttons(CharacterTab* tab) {
  const std::pair<const char*, QAction*> named[] = {
      {"io_btn_save", actions_->save},
      {"io_btn_save_as", actions_->save_as},
      {"io_btn_load", actions_->open},
      {"io_btn_pdf", actions_->export_pdf},
  };
  for (const auto& [name, action] : named) {
    if (auto* button = tab->findChild<QPushButton*>(name)) button->setToolTip(shortcut_tooltip(action));
  }
}

void ROLKApp::tabs_changed() {
  // Matches close_tab(), which refuses to close the last tab.
  actions_->close_tab->setEnabled(characters_->size() > 1);
  // The buttons are made after everything else of the window: Tab reaches them where they are
  // shown, between the arsenal button and the language drop-down.
  tab_buttons_->chain_after(arsenal_btn_);
}

void ROLKApp::open_arsenal() {
  // Made on first use and kept in arsenal_; a later call brings the same window to the front.
  if (arsenal_ == nullptr) {
    arsenal_ = new ArsenalWindow(this);
    // Closing the main window quits the program: the arsenal never keeps it running.
    arsenal_->setAttribute(Qt::WA_QuitOnClose, false);
  }
  arsenal_->show();
  arsenal_->raise();
  arsenal_->activateWindow();
}

// The object given may be a widget, a native window or null. A widget is placed by the window it
// belongs to, a QWindow by comparing it with the arsenal's handle; for the rest the active window
// decides. What does not belong to the arsenal goes to the current tab.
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

// Returns true when the window may close: nothing is unsaved, the user goes without saving, or the
// saving has worked for all of it. Cancel and a save that did not go through give false.
bool ROLKApp::may_quit() {
  QStringList names;
  for (const auto* tab : characters_->tabs())
    if (tab->state->unsaved()) names << "'" + display_char_name(tab) + "'";
  QStringList lines;
  // Two unsaved characters, Ann and one without a name, give the count 2 and the list 'Ann',
  // 'Unnamed'. The names go in last, so a name that contains {count} is left as typed.
  if (!names.isEmpty())
    lines << ui_text("msg_quit_unsaved", "{count} character(s) have unsaved changes:\n{names}")
                 .replace("{count}", QString::number(names.size()))
                 .replace("{names}", names.join(", "));
  const bool arsenal_unsaved = arsenal_ != nullptr && arsenal_->unsaved();
  if (arsenal_unsaved) lines << ui_text("msg_arsenal_unsaved", "The arsenal has unsaved weapons.");
  if (lines.isEmpty()) return true;
  const QString text = lines.join("\n") + "\n\n" + ui_text("msg_quit_save", "Save before quitting?");
  const int answer = dialogs().ask_choice(
      this, ui_text("msg_unsaved_title", "Unsaved changes"), text,
      {ui_text("btn_save_answer", "Save"), ui_text("btn_quit_without_saving", "Quit without Saving")});
  if (answer == WITHOUT_SAVING_ANSWER) return true;
  if (answer != SAVE_ANSWER) return false;
  // Each unsaved character in turn, shown while it is saved; one that stays unsaved (its file
  // dialog cancelled, its save failed) keeps the program running.
  for (int i = 0; i < characters_->size(); ++i) {
    CharacterTab* tab = characters_->tab(i);
    if (!tab->state->unsaved()) continue;
    switch_to(i);
    tab->document().save();
    if (tab->state->unsaved()) return false;
  }
  if (arsenal_unsaved) {
    // The arsenal is saved after the characters, so a cancelled character save returns before the
    // arsenal is touched.
    arsenal_->save();
    if (arsenal_->unsaved()) return false;
  }
  return true;
}

namespace {

// The local character files (by their name, *.json) of a drag, in its order.
std::vector<std::filesystem::path> dragged_characters(const QMimeData* data) {
  // Links to other machines and files with another ending are passed over; the case of the ending
  // does not matter, so hero.JSON counts. An empty result tells eventFilter() that the drag is not
  // for it.
  std::vector<std::filesystem::path> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(".json", Qt::CaseInsensitive))
      files.emplace_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

void ROLKApp::show_in_front() {
  // raise() does not bring back a minimised window, so it is restored first. main() uses this when
  // a second start hands its files over.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

bool ROLKApp::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter sees the events of the whole application, so this cheap test comes first; false
  // lets an event go on to its own receiver.
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Drops on widgets of other windows, such as the arsenal, are left to those windows.
  if (widget == nullptr || widget->window() != this) return false;
  // The cast holds for all three types, as QDragEnterEvent and QDragMoveEvent derive from
  // QDropEvent.
  auto* drop = static_cast<QDropEvent*>(event);
  const std::vector<std::filesystem::path> files = dragged_characters(drop->mimeData());
  if (files.empty()) return false;
  // The enter and move events are accepted as well as the drop: without that Qt would not deliver
  // the drop.
  drop->acceptProposedAction();
  if (type == QEvent::Drop) {
    // Opened once the drop is over, so the file manager is not kept waiting on error boxes.
    QTimer::singleShot(0, this, [this, files] { open_character_files(*this, files); });
  }
  // true ends the event here, so a text field under the mouse does not also insert the path as
  // text.
  return true;
}

void ROLKApp::closeEvent(QCloseEvent* event) {
  if (put_off_close(this, event)) return;
  if (!may_quit()) {
    event->ignore();
    return;
  }
  // Stored only for a close that goes ahead; the constructor restores both at the next start.
  settings_->set_window(saveGeometry(), saveState());
  event->accept();
}

void ROLKApp::on_lang_change(const QString& label) {
  for (const auto& lang : LANGS()) {
    if (QString::fromStdString(lang.label) == label) {
      switch_language(lang.code);
      break;
    }
  }
  // Runs whether or not the switch worked, so the drop-down ends on the language really in force.
  show_lang_in_force();
}

void ROLKApp::switch_language(const std::string& lang_code) {
  // Picking the language in force costs nothing. reload_rules() calls load_language() directly,
  // because it has to load that same language again.
  if (lang_code == current_lang()) return;
  load_language(lang_code, false);
}

void ROLKApp::reload_rules() { load_language(current_lang(), true); }

void ROLKApp::load_language(const std::string& lang_code, bool same_language) {
  // Every page is built again: not under a dialog that one of them shows.
  if (dialog_running()) {
    // The language code is captured by value, since the caller's string may be gone by the time
    // the dialog closes.
    when_no_dialog(this, [this, lang_code, same_language] { load_language(lang_code, same_language); });
    show_lang_in_force();
    return;
  }
  try {
    // This is the step that can refuse. The handlers below return before a page or label has been
    // touched, so the window stays in the old language.
    campaigns_->apply_language(lang_code);
  } catch (const TomlSyntaxError& e) {
    dialogs().error(this, "Language not switched", QString::fromStdString(e.what()));
    show_lang_in_force();
    return;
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
  use_qt_translations(lang_code);
  for (auto* tab : characters_->tabs()) {
    // The try stands inside the loop, so a character that cannot be rebuilt is reported and the
    // remaining tabs still get their turn.
    try {
      // Only the tab shown is built again now; the others when they are next shown.
      // Each character is costed under its own campaign's house rules.
      const ConfigPtr cfg = campaigns_->config_for(tab->document().campaign());
      if (tab != active_tab()) {
        // The new configuration waits in the tab until lay_out_active() calls catch_up() on it,
        // which spreads the work of rebuilding many open characters.
        tab->rebuild_when_shown(cfg, same_language);
        continue;
      }
      // New rules of the same language change no stored key: the characters and their
      // histories stay, only the pages are built again.
      if (same_language) {
        tab->rebuild_for_rules(cfg);
      } else {
        tab->rebuild_for_language(cfg);
      }
    } catch (const std::exception& e) {
      dialogs().error(this, "Language switch", QString::fromStdString(e.what()));
    }
  }
  // The top bar speaks the new language at once, not only from the next new tab on.
  new_tab_btn_->setText(button_label(ui_text("btn_new_tab", "+ New Character")));
  // The actions are relabelled before the tooltips below are made from them.
  // refresh_edit_actions() follows because Undo and Redo are named after their history, not just
  // by a fixed text.
  actions_->relabel();
  refresh_edit_actions();
  if (preview_ != nullptr) preview_->relabel();
  name_symbol_button(play_btn_, "a11y_play_panel", "Play panel");
  play_btn_->setToolTip(shortcut_tooltip(actions_->play_panel));
  // The table window is not held in a member, so an open one is looked for among the direct
  // children; the destructor finds it the same way.
  if (auto* table = findChild<TableWindow*>(QString(), Qt::FindDirectChildrenOnly)) table->relabel();
  party_dock_->setWindowTitle(ui_text("party_title", "Party"));
  if (party_ != nullptr) party_->relabel();
  new_tab_btn_->setToolTip(shortcut_tooltip(actions_->new_tab));
  for (CharacterTab* tab : characters_->tabs()) name_file_buttons(tab);
  tab_strip_->name_arrows();
  tab_buttons_->relabel_all();
  if (arsenal_ != nullptr) arsenal_->refresh_title();
  show_lang_in_force();
}

}  // namespace rolk
