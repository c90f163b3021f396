#pragma once
// A page of the character tab (placeholder until its editor is built).
#include <QWidget>

#include "model/character_state.h"

namespace rolk {

class Page5Mecha : public QWidget {
 public:
  Page5Mecha(QWidget* container, CharacterStatePtr state);
  void on_show() {}
  void rebuild_active() {}
  void rebuild_all_mechas() {}
  int active_idx() const { return -1; }

 private:
  CharacterStatePtr state_;
};

}  // namespace rolk
