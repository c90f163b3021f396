#include "ui/play_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/play.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"
#include "ui/pool_control.h"

namespace rolk {
namespace {

constexpr int PANEL_WIDTH = 290;

}  // namespace

PlayPanel::PlayPanel(QWidget* parent, CharacterStatePtr state) : QFrame(parent), state_(std::move(state)) {
  setObjectName("playPanel");
  set_colors(this, PANEL);
  setFixedWidth(PANEL_WIDTH);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(8, 8, 8, 8);
  col->setSpacing(6);
  col->addWidget(mk_label(this, ui_text("play_title", "At the Table"), georgia(11, true), PANEL, ACCENT));

  const QString hp_name = ui_text("play_hp", "HP");
  const QString ep_name = ui_text("play_ep", "EP");
  hp_ = new PoolControl(this, hp_name, PoolControl::Shape::Stacked, 20, CARD);
  hp_->setObjectName("playHp");
  ep_ = new PoolControl(this, ep_name, PoolControl::Shape::Stacked, 16, CARD);
  ep_->setObjectName("playEp");
  hp_->on_entry = [this, hp_name](const PoolEntry& e) {
    apply_to_pool(*state_, state_->current_hp, play_report(*state_).hp, e, hp_name.toStdString());
  };
  ep_->on_entry = [this, ep_name](const PoolEntry& e) {
    apply_to_pool(*state_, state_->current_ep, play_report(*state_).ep, e, ep_name.toStdString());
  };
  col->addWidget(hp_);
  col->addWidget(ep_);

  auto* round_row = new QHBoxLayout;
  round_row->setSpacing(6);
  rest_ = mk_btn(
      this, ui_text("play_rest", "Rest"), [this] { rest(*state_); }, CARD, "white", true);
  rest_->setObjectName("playRest");
  rest_->setToolTip(ui_text("play_rest_tip", "Full HP and EP; conditions whose rounds are over end."));
  set_description(rest_, rest_->toolTip());
  next_round_ = mk_btn(
      this, ui_text("play_next_round", "Next Round"), [this] { next_round(*state_); }, ACCENT, "white", true);
  next_round_->setObjectName("playNextRound");
  next_round_->setToolTip(ui_text("play_next_round_tip", "Every counted condition has one round less."));
  set_description(next_round_, next_round_->toolTip());
  round_row->addWidget(rest_);
  round_row->addWidget(next_round_);
  col->addLayout(round_row);

  col->addWidget(
      mk_label(this, ui_text("section_conditions", "Conditions"), georgia(10, true), PANEL, ACCENT));
  auto* rows = new QWidget(this);
  rows_layout_ = new QVBoxLayout(rows);
  rows_layout_->setContentsMargins(0, 0, 0, 0);
  rows_layout_->setSpacing(2);
  no_conditions_ = mk_label(rows, ui_text("play_no_conditions", "None."), georgia(9, false, true), PANEL);
  rows_layout_->addWidget(no_conditions_);
  col->addWidget(rows);
  col->addWidget(build_condition_form(this));
  col->addStretch(1);
  refresh();
}

QWidget* PlayPanel::build_condition_form(QWidget* parent) {
  auto* form = new QFrame(parent);
  set_colors(form, PANEL);
  auto* grid = new QGridLayout(form);
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  cond_name_ = new QComboBox(form);
  cond_name_->setObjectName("conditionName");
  cond_name_->setEditable(true);
  cond_name_->setInsertPolicy(QComboBox::NoInsert);
  for (const ListedCondition& c : LISTED_CONDITIONS) {
    cond_name_->addItem(qstr(rolk::condition_name(std::string(c.key))));
  }
  cond_name_->setCurrentIndex(-1);
  cond_name_->lineEdit()->setPlaceholderText(ui_text("play_condition_hint", "Condition…"));
  set_accessible_name(cond_name_, ui_text("play_condition_name", "Condition"));
  grid->addWidget(cond_name_, 0, 0, 1, 2);

  QLabel* rounds_caption = mk_label(form, ui_text("play_rounds", "Rounds:"), georgia(9), PANEL);
  cond_rounds_ = new QLineEdit(form);
  cond_rounds_->setObjectName("conditionRounds");
  cond_rounds_->setFont(courier(10));
  cond_rounds_->setFixedWidth(chars_width(cond_rounds_->font(), 4) + 12);
  name_after(cond_rounds_, rounds_caption);
  auto* rounds_row = new QHBoxLayout;
  rounds_row->addWidget(rounds_caption);
  rounds_row->addWidget(cond_rounds_);
  rounds_row->addStretch(1);
  grid->addLayout(rounds_row, 0, 2);

  cond_note_ = new QLineEdit(form);
  cond_note_->setObjectName("conditionNote");
  cond_note_->setFont(georgia(9));
  cond_note_->setPlaceholderText(ui_text("play_note_hint", "Note"));
  set_accessible_name(cond_note_, ui_text("play_note_hint", "Note"));
  grid->addWidget(cond_note_, 1, 0, 1, 2);
  QPushButton* add = mk_btn(
      form, ui_text("play_add_condition", "+ Add"), [this] { add_condition_from_form(); }, ACCENT, "white",
      true);
  add->setObjectName("addCondition");
  set_accessible_name(add, ui_text("play_add_condition_name", "Add condition"));
  grid->addWidget(add, 1, 2);
  grid->setColumnStretch(1, 1);
  for (QLineEdit* edit : {cond_name_->lineEdit(), cond_rounds_, cond_note_}) {
    connect(edit, &QLineEdit::returnPressed, this, [this] { add_condition_from_form(); });
  }
  return form;
}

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
  cond_name_->clearEditText();
  cond_rounds_->clear();
  cond_note_->clear();
}

PlayPanel::ConditionRow& PlayPanel::condition_row(std::size_t index) {
  while (rows_.size() <= index) {
    const std::size_t at = rows_.size();
    ConditionRow row;
    row.frame = new QFrame(rows_layout_->parentWidget());
    set_colors(row.frame, at % 2 == 0 ? CARD : PANEL);
    auto* line = new QHBoxLayout(row.frame);
    line->setContentsMargins(6, 2, 2, 2);
    line->setSpacing(4);
    row.text = mk_label(row.frame, QString(), georgia(9), at % 2 == 0 ? CARD : PANEL, TEXT);
    row.text->setWordWrap(true);
    row.rounds = mk_label(row.frame, QString(), courier(9, true), at % 2 == 0 ? CARD : PANEL, ACCENT2);
    row.remove = mk_btn(
        row.frame, QStringLiteral("\u00d7"), [this, at] { remove_condition(*state_, at); }, RED_C, "white",
        true);
    row.remove->setObjectName(QString("removeCondition%1").arg(at));
    line->addWidget(row.text, 1);
    line->addWidget(row.rounds);
    line->addWidget(row.remove);
    rows_layout_->addWidget(row.frame);
    rows_.push_back(row);
  }
  return rows_[index];
}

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
    name_symbol_button(row.remove, "a11y_remove_condition", "Remove condition", qstr(c.name));
    row.frame->show();
  }
  for (std::size_t i = r.conditions.size(); i < rows_.size(); ++i) {
    rows_[i].frame->hide();
  }
  no_conditions_->setVisible(r.conditions.empty());
}

}  // namespace rolk
