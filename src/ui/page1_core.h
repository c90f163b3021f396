#pragma once
// The first page of a character tab: name, CP budget, the two cost formulas, the three stats
// with their CP costs, the derived-value modifiers, the derived values and two notes boxes.
// Every control is bound to a variable of the state, so typing is the edit; the tab calls
// refresh() after each change to bring the computed figures up to date.
#include <QWidget>
#include <map>
#include <string>

#include "model/character_state.h"
#include "ui/character_page.h"

class QLabel;
class QPlainTextEdit;

namespace rolk {

class PortraitBox;

class Page1 : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  static constexpr int MIN_NOTE_LINES = 3;
  void built() override { refresh(); }
  void refresh(bool) override { refresh(); }
  static constexpr int MAX_NOTE_LINES = 15;

  Page1(QWidget* container, CharacterStatePtr state);
  // Removes the page's watches from the state, which outlives the page.
  ~Page1() override;

  // Recomputes the stat costs, their total and the derived values.
  void refresh();

  QLabel* stat_cost_label(const std::string& stat) const { return stat_costs_.at(stat); }
  QLabel* total_label() const { return total_; }
  QLabel* derived_label(const std::string& key) const { return derived_.at(key); }
  QPlainTextEdit* details_box() const { return details_; }
  QPlainTextEdit* notes_box() const { return notes_; }
  PortraitBox* portrait_box() const { return portrait_; }
  // The height of a notes box, in lines of its font.
  static int box_lines(const QPlainTextEdit* box);

 private:
  QWidget* block(QWidget* parent, const QString& heading);
  QPlainTextEdit* notes_block(QWidget* parent, const QString& heading, const TextVarPtr& var);

  CharacterStatePtr state_;
  std::map<std::string, QLabel*> stat_costs_;
  QLabel* total_ = nullptr;
  std::map<std::string, QLabel*> derived_;
  QPlainTextEdit* details_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  PortraitBox* portrait_ = nullptr;
  // The watches this page placed on the state's variables.
  std::vector<std::pair<TextVarPtr, WatchId>> text_watches_;
};

}  // namespace rolk
