#pragma once
// The editor of one mecha of a character: name, MP budget, free-text details, attributes,
// weapons and defects, with the MP used and the mecha's HP kept live.
#include <QWidget>
#include <cstddef>
#include <utility>
#include <vector>

#include "common/observable.h"
#include "model/character_state.h"
#include "model/mecha_state.h"

class QLabel;
class QPlainTextEdit;

namespace rolk {

class LevelledList;
class PoolControl;
class ScrollRegion;
class WeaponList;

class MechaEditor : public QWidget {
  Q_OBJECT

 public:
  // The lists show no rows until the first rebuild().
  MechaEditor(QWidget* parent, MechaStatePtr mecha, CharacterStatePtr char_state);
  // Removes the editor's watches on the mecha, which may outlive it.
  ~MechaEditor() override;

  // Shows the mecha's lists again and recomputes every figure (when the editor is shown, and
  // when costs must follow a new attribute formula or restored rows).
  void rebuild();
  // Recomputes the MP used and HP displays.
  void refresh_mp();
  void rebuild_weap_rows();
  void update_weap_row(std::size_t index);

  const MechaStatePtr& mecha() const { return mecha_; }
  QLabel* mp_label() const { return mp_label_; }
  QLabel* hp_label() const { return hp_label_; }
  PoolControl* hp_tracker() const { return hp_tracker_; }
  QPlainTextEdit* details_box() const { return details_; }
  // The height of the details box, in lines.
  int details_lines() const { return details_lines_; }
  LevelledList* attr_list() const { return attr_list_; }
  LevelledList* def_list() const { return def_list_; }
  WeaponList* weap_list() const { return weap_list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build_top_bar();
  QWidget* build_details(QWidget* parent);
  // The character's notification as in force now, then the MP line.
  void notify();
  void fit_details();
  // Keeps the lists their room below the details box, scrolling the editor where the window is
  // too short for both.
  void fit_content();

  MechaStatePtr mecha_;
  CharacterStatePtr char_state_;
  ScrollRegion* region_ = nullptr;
  QWidget* region_inner_ = nullptr;
  LevelledList* attr_list_ = nullptr;
  LevelledList* def_list_ = nullptr;
  WeaponList* weap_list_ = nullptr;
  QLabel* mp_label_ = nullptr;
  QLabel* hp_label_ = nullptr;
  PoolControl* hp_tracker_ = nullptr;  // the mecha's current HP in play
  QPlainTextEdit* details_ = nullptr;
  QWidget* details_block_ = nullptr;
  int details_lines_ = 0;
  std::vector<std::pair<TextVarPtr, WatchId>> watches_;
};

}  // namespace rolk
