#pragma once
// A page of the character tab (placeholder until its editor is built).
#include <QWidget>

#include "model/character_state.h"

namespace rolk {

class Page2 : public QWidget {
 public:
  Page2(QWidget* container, CharacterStatePtr state);
  void rebuild_lists() {}
  void notify_formula_change() {}

 private:
  CharacterStatePtr state_;
};

}  // namespace rolk
