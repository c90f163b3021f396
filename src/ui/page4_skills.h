#pragma once
// A page of the character tab (placeholder until its editor is built).
#include <QWidget>

#include "model/character_state.h"

namespace rolk {

class Page4 : public QWidget {
 public:
  Page4(QWidget* container, CharacterStatePtr state);
  void refresh_all() {}
  void rebuild_all() {}

 private:
  CharacterStatePtr state_;
};

}  // namespace rolk
