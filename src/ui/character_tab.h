#pragma once
// The editor of one character inside the main window: the character's state, a navigation bar
// with the file buttons, undo and redo, the CP status line and the page buttons, and the pages
// of its page table (character_tab.cpp). A page is built from the state the first time it is shown or asked
// for, so a new tab costs only the page it opens on; everything else reads and writes the state.
#include <QFrame>
#include <QPointer>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/observable.h"
#include "model/character_export.h"
#include "model/character_state.h"
#include "model/document.h"
#include "ui/character_document.h"
#include "ui/kit/remembered_file.h"

class QLabel;
class QPushButton;

namespace rolk {

class CharacterTab;
class Page1;
class Page2;
class Page3;
class Page4;
class Page5Mecha;
class Page6Summary;
class Page7Advancement;
class PlayPanel;

class CharacterTab : public QFrame {
  Q_OBJECT

 public:
  // How many pages a tab has: the rows of its page table.
  static int page_count();
  // The position of the page whose navigation key is `key` ("page_attrs"), -1 for none.
  static int page_index(const char* key);
  // The UI text of page `index` (0 to page_count() - 1) as its button shows it: "① Core".
  struct PageTitle {
    const char* key;
    const char* fallback;
  };
  static PageTitle page_title(int index);

  // The editor of `document`; without one the tab makes a document of its own, costed under
  // the configuration in force.
  explicit CharacterTab(QWidget* parent = nullptr, CharacterDocument* document = nullptr);
  ~CharacterTab() override;

 private:
  CharacterDocument* const doc_;

 public:
  CharacterDocument& document() const { return *doc_; }
  // The document's state and label, for short.
  const CharacterStatePtr state;
  const TextVarPtr tab_label_var;

  int current_page() const { return current_page_; }
  void show_page(int idx);
  // The refresh run on every notification of the state.
  void update_all();
  // Appends a weapon row (a copy from the arsenal) and refreshes every figure.
  void add_weapon(WeaponRecordPtr weapon);
  void refresh_status();
  void update_tab_label();
  void rebuild_nav_labels();
  // Undoes (redoes) the newest step of the character's history and shows where it happened
  // (Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, the ↶ and ↷ buttons).
  void undo();
  void redo();
  QPushButton* undo_button() const { return undo_btn_; }
  QPushButton* redo_button() const { return redo_btn_; }
  // Serialises the character, drops every page, reads the character back under `cfg` and builds
  // the page shown again (a language switch); the other pages are built in the new language
  // when next shown.
  void rebuild_for_language(ConfigPtr cfg);
  // Builds the pages again under `cfg`, new tables of the same language (house rules changed);
  // the character, its unsaved mark and its history stay as they are.
  void rebuild_for_rules(ConfigPtr cfg);
  // The same for a tab not shown: the character is costed under `cfg` at once, its pages are
  // built again the next time one is shown or asked for (catch_up).
  void rebuild_when_shown(ConfigPtr cfg, bool same_language);
  // Does a rebuild left for later now; nothing when none is due.
  void catch_up();
  bool rebuild_due() const { return due_ != Due::None; }
  // Shows `notice` (what differs between the rules the file records and those in force) under
  // the navigation bar in place of the one shown; null takes it away. The tab owns it.
  void set_rules_notice(QWidget* notice);
  QWidget* rules_notice() const { return rules_notice_; }
  // Rebuilds every list the built pages show from the state (after a load).
  void rebuild_all_lists();

  // The mecha commands behind the navigation bar's buttons (the character's own are the
  // document's): the mecha shown, or the first one.
  void save_mecha();
  void load_mecha();

  QString status_text() const;
  // The passing message beside the status line ("Character saved: …"), empty once it cleared.
  QString notice_text() const;
  // Shows `text` there; a lasting one stays until clear_notice(text) or another message.
  void show_notice(const QString& text, bool lasting = false);
  // Clears the message when it is still `text`.
  void clear_notice(const QString& text);
  RememberedFile& file() { return doc_->file(); }
  QPushButton* nav_button(int idx) const { return nav_btns_[static_cast<std::size_t>(idx)]; }
  // The page at `idx`, built first if it never was; it stays hidden unless shown.
  QWidget* page(int idx);
  Page1* page1();
  Page2* page2();
  Page3* page3();
  Page4* page4();
  Page5Mecha* page5();
  Page6Summary* page6();
  Page7Advancement* page7();
  // The play panel under whatever page is shown; built when first shown.
  void set_play_shown(bool shown);
  bool play_shown() const;
  PlayPanel* play_panel();
  // True once the page at `idx` was built (and not dropped by a language switch since).
  bool page_built(int idx) const { return built_page(idx) != nullptr; }

 signals:
  // The play panel was shown or hidden.
  void play_shown_changed(rolk::CharacterTab* tab);

 private:
  struct IoButton {
    const char* key;
    const char* fallback;
    QPushButton* button;
  };

  void build_nav_bar();
  QPointer<QWidget> rules_notice_;
  // A new empty page container in place of the old one and its pages.
  void reset_pages();
  void destroy_pages();
  // Builds the page at `idx` from the state unless it exists.
  void ensure_page(int idx);
  QWidget* built_page(int idx) const;
  // The built page of class P, or null.
  template <typename P>
  P* built_of() const;
  // The page of class P, built first if it never was.
  template <typename P>
  P* page_of(const char* key);
  void on_name_change();
  void on_attr_formula_change();
  void replay(bool (CharacterState::*step)());
  void reveal(const StepPlace& place);
  std::pair<int, int> page_and_mecha_of(const StepPlace& place) const;
  void refresh_history_buttons();

  enum class Due { None, Rules, Language };
  Due due_ = Due::None;
  int current_page_ = 0;
  const TextVarPtr status_var_ = make_text();
  QLabel* status_label_ = nullptr;
  QPushButton* undo_btn_ = nullptr;
  QPushButton* redo_btn_ = nullptr;
  QLabel* notice_label_ = nullptr;
  std::vector<IoButton> io_btns_;
  std::vector<QPushButton*> nav_btns_;
  QWidget* body_ = nullptr;  // the page shown and the play panel under it
  QWidget* container_ = nullptr;
  PlayPanel* play_ = nullptr;
  bool reopen_play_ = false;
  // One slot per row of the page table; null until the page is built.
  std::vector<QWidget*> pages_;
};

template <typename P>
P* CharacterTab::built_of() const {
  for (QWidget* page : pages_)
    if (auto* p = dynamic_cast<P*>(page)) return p;
  return nullptr;
}

template <typename P>
P* CharacterTab::page_of(const char* key) {
  return dynamic_cast<P*>(page(page_index(key)));
}

}  // namespace rolk
