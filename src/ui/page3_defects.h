#pragma once
// The third page of a character tab: the character's defects, each a refund of CP.
#include <QWidget>

#include "model/character_state.h"
#include "ui/character_page.h"

namespace rolk {

class LevelledList;

class Page3 : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  Page3(QWidget* container, CharacterStatePtr state);
  void built() override { rebuild_list(); }
  void reloaded() override { rebuild_list(); }
  void step_replayed(const StepPlace&) override { rebuild_list(); }

  // Shows the state's current defects (after a load, an undo, a formula change).
  void rebuild_list();

  LevelledList* def_list() const { return def_list_; }

 private:
  CharacterStatePtr state_;
  LevelledList* def_list_ = nullptr;
};

}  // namespace rolk
