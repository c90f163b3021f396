#pragma once
// The main window's commands as actions, shared by its menu bar, its keyboard shortcuts and the
// buttons that run the same command, with their texts from the UI strings in force.
#include <QObject>
#include <QString>
#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace rolk {

class AppActions : public QObject {
  Q_OBJECT

 public:
  // Creates the actions and the window's menu bar.
  explicit AppActions(QMainWindow* window);

  QAction* new_tab = nullptr;
  QAction* open = nullptr;
  QAction* save = nullptr;
  QAction* save_as = nullptr;
  QAction* export_pdf = nullptr;
  // File > Export As: the character for other programs and people.
  QAction* export_markdown = nullptr;
  QAction* export_html = nullptr;
  QAction* export_json = nullptr;
  QAction* sheet_options = nullptr;
  QAction* print = nullptr;
  QAction* sheet_preview = nullptr;
  QAction* party = nullptr;
  QAction* close_tab = nullptr;
  QAction* quit = nullptr;
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* user_guide = nullptr;
  QAction* shortcuts = nullptr;
  QAction* about = nullptr;
  // Templates.
  QAction* new_from_template = nullptr;
  QAction* duplicate_character = nullptr;
  QAction* save_as_template = nullptr;
  QAction* apply_template = nullptr;
  QAction* house_rules = nullptr;
  // Going through the characters and the pages from the keyboard.
  QAction* next_tab = nullptr;
  QAction* prev_tab = nullptr;
  std::vector<QAction*> pages;  // Alt+1 to Alt+7, one per page of a character
  // Play: the tab's play panel (checked while the shown tab has it open) and the table window.
  QAction* play_panel = nullptr;
  QAction* table = nullptr;
  QMenu* recent_menu = nullptr;
  // Campaigns.
  QAction* new_campaign = nullptr;
  QAction* open_campaign = nullptr;
  QMenu* recent_campaigns = nullptr;
  QAction* import_house_rules = nullptr;
  QAction* export_campaign = nullptr;
  QActionGroup* theme_group = nullptr;
  // One per theme, in the order of themes().
  std::vector<QAction*> theme_actions;

  // Every command with a keyboard shortcut, in menu order.
  std::vector<QAction*> with_shortcuts() const;
  // Texts again from the UI strings in force (after a language switch).
  void relabel();

 private:
  struct Labelled {
    QObject* target;  // an action or a menu
    const char* key;
    const char* fallback;
    bool literal = false;  // shown as written: an '&' is no mnemonic
  };
  QAction* make(QMenu* menu, const char* name, const char* key, const char* fallback);
  QMenu* make_menu(QMainWindow* window, const char* name, const char* key, const char* fallback);
  std::vector<Labelled> labelled_;
  std::vector<QAction*> ordered_;
};

// An action's text as a button or list shows it: without its mnemonic mark.
QString plain_text(const QAction* action);
// "Save (Ctrl+S)": a tooltip naming the action's first shortcut.
QString shortcut_tooltip(const QAction* action);

}  // namespace rolk
