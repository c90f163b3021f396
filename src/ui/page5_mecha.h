#pragma once
// The mecha page: a strip of sub-tabs, one per mecha of the character, with "+ New Mecha", and
// below it the editor of the active mecha.
#include <QWidget>
#include <vector>

#include "model/character_state.h"
#include "ui/character_page.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace rolk {

class MechaEditor;
class TabStrip;

class Page5Mecha : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  Page5Mecha(QWidget* container, CharacterStatePtr state);
  void built() override { rebuild_all_mechas(); }
  void reloaded() override { rebuild_all_mechas(); }
  // A page just built shows the state already.
  void shown(bool fresh) override {
    if (!fresh) on_show();
  }
  void reveal_part(int index) override { switch_to(index); }
  void step_replayed(const StepPlace& place) override;
  ~Page5Mecha() override;

  // Each time the page is shown: the strip again, and the active editor's rows and figures (an
  // attribute formula may have changed on another page).
  void on_show();
  // Replaces every editor with new ones made from the character's mecha and shows the first
  // (after a load, a mecha import or a language switch).
  void rebuild_all_mechas();
  // Rebuilds the active editor only; hidden ones catch up when shown.
  void rebuild_active();
  // The mecha shown, or -1 when none is.
  int active_idx() const { return active_idx_; }

  // "+ New Mecha".
  void new_mecha();
  void switch_to(int index);
  // "×" of a sub-tab: asks first, then removes the mecha and its editor.
  void close_mecha(int index);

  const std::vector<MechaEditor*>& editors() const { return editors_; }
  TabStrip* strip() const { return strip_; }

 private:
  void rebuild_tabs();
  bool valid(int index) const;
  MechaEditor* make_editor(const MechaStatePtr& mecha);
  void destroy_editor(MechaEditor* editor);

  CharacterStatePtr state_;
  // Editor k edits mecha k of the character; the two sequences keep the same length and order.
  std::vector<MechaEditor*> editors_;
  int active_idx_ = -1;
  TabStrip* strip_ = nullptr;
  QPushButton* add_btn_ = nullptr;
  QWidget* editor_area_ = nullptr;
  QGridLayout* area_layout_ = nullptr;
  QLabel* empty_label_ = nullptr;
};

}  // namespace rolk
