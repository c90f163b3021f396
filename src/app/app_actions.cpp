/*
 * Builds the main window's menu bar in one pass and keeps its texts replaceable. The constructor
 * creates menus and actions with empty text, and each one is noted in labelled_ with its string
 * key and fallback text. relabel() walks that table to set the texts, so it closes the constructor
 * and can run again whenever the UI strings change. Commands made through make() also enter
 * ordered_, from which with_shortcuts() picks those that have keys. plain_text() and
 * shortcut_tooltip() go the other way, turning an action's menu text into text for buttons and
 * tooltips.
 */
#include "app/app_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "ui/character_tab.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/theme.h"

namespace rolk {
namespace {

// The platform's keys for a command, or `own` where the platform has none for it.
QList<QKeySequence> keys_or(QKeySequence::StandardKey standard, const QKeySequence& own) {
  // The platform's list is returned whole, alternatives included; `own` is added only to an empty
  // list, so it never competes with a platform key.
  QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
  if (keys.isEmpty()) keys << own;
  return keys;
}

struct ThemeLabel {
  const char* key;
  const char* fallback;
};
// Matched to themes() by position: the constructor reads entry i for theme i. The order must
// agree, and a theme added there needs an entry here, or the index runs past the end.
constexpr std::array<ThemeLabel, 3> THEME_LABELS = {{
    {"theme_dark", "&Dark"},
    {"theme_light", "&Light"},
    {"theme_high_contrast", "&High Contrast"},
}};

}  // namespace

// Two steps undo the menu's ampersand rules. The pattern removes the last '&' of each run, so
// "Save &As" becomes "Save As" and "A && B" becomes "A & B". Pairs left over from longer runs are
// then halved: "&&&&", which a menu shows as "&&", first becomes "&&&" and then "&&".
QString plain_text(const QAction* action) {
  QString text = action->text();
  text.remove(QRegularExpression("&(?!&)"));
  return text.replace("&&", "&");
}

// shortcut() is the first of the action's keys, so the order given to setShortcuts() decides which
// one the tooltip names. An action without keys gets its bare text, with no empty brackets.
QString shortcut_tooltip(const QAction* action) {
  const QKeySequence keys = action->shortcut();
  if (keys.isEmpty()) return plain_text(action);
  return plain_text(action) + " (" + keys.toString(QKeySequence::NativeText) + ")";
}

// The order of the calls is the order in the menus, except where insertAction() moves an entry
// afterwards. Ownership is Qt's: this object belongs to the window and the actions to their menus,
// so the public pointers must not be deleted by their users.
AppActions::AppActions(QMainWindow* window) : QObject(window) {
  QMenu* file = make_menu(window, "menuFile", "menu_file", "&File");
  new_tab = make(file, "actNewTab", "act_new_tab", "&New Character");
  new_tab->setShortcuts(QKeySequence::New);
  open = make(file, "actOpen", "act_open", "&Open…");
  open->setShortcuts(QKeySequence::Open);
  recent_menu = file->addMenu(QString());
  recent_menu->setObjectName("menuRecent");
  labelled_.push_back({recent_menu, "menu_recent", "Open &Recent"});
  file->addSeparator();
  new_campaign = make(file, "actNewCampaign", "act_new_campaign", "New Ca&mpaign…");
  open_campaign = make(file, "actOpenCampaign", "act_open_campaign", "Open Campai&gn…");
  recent_campaigns = file->addMenu(QString());
  recent_campaigns->setObjectName("menuRecentCampaigns");
  labelled_.push_back({recent_campaigns, "menu_recent_campaigns", "Recent Campai&gns"});
  import_house_rules = make(file, "actImportHouseRules", "act_import_house_rules", "&Import House Rules…");
  export_campaign = make(file, "actExportCampaign", "act_export_campaign", "E&xport Campaign…");
  file->addSeparator();
  save = make(file, "actSave", "act_save", "&Save");
  save->setShortcuts(QKeySequence::Save);
  save_as = make(file, "actSaveAs", "act_save_as", "Save &As…");
  save_as->setShortcuts(keys_or(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
  // The sheet: the desktop's print key prints, so exporting takes Ctrl+E.
  export_pdf = make(file, "actExportPdf", "act_export_pdf", "&Export PDF…");
  export_pdf->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_E)});
  QMenu* export_menu = file->addMenu(QString());
  export_menu->setObjectName("menuExport");
  labelled_.push_back({export_menu, "menu_export", "E&xport As"});
  export_markdown = make(export_menu, "actExportMarkdown", "act_export_markdown", "&Markdown…");
  export_html = make(export_menu, "actExportHtml", "act_export_html", "&HTML Page…");
  export_json = make(export_menu, "actExportJson", "act_export_json", "&JSON…");
  sheet_options = make(file, "actSheetOptions", "act_sheet_options", "S&heet Options…");
  print = make(file, "actPrint", "act_print", "&Print…");
  print->setShortcuts(keys_or(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
  file->addSeparator();
  close_tab = make(file, "actCloseTab", "act_close_tab", "&Close Tab");
  close_tab->setShortcuts(keys_or(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)));
  quit = make(file, "actQuit", "act_quit", "&Quit");
  quit->setShortcuts(keys_or(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
  // An explicit role, because macOS otherwise guesses from the text which entries belong in the
  // application menu, and these texts change with the language.
  quit->setMenuRole(QAction::QuitRole);

  QMenu* edit = make_menu(window, "menuEdit", "menu_edit", "&Edit");
  undo = make(edit, "actUndo", "act_undo", "&Undo");
  redo = make(edit, "actRedo", "act_redo", "&Redo");
  // The program's history answers these keys in every window, the arsenal's included; Shift
  // with Z redoes, as Ctrl+Y does.
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  // Ctrl+Shift+Z stands first, so it is the one shortcut_tooltip() shows.
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  undo->setShortcutContext(Qt::ApplicationShortcut);
  redo->setShortcutContext(Qt::ApplicationShortcut);

  QMenu* view = make_menu(window, "menuView", "menu_view", "&View");
  QMenu* theme_menu = view->addMenu(QString());
  theme_menu->setObjectName("menuTheme");
  labelled_.push_back({theme_menu, "menu_theme", "&Theme"});
  // An action group is exclusive by default, so checking one theme unchecks the one before it.
  theme_group = new QActionGroup(this);
  for (std::size_t i = 0; i < themes().size(); ++i) {
    QAction* action = theme_menu->addAction(QString());
    action->setObjectName(QString("actTheme_") + themes()[i].key);
    action->setCheckable(true);
    // The theme's id travels with the action as an int, so a handler can tell the choice without
    // comparing texts or positions.
    action->setData(static_cast<int>(themes()[i].id));
    theme_group->addAction(action);
    // Theme entries bypass make(), so they are relabelled like the rest but stay out of ordered_
    // and with_shortcuts().
    labelled_.push_back({action, THEME_LABELS[i].key, THEME_LABELS[i].fallback});
    theme_actions.push_back(action);
  }
  sheet_preview = make(view, "actSheetPreview", "act_sheet_preview", "Sheet &Preview");
  party = make(view, "actParty", "act_party", "Part&y");
  // The party's panel shows or hides.
  party->setCheckable(true);
  table = make(view, "actTable", "act_table", "&Table");
  table->setShortcuts({QKeySequence(Qt::Key_F9)});
  view->addSeparator();
  next_tab = make(view, "actNextTab", "act_next_tab", "&Next Character");
  next_tab->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
  prev_tab = make(view, "actPrevTab", "act_prev_tab", "Pre&vious Character");
  // Shift with Tab comes as Backtab.
  prev_tab->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
  QMenu* pages_menu = view->addMenu(QString());
  pages_menu->setObjectName("menuPages");
  labelled_.push_back({pages_menu, "menu_pages", "&Go to Page"});
  for (int i = 0; i < CharacterTab::page_count(); ++i) {
    const CharacterTab::PageTitle title = CharacterTab::page_title(i);
    // The empty object name is a placeholder: the real one is numbered from 1 and set on the next
    // line.
    QAction* page = make(pages_menu, "", title.key, title.fallback);
    page->setObjectName(QString("actPage%1").arg(i + 1));
    // Relies on make() having just appended this page's entry; nothing may be added to labelled_
    // in between.
    labelled_.back().literal = true;
    // Qt's digit keys are consecutive, so i = 0 gives Alt+1 and i = 6 gives Alt+7. The sum leaves
    // the digits after Key_9, which allows nine pages at most.
    page->setShortcuts({QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i))});
    pages.push_back(page);
  }
  view->addSeparator();
  house_rules = make(view, "actHouseRules", "act_house_rules", "&House Rules…");

  QMenu* help = make_menu(window, "menuHelp", "menu_help", "&Help");
  user_guide = make(help, "actUserGuide", "act_user_guide", "&User Guide");
  user_guide->setShortcuts(keys_or(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
  shortcuts = make(help, "actShortcuts", "act_shortcuts", "&Keyboard Shortcuts");
  help->addSeparator();
  about = make(help, "actAbout", "act_about", "&About ROLK2nd_CharGen");
  about->setMenuRole(QAction::AboutRole);

  // Templates: two commands in the File menu, and a Character menu before the View menu.
  new_from_template = make(file, "actNewFromTemplate", "act_new_from_template", "New from &Template…");
  // make() has already appended the action to the File menu; inserting it again moves it rather
  // than showing it twice. Both this one and the next go directly before Open, so the menu reads
  // New, New from Template, Duplicate, Open.
  file->insertAction(open, new_from_template);
  duplicate_character =
      make(file, "actDuplicateCharacter", "act_duplicate_character", "&Duplicate Character");
  file->insertAction(open, duplicate_character);
  save_as_template = make(file, "actSaveAsTemplate", "act_save_as_template", "Save as Temp&late…");
  file->insertAction(export_pdf, save_as_template);
  QMenu* character = make_menu(window, "menuCharacter", "menu_character", "&Character");
  // make_menu() put Character after Help; this moves it, giving File, Edit, Character, View, Help.
  window->menuBar()->insertAction(view->menuAction(), character->menuAction());
  apply_template = make(character, "actApplyTemplate", "act_apply_template", "&Apply Template…");
  character->addSeparator();
  play_panel = make(character, "actPlayPanel", "act_play_panel", "&Play Panel");
  play_panel->setCheckable(true);
  play_panel->setShortcuts({QKeySequence(Qt::Key_F8)});
  // Must come last: until now the entries have no text, and an entry added to labelled_ later
  // would stay blank until the next call.
  relabel();
}

// Only the pointers `key` and `fallback` are stored, so both texts must outlive this object, as
// string literals do. The name is for finding the action in code and is not shown.
QAction* AppActions::make(QMenu* menu, const char* name, const char* key, const char* fallback) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(name);
  labelled_.push_back({action, key, fallback});
  ordered_.push_back(action);
  return action;
}

// Records the menu's action rather than the menu, while the submenus record the QMenu itself;
// relabel() accepts both.
QMenu* AppActions::make_menu(QMainWindow* window, const char* name, const char* key, const char* fallback) {
  QMenu* menu = window->menuBar()->addMenu(QString());
  menu->setObjectName(name);
  labelled_.push_back({menu->menuAction(), key, fallback});
  return menu;
}

// Keeps the order in which make() ran, which insertAction() does not change. The keys are looked
// up at each call, so shortcuts changed later are respected.
std::vector<QAction*> AppActions::with_shortcuts() const {
  std::vector<QAction*> out;
  for (QAction* action : ordered_)
    if (!action->shortcuts().isEmpty()) out.push_back(action);
  return out;
}

// Can be called any number of times: each text is built afresh from its key, never from the text
// now shown, so ampersands are not doubled twice.
void AppActions::relabel() {
  for (const Labelled& item : labelled_) {
    QString text = ui_text(item.key, item.fallback);
    // Doubling makes the menu draw the character instead of underlining the next letter: "A & B"
    // becomes "A && B", which plain_text() turns back.
    if (item.literal) text.replace('&', "&&");
    // `target` is a plain QObject, so the cast finds out which kind it is; an action takes
    // setText() and a menu setTitle().
    if (auto* action = qobject_cast<QAction*>(item.target)) {
      action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(item.target)) {
      menu->setTitle(text);
    }
  }
}

}  // namespace rolk
