#pragma once
// The notice a character tab shows when the rules its file records differ from those it is
// costed under: what differs, in a player's words, and what can be done about it. Not a modal
// box: the character can be edited meanwhile.
#include <QFrame>
#include <QString>
#include <functional>

#include "model/rules_comparison.h"

class QPushButton;

namespace rolk {

// What the notice's buttons do; a button without an action is not shown.
struct RulesNoticeActions {
  std::function<void()> install;       // install the recorded house rules into the current campaign
  std::function<void()> new_campaign;  // make a campaign of them
  std::function<void()> use_prices;    // "Use current prices"
};

// The text of the notice: one sentence a line.
QString rules_notice_text(const RulesDifferences& differences);

class RulesNotice : public QFrame {
  Q_OBJECT

 public:
  RulesNotice(const RulesDifferences& differences, RulesNoticeActions actions, QWidget* parent = nullptr);

  QString text() const;
};

}  // namespace rolk
