#pragma once
// The skills page: the skill setting and SP budget, and every skill and combat skill of the
// configuration with its level, price per level, modifier, total and description.
#include <QWidget>
#include <string>
#include <vector>

#include "common/observable.h"
#include "model/character_state.h"
#include "ui/character_page.h"

class QComboBox;
class QLabel;

namespace rolk {

class Page4 : public QWidget, public CharacterPage {
  Q_OBJECT

 public:
  Page4(QWidget* container, CharacterStatePtr state);
  // Its rows and figures come with it.
  void reloaded() override { rebuild_all(); }
  void refresh(bool) override { refresh_all(); }
  ~Page4() override;

  // Recomputes every price and total and the SP status (after every change of the character).
  void refresh_all();
  // Builds the whole page again from the configuration in force and the state (after a load or
  // a language switch).
  void rebuild_all();

 private:
  // What a refresh rewrites in one skill row. A skill that the character's maps lack (its state
  // was made under a configuration with other skills) has the variables of what it keeps, else
  // none and counts as level 0.
  struct SkillRow {
    std::string key;
    bool combat = false;
    IntVarPtr level;
    IntVarPtr mod;
    QLabel* price = nullptr;
    QLabel* total = nullptr;
    bool kept = false;  // costed from what the character keeps
  };

  void build();
  void drop_setting_watches();
  QWidget* build_setting_bar(QWidget* parent);
  QWidget* build_column(QWidget* parent, bool combat);
  void refresh_row(const SkillRow& row, const std::string& setting);

  CharacterStatePtr state_;
  QWidget* body_ = nullptr;  // everything on the page; a rebuild replaces it
  std::vector<SkillRow> rows_;
  QLabel* sp_label_ = nullptr;
  QComboBox* setting_combo_ = nullptr;
  TextVarPtr setting_display_;
  std::vector<WatchId> setting_trace_ids_;
};

}  // namespace rolk
