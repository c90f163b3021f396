#pragma once
// One open character in the table window: portrait, name, HP and EP with the quick damage and
// healing of the play panel, SV, ACV and DCV, and the conditions it is under.
#include <QFrame>
#include <string>

#include "model/character_state.h"

class QLabel;
class QPushButton;

namespace rolk {

class CharacterDocument;
class PoolControl;

class TableCard : public QFrame {
  Q_OBJECT

 public:
  static constexpr int WIDTH = 340;

  // `show_tab` runs when the user asks for the character's tab (its name button).
  TableCard(QWidget* parent, CharacterDocument& document, std::function<void()> show_tab);
  // Shows the character as it is now.
  void refresh();

  CharacterDocument& document() const { return doc_; }
  PoolControl* hp() const { return hp_; }
  PoolControl* ep() const { return ep_; }
  QLabel* conditions() const { return conditions_; }

 private:
  void show_portrait(const std::string& bytes);

  CharacterDocument& doc_;
  CharacterStatePtr state_;
  QLabel* portrait_ = nullptr;
  std::string portrait_bytes_;  // what the portrait label shows
  QPushButton* name_ = nullptr;
  QLabel* combat_ = nullptr;
  PoolControl* hp_ = nullptr;
  PoolControl* ep_ = nullptr;
  QLabel* conditions_ = nullptr;
};

}  // namespace rolk
