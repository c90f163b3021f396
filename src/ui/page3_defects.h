#pragma once
// A page of the character tab (placeholder until its editor is built).
#include <QWidget>

#include "model/character_state.h"

namespace rolk {

class Page3 : public QWidget {
 public:
  Page3(QWidget* container, CharacterStatePtr state);
  void rebuild_list() {}

 private:
  CharacterStatePtr state_;
};

}  // namespace rolk
