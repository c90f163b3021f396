#pragma once
// The portrait on the core page: shows the character's image, or an invitation to choose one.
// A click (or Enter) chooses an image when there is none and otherwise offers a small menu to
// replace or remove it; an image file dropped on the box replaces it. Every change is one step
// of the character's history.
#include <QFrame>

#include "model/character_state.h"

class QLabel;
class QMenu;

namespace rolk {

class PortraitBox : public QFrame {
  Q_OBJECT

 public:
  static constexpr int SIDE = 150;

  PortraitBox(QWidget* parent, CharacterStatePtr state);
  ~PortraitBox() override;

  // Asks for an image file and uses it.
  void choose();
  // Reads `path` as the portrait; a file that cannot be used leaves the character as it was
  // and says why. True when it was used.
  bool use_file(const QString& path);
  void remove();
  // The menu a click on a portrait opens (tests look into it).
  QMenu* menu() const { return menu_; }
  // Shows the portrait the state holds.
  void refresh();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void activate(const QPoint& where);
  void relabel();

  CharacterStatePtr state_;
  QLabel* image_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace rolk
