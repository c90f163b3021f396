#pragma once
// A page of the character tab (placeholder until its editor is built).
#include <QWidget>

#include "model/character_state.h"

namespace rolk {

class Page1 : public QWidget {
 public:
  Page1(QWidget* container, CharacterStatePtr state);
  void refresh() {}

 private:
  CharacterStatePtr state_;
};

}  // namespace rolk
