#pragma once
// The main window: one tab per open character, the top bar with the new-character button, the
// weapon library button, the language drop-down and the tab buttons, and the menu bar.
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "app/app_actions.h"
#include "app/app_settings.h"
#include "app/autosave.h"
#include "arsenal/ui/arsenal_host.h"
#include "arsenal/ui/arsenal_window.h"
#include "ui/character_tab.h"
#include "ui/open_characters.h"
#include "ui/sheet_preview.h"

class QComboBox;
class QPushButton;
class QScrollArea;

namespace rolk {

class TabButtons;
class TabStrip;

class ROLKApp : public QMainWindow, public ArsenalHost {
  Q_OBJECT

 public:
  ROLKApp();
  ~ROLKApp() override;

  CharacterTab* active_tab() const;
  std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr weapon) override;
  void arsenal_changed() override;
  // Carries every open character over to another installed language.
  void switch_language(const std::string& lang_code);
  // Builds the language in force again from its file and the house rules, and carries every
  // open character over to it, as a language switch does.
  void reload_rules();

  void new_tab();
  void switch_to(int idx);
  void close_tab(int idx);
  void open_arsenal();
  // Undo (redo) in the window that `where` belongs to: the arsenal's own history for the
  // arsenal window, else the history of the tab shown.
  void undo_in(QObject* where, bool redo = false);
  // Opens a file of Open Recent; one that is gone leaves the list with a message.
  void open_recent(const QString& path);
  // Draws every window in another theme from now on, and remembers the choice.
  void choose_theme(ThemeId id);
  // Opens (or raises) the sheet preview, which follows the tab shown.
  SheetPreview* show_sheet_preview();
  SheetPreview* sheet_preview() const { return preview_; }

  // The characters open in this window: every view of them starts here.
  OpenCharacters& characters() const { return *characters_; }
  int active_idx() const { return characters_->current(); }
  ArsenalWindow* arsenal() const { return arsenal_; }
  QComboBox* lang_combo() const { return lang_combo_; }
  TabStrip* tab_strip() const { return tab_strip_; }
  Autosave& autosave() { return *autosave_; }
  AppActions& actions() { return *actions_; }
  AppSettings& settings() { return *settings_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_top_bar(QWidget* content);
  void connect_actions();
  // What follows a change of the characters open: the close command, the keyboard order.
  void tabs_changed();
  // "Character saved: …/folder/name.json" in the status bar for a few seconds: the name whole,
  // the folder shortened in its middle when the bar is narrow.
  void show_saved_message(const QString& path);
  void name_file_buttons(CharacterTab* tab);
  void fill_recent_menu();
  void on_lang_change(const QString& label);
  void load_language(const std::string& lang_code, bool same_language);
  void show_lang_in_force();
  // Shows the tab at `idx` over the whole character area, hiding the others.
  void lay_out_active();
  // The play panel's action and button say whether the shown tab has its panel open.
  void show_play_state();
  // The window's smallest size, and its size, kept within the screen it is on; the content
  // scrolls where the screen is smaller than it.
  void fit_to_screen();

  // Made first and let go of last: every tab and the arsenal report their changes to it.
  std::unique_ptr<Autosave> autosave_;
  std::unique_ptr<AppSettings> settings_;
  AppActions* actions_ = nullptr;
  OpenCharacters* characters_ = nullptr;
  TabButtons* tab_buttons_ = nullptr;
  QPointer<ArsenalWindow> arsenal_;
  QPointer<SheetPreview> preview_;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QPushButton* new_tab_btn_ = nullptr;
  QPushButton* arsenal_btn_ = nullptr;
  QPushButton* play_btn_ = nullptr;  // the shown tab's play panel, open or closed
  TabStrip* tab_strip_ = nullptr;
  QComboBox* lang_combo_ = nullptr;
  QWidget* char_area_ = nullptr;
  bool placed_ = false;
};

}  // namespace rolk
