#pragma once
// The main window: one tab per open character, the top bar with the new-character button, the
// weapon library button, the language drop-down and the tab buttons.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/autosave.h"
#include "arsenal/ui/arsenal_host.h"
#include "arsenal/ui/arsenal_window.h"
#include "ui/character_tab.h"

class QComboBox;
class QPushButton;

namespace rolk {

class TabStrip;

class ROLKApp : public QWidget, public TabHost, public ArsenalHost {
  Q_OBJECT

 public:
  ROLKApp();
  ~ROLKApp() override;

  CharacterTab* active_tab() const;
  std::optional<std::string> add_weapon_to_shown(WeaponRecordPtr weapon) override;
  void update_tab_label(CharacterTab* tab) override;
  void tab_changed(CharacterTab* tab) override;
  void arsenal_changed() override;
  // Carries every open character over to another installed language.
  void switch_language(const std::string& lang_code);

  void new_tab();
  void switch_to(int idx);
  void close_tab(int idx);
  void open_arsenal();
  // Undo (redo) in the window that `where` belongs to: the arsenal's own history for the
  // arsenal window, else the history of the tab shown.
  void undo_in(QObject* where, bool redo = false);

  const std::vector<CharacterTab*>& tabs() const { return tabs_; }
  int active_idx() const { return active_idx_; }
  ArsenalWindow* arsenal() const { return arsenal_; }
  QComboBox* lang_combo() const { return lang_combo_; }
  TabStrip* tab_strip() const { return tab_strip_; }
  Autosave& autosave() { return *autosave_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_top_bar();
  void rebuild_tab_buttons();
  void on_lang_change(const QString& label);
  void show_lang_in_force();
  // Shows the tab at `idx` over the whole character area, hiding the others.
  void lay_out_active();

  // Made first and let go of last: every tab and the arsenal report their changes to it.
  std::unique_ptr<Autosave> autosave_;
  std::vector<CharacterTab*> tabs_;
  int active_idx_ = -1;
  QPointer<ArsenalWindow> arsenal_;
  QPushButton* new_tab_btn_ = nullptr;
  QPushButton* arsenal_btn_ = nullptr;
  TabStrip* tab_strip_ = nullptr;
  QComboBox* lang_combo_ = nullptr;
  QWidget* char_area_ = nullptr;
};

}  // namespace rolk
