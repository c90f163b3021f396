#pragma once
// The game master's window (View ▸ Table): one card per open character, in tab order, with the
// quick damage and healing of the play panel, so a fight is run from one window. It follows the
// open characters as they come, go and move, and shows every change at once, wherever it was
// made.
#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace rolk {

class CharacterDocument;
class OpenCharacters;
class TableCard;

class TableWindow : public QWidget {
  Q_OBJECT

 public:
  TableWindow(QWidget* parent, OpenCharacters& characters);

  // Shows the table window of `parent`, making it first when there is none.
  static TableWindow* open(QWidget* parent, OpenCharacters& characters);

  const std::vector<TableCard*>& cards() const { return cards_; }
  // Texts again in the language in force.
  void relabel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TableCard* make_card(CharacterDocument& doc);
  void rebuild();
  void lay_out();
  void next_round_for_all();

  OpenCharacters& characters_;
  QScrollArea* scroll_ = nullptr;
  QWidget* grid_host_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QLabel* empty_ = nullptr;
  QLabel* title_ = nullptr;
  QPushButton* next_round_ = nullptr;
  std::vector<TableCard*> cards_;
  int columns_ = 0;
};

}  // namespace rolk
