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
#include "app/campaign_session.h"
#include "arsenal/ui/arsenal_host.h"
#include "arsenal/ui/arsenal_window.h"
#include "sheet/sheet_options.h"
#include "ui/character_tab.h"
#include "ui/open_characters.h"
#include "ui/roster_window.h"
#include "ui/sheet_options_dialog.h"
#include "ui/sheet_preview.h"

class QComboBox;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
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
  // A copy of the character shown in a new tab, named as a copy ("Ayla (2)") and unsaved.
  void duplicate_character();
  // Brings the window to the front, out of the task bar if minimised (files handed over).
  void show_in_front();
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
  // Opens the sheet options (not blocking); accepting them applies and remembers them.
  SheetOptionsDialog* show_sheet_options();
  // Draws every sheet of the session with `options` from now on, and remembers them.
  void apply_sheet_options(const SheetOptions& options);
  // Shows (or raises) the party's panel: the roster of the characters folder and the open
  // characters, docked beside the tabs or floating as a window of its own.
  RosterWindow* show_party();
  QDockWidget* party_dock() const { return party_dock_; }
  // The roster lists the current campaign's characters folder.
  void show_party_folder();

  // Campaigns. The current one is where new characters, templates and imported house rules go;
  // every open character is costed under the house rules of its own.
  CampaignSession& campaigns() const { return *campaigns_; }
  // Makes `campaign` current: characters never saved go with it, the others stay in theirs.
  // False (after an error box) when its rules cannot be built.
  bool switch_campaign(const Campaign& campaign);
  // File ▸ New Campaign…, Open Campaign…, Import House Rules…, Export Campaign…
  void new_campaign();
  void open_campaign();
  bool open_campaign_at(const std::filesystem::path& path);
  // Installs the house-rule file at `path` into the current campaign once the user saw what it
  // adds, changes and removes; every tab of the campaign is then costed under it.
  bool import_house_rules(const std::filesystem::path& path);
  void export_campaign();
  // The house rules of `campaign` changed (imported, installed, edited elsewhere): its tabs are
  // costed under them again, keeping their unsaved work and history.
  void reload_campaign(const Campaign& campaign);
  // Compares the rules `tab`'s file records with those in force and shows the notice, or takes
  // it away when they agree.
  void check_rules(CharacterTab* tab);
  // The campaign's name as the window shows it.
  static QString campaign_name(const Campaign& campaign);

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
  // Character files dropped anywhere on the window open in tabs of their own, over the fields
  // too, which would otherwise take their names as text.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A house-rule file dropped on the window is imported.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void build_top_bar(QWidget* content);
  void connect_actions();
  // What follows a change of the characters open: the close command, the keyboard order.
  void tabs_changed();
  // Asks about unsaved work before quitting, saving it when asked to; false to stay.
  bool may_quit();
  // Edit ▸ Undo and Redo follow the history of the window in use; while a step is being
  // recorded, once control is back in the event loop.
  void refresh_edit_actions();
  // After an edit in a tab or the arsenal.
  void edits_made();
  // "Character saved: …/folder/name.json" in the status bar for a few seconds: the name whole,
  // the folder shortened in its middle when the bar is narrow.
  void show_saved_message(const QString& path);
  void name_file_buttons(CharacterTab* tab);
  void fill_recent_menu();
  void fill_recent_campaigns();
  void set_up_campaigns();
  // The campaign a character belongs to, and the mark of its tab.
  void place_in_campaign(CharacterTab* tab, const Campaign& campaign);
  void show_campaign();
  void file_used(CharacterTab* tab, const QString& path);
  void install_recorded_rules(CharacterTab* tab);
  void campaign_from_recorded_rules(CharacterTab* tab);
  // Writes house-rule texts into `campaign`'s folder once every one applies cleanly.
  bool install_house_rules(const Campaign& campaign, const HouseRuleTexts& files);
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
  // The roster in the party's panel, made (and its folder read) the first time it is asked for.
  RosterWindow* party_roster();

  // Made first and let go of last: every tab and the arsenal report their changes to it.
  std::unique_ptr<Autosave> autosave_;
  std::unique_ptr<AppSettings> settings_;
  AppActions* actions_ = nullptr;
  OpenCharacters* characters_ = nullptr;
  CampaignSession* campaigns_ = nullptr;
  QLabel* campaign_label_ = nullptr;
  TabButtons* tab_buttons_ = nullptr;
  QPointer<ArsenalWindow> arsenal_;
  QPointer<SheetPreview> preview_;
  QDockWidget* party_dock_ = nullptr;
  QPointer<RosterWindow> party_;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QPushButton* new_tab_btn_ = nullptr;
  QPushButton* arsenal_btn_ = nullptr;
  QPushButton* play_btn_ = nullptr;  // the shown tab's play panel, open or closed
  TabStrip* tab_strip_ = nullptr;
  QComboBox* lang_combo_ = nullptr;
  QWidget* char_area_ = nullptr;
  bool placed_ = false;
  bool edit_refresh_posted_ = false;
};

}  // namespace rolk
