/*
 * Puts a character's play on two lines of widgets and turns what the user does there into changes
 * of the state it shares with the rest of the tab. Control runs one way: pool entries, buttons and
 * the condition form call model functions on state_, and none of those handlers redraws anything.
 * Drawing happens in refresh(), which takes a new play_report and sets both pools and the
 * condition chips from it, so it has to run after each change. The constructor calls it once for
 * the first showing.
 */
#include "ui/play_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "model/play.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"
#include "ui/pool_control.h"

namespace rolk {
PlayPanel::PlayPanel(QWidget* parent, CharacterStatePtr state) : QFrame(parent), state_(std::move(state)) {
  setObjectName("playPanel");
  set_colors(this, PANEL);
  // Fixed in height, so the page above gets the spare room of the tab and the panel keeps only
  // what its two lines need.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(8, 4, 8, 6);
  col->setSpacing(4);

  // First line: the pools, then Rest and Next Round.
  auto* pools = new QHBoxLayout;
  pools->setSpacing(8);
  const QString hp_name = ui_text("play_hp", "HP");
  const QString ep_name = ui_text("play_ep", "EP");
  hp_ = new PoolControl(this, hp_name, PoolControl::Shape::Inline, 13, CARD);
  hp_->setObjectName("playHp");
  ep_ = new PoolControl(this, ep_name, PoolControl::Shape::Inline, 11, CARD);
  ep_->setObjectName("playEp");
  // The report is taken anew when an entry arrives, because the maximum may have changed since the
  // panel was built. The pool's name is captured by value, as the handler outlives the
  // constructor's local.
  hp_->on_entry = [this, hp_name](const PoolEntry& e) {
    apply_to_pool(*state_, state_->current_hp, play_report(*state_).hp, e, hp_name.toStdString());
  };
  ep_->on_entry = [this, ep_name](const PoolEntry& e) {
    apply_to_pool(*state_, state_->current_ep, play_report(*state_).ep, e, ep_name.toStdString());
  };
  pools->addWidget(hp_, 3);
  pools->addWidget(ep_, 2);
  rest_ = mk_btn(
      this, ui_text("play_rest", "Rest"), [this] { rest(*state_); }, NAV_INACT, "white", true);
  rest_->setObjectName("playRest");
  rest_->setToolTip(ui_text("play_rest_tip", "Full HP and EP; conditions whose rounds are over end."));
  set_description(rest_, rest_->toolTip());
  next_round_ = mk_btn(
      this, ui_text("play_next_round", "Next Round"), [this] { next_round(*state_); }, ACCENT, "white", true);
  next_round_->setObjectName("playNextRound");
  next_round_->setToolTip(ui_text("play_next_round_tip", "Every counted condition has one round less."));
  set_description(next_round_, next_round_->toolTip());
  pools->addWidget(rest_);
  pools->addWidget(next_round_);
  col->addLayout(pools);

  // Second line: the conditions that hold, then the form that adds one.
  auto* conditions = new QHBoxLayout;
  conditions->setSpacing(6);
  QLabel* caption =
      mk_label(this, ui_text("section_conditions", "Conditions") + ":", georgia(9, true), PANEL, TEXT_DIM);
  conditions->addWidget(caption);
  // The chips live in their own widget so that the scroll area can move them. Its layout starts as
  // the "None." label followed by a stretch, and condition_row() counts on that order.
  auto* rows = new QWidget(this);
  rows_layout_ = new QHBoxLayout(rows);
  rows_layout_->setContentsMargins(0, 0, 0, 0);
  rows_layout_->setSpacing(4);
  no_conditions_ = mk_label(rows, ui_text("play_no_conditions", "None."), georgia(9, false, true), PANEL);
  rows_layout_->addWidget(no_conditions_);
  rows_layout_->addStretch(1);
  // Many conditions scroll sideways rather than widen the window.
  chips_ = new QScrollArea(this);
  chips_->setObjectName("conditionChips");
  chips_->setFrameShape(QFrame::NoFrame);
  // Lets the inner widget grow to the area's width, without which the stretch would have no room
  // to push the chips to the left.
  chips_->setWidgetResizable(true);
  chips_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  set_colors(chips_, PANEL);
  set_colors(chips_->viewport(), PANEL);
  set_colors(rows, PANEL);
  chips_->setWidget(rows);
  // One line of chips and room for the bar that scrolls them.
  chips_->setFixedHeight(no_conditions_->sizeHint().height() + 8 +
                         chips_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, chips_));
  conditions->addWidget(chips_, 1);
  conditions->addWidget(build_condition_form(this));
  col->addLayout(conditions);
  // Comes last because it uses both pool controls, rows_layout_ and no_conditions_, which have to
  // exist by then.
  refresh();
}

QWidget* PlayPanel::build_condition_form(QWidget* parent) {
  auto* form = new QFrame(parent);
  set_colors(form, PANEL);
  auto* row = new QHBoxLayout(form);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  cond_name_ = new QComboBox(form);
  cond_name_->setObjectName("conditionName");
  cond_name_->setEditable(true);
  // A condition typed by hand is used once and not added to the list when Enter is pressed.
  cond_name_->setInsertPolicy(QComboBox::NoInsert);
  cond_name_->setFont(georgia(9));
  for (const ListedCondition& c : LISTED_CONDITIONS) {
    cond_name_->addItem(qstr(rolk::condition_name(std::string(c.key))));
  }
  // Adding the first item to an empty combo box selects it. Clearing the selection leaves the text
  // empty, so the placeholder shows and a careless click on Add does not give the first listed
  // condition.
  cond_name_->setCurrentIndex(-1);
  cond_name_->lineEdit()->setPlaceholderText(ui_text("play_condition_hint", "Condition…"));
  cond_name_->setMinimumContentsLength(12);
  set_accessible_name(cond_name_, ui_text("play_condition_name", "Condition"));
  row->addWidget(cond_name_);

  QLabel* rounds_caption = mk_label(form, ui_text("play_rounds", "Rounds:"), georgia(9), PANEL);
  cond_rounds_ = new QLineEdit(form);
  cond_rounds_->setObjectName("conditionRounds");
  cond_rounds_->setFont(courier(10));
  cond_rounds_->setFixedWidth(chars_width(cond_rounds_->font(), 3) + 12);
  name_after(cond_rounds_, rounds_caption);
  row->addWidget(rounds_caption);
  row->addWidget(cond_rounds_);

  cond_note_ = new QLineEdit(form);
  cond_note_->setObjectName("conditionNote");
  cond_note_->setFont(georgia(9));
  cond_note_->setPlaceholderText(ui_text("play_note_hint", "Note"));
  cond_note_->setFixedWidth(chars_width(cond_note_->font(), 14));
  set_accessible_name(cond_note_, ui_text("play_note_hint", "Note"));
  row->addWidget(cond_note_);
  QPushButton* add = mk_btn(
      form, ui_text("play_add_condition", "+ Add"), [this] { add_condition_from_form(); }, ACCENT, "white",
      true);
  add->setObjectName("addCondition");
  set_accessible_name(add, ui_text("play_add_condition_name", "Add condition"));
  row->addWidget(add);
  // Enter in any of the three fields does the same as the button, so a condition can be added
  // without the mouse.
  for (QLineEdit* edit : {cond_name_->lineEdit(), cond_rounds_, cond_note_}) {
    connect(edit, &QLineEdit::returnPressed, this, [this] { add_condition_from_form(); });
  }
  return form;
}

// Hands the form to add_condition and empties it only when that succeeds. A blank name is passed
// over silently; a DocumentError is shown as a warning and leaves the three fields as typed, so
// the user can correct them.
void PlayPanel::add_condition_from_form() {
  const QString name = cond_name_->currentText().trimmed();
  if (name.isEmpty()) return;
  try {
    add_condition(*state_, name.toStdString(), cond_note_->text().trimmed().toStdString(),
                  cond_rounds_->text().toStdString());
  } catch (const DocumentError& e) {
    dialogs().warning(this, ui_text("msg_condition_title", "Condition not added"), qstr(e.what()));
    return;
  }
  cond_name_->setCurrentIndex(-1);
  // Needed besides the index: after a typed name the index may already be -1, and setting it again
  // would leave the text standing.
  cond_name_->clearEditText();
  cond_rounds_->clear();
  cond_note_->clear();
}

// Returns the chip for a position, first making any that are missing up to it. Chips are only
// added, never deleted, so rows_ grows to the largest number of conditions shown so far. The
// reference points into rows_ and is good only until a later call adds a chip, which may move the
// vector's contents.
PlayPanel::ConditionRow& PlayPanel::condition_row(std::size_t index) {
  while (rows_.size() <= index) {
    // The remove button keeps this position, not a condition: it removes whatever stands there
    // when clicked. That holds because refresh() always shows condition i in chip i.
    const std::size_t at = rows_.size();
    ConditionRow row;
    row.frame = new QFrame(rows_layout_->parentWidget());
    row.frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    set_colors(row.frame, CARD);
    auto* line = new QHBoxLayout(row.frame);
    line->setContentsMargins(6, 1, 1, 1);
    line->setSpacing(4);
    row.text = mk_label(row.frame, QString(), georgia(9), CARD, TEXT);
    row.rounds = mk_label(row.frame, QString(), courier(9, true), CARD, ACCENT2);
    row.remove = mk_btn(
        row.frame, QStringLiteral("\u00d7"), [this, at] { remove_condition(*state_, at); }, RED_C, "white",
        true);
    row.remove->setObjectName(QString("removeCondition%1").arg(at));
    line->addWidget(row.text);
    line->addWidget(row.rounds);
    line->addWidget(row.remove);
    // Before the stretch that keeps the chips at the left.
    rows_layout_->insertWidget(static_cast<int>(at) + 1, row.frame);
    rows_.push_back(row);
  }
  return rows_[index];
}

// Shows one fresh report in the widgets that exist already. With three chips made and one
// condition left, chip 0 gets new text, chips 1 and 2 are hidden, and "None." stays hidden; with
// no condition at all, "None." appears.
void PlayPanel::refresh() {
  const PlayReport r = play_report(*state_);
  hp_->show_pool(r.hp);
  ep_->show_pool(r.ep);
  for (std::size_t i = 0; i < r.conditions.size(); ++i) {
    const ConditionLine& c = r.conditions[i];
    ConditionRow& row = condition_row(i);
    QString text = qstr(c.name);
    if (!c.note.empty()) text += QStringLiteral(" \u2014 ") + qstr(c.note);
    row.text->setText(text);
    row.rounds->setText(qstr(rounds_left_text(c)));
    // A condition without a rounds text would otherwise leave an empty label and its spacing in
    // the chip.
    row.rounds->setVisible(!row.rounds->text().isEmpty());
    // The button shows only a cross, so its name is set again each time: the chip may now stand
    // for another condition.
    name_symbol_button(row.remove, "a11y_remove_condition", "Remove condition", qstr(c.name));
    row.frame->show();
  }
  // Hidden rather than deleted, since this may run from the click of a chip's own remove button,
  // which must outlive its handler.
  for (std::size_t i = r.conditions.size(); i < rows_.size(); ++i) {
    rows_[i].frame->hide();
  }
  no_conditions_->setVisible(r.conditions.empty());
}

}  // namespace rolk
