/*
 * Lists the character's awards in a table and edits them through a form above it. Selecting a row
 * copies its award into the form; adding and updating read the form back and check it before the
 * state is changed. Every change ends in refresh(), which writes the table again from the state,
 * so the table is only a view. Row i stands for award i, and the selected row is the index used to
 * change or delete an award.
 */
#include "ui/page7_advancement.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/character_report.h"
#include "ui/kit/accessible.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// One order serves the form's grid, the table and the texts in refresh(). ColumnCount is also the
// first free column of the grid, so the buttons stand in columns 4, 5 and 6.
enum Column { DateCol, CpCol, SpCol, NoteCol, ColumnCount };

QLineEdit* field(QWidget* parent, const char* name, int chars, QGridLayout* grid, int column,
                 const QString& caption_text) {
  QLabel* caption = mk_label(parent, caption_text, georgia(9), PANEL);
  grid->addWidget(caption, 0, column);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFont(courier(10));
  // Zero characters leaves the width to the grid, as for the note, whose column takes the stretch.
  if (chars > 0) edit->setFixedWidth(chars_width(edit->font(), chars) + 12);
  name_after(edit, caption);
  grid->addWidget(edit, 1, column);
  return edit;
}

}  // namespace

Page7Advancement::Page7Advancement(QWidget* container, CharacterStatePtr state)
    : QWidget(container), state_(std::move(state)) {
  setObjectName("page7");
  set_colors(this, BG);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 16);
  layout->setSpacing(6);

  auto* panel = new QFrame(this);
  set_colors(panel, PANEL);
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(8, 6, 8, 8);
  panel_layout->addWidget(
      mk_label(panel, ui_text("adv_heading", "Advancement Log"), georgia(11, true), PANEL, ACCENT));
  earned_ = mk_label(panel, QString(), georgia(10, true), PANEL, GREEN);
  earned_->setObjectName("earnedLine");
  panel_layout->addWidget(earned_);
  QLabel* hint = mk_label(panel,
                          ui_text("adv_hint",
                                  "Adding an award raises the CP and SP totals by its amounts; changing or "
                                  "deleting it takes them back."),
                          georgia(9), PANEL);
  hint->setWordWrap(true);
  panel_layout->addWidget(hint);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  date_ = field(panel, "awardDate", 10, grid, DateCol, ui_text("adv_date", "Date"));
  date_->setText(qstr(today_text()));
  cp_ = field(panel, "awardCp", 8, grid, CpCol, ui_text("adv_cp", "CP"));
  sp_ = field(panel, "awardSp", 8, grid, SpCol, ui_text("adv_sp", "SP"));
  note_ = field(panel, "awardNote", 0, grid, NoteCol, ui_text("adv_note", "Note"));
  grid->setColumnStretch(NoteCol, 1);
  auto* add_btn = mk_btn(
      panel, ui_text("adv_add", "+ Add Award"), [this] { add(); }, ACCENT, "white", true);
  add_btn->setObjectName("addAward");
  update_ = mk_btn(
      panel, ui_text("adv_update", "Update"), [this] { update_selected(); }, CARD, "white", true);
  update_->setObjectName("updateAward");
  delete_ = mk_btn(
      panel, ui_text("adv_delete", "Delete"), [this] { delete_selected(); }, CARD, "white", true);
  delete_->setObjectName("deleteAward");
  grid->addWidget(add_btn, 1, ColumnCount);
  grid->addWidget(update_, 1, ColumnCount + 1);
  grid->addWidget(delete_, 1, ColumnCount + 2);
  panel_layout->addLayout(grid);
  // Enter in a field of the form adds the award.
  for (QLineEdit* edit : {date_, cp_, sp_, note_}) {
    connect(edit, &QLineEdit::returnPressed, this, [this] { add(); });
  }
  layout->addWidget(panel);

  table_ = new QTableWidget(0, ColumnCount, this);
  table_->setObjectName("awardTable");
  table_->setHorizontalHeaderLabels({ui_text("adv_date", "Date"), ui_text("adv_cp", "CP"),
                                     ui_text("adv_sp", "SP"), ui_text("adv_note", "Note")});
  set_accessible_name(table_, ui_text("adv_heading", "Advancement Log"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setFont(georgia(10));
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { on_select(); });
  layout->addWidget(table_, 1);
  // Has to come last: it uses the table, the earned line and both row buttons, and with nothing
  // selected it leaves those buttons disabled.
  refresh();
}

void Page7Advancement::refresh() {
  // The row number is kept, not the award. Adding and deleting therefore clear the selection
  // before they call this.
  const int keep = selected();
  // Selection changes made here would otherwise run on_select(), which could overwrite what the
  // user has typed in the form. Since it does not run, the buttons are set at the end of this
  // method.
  const QSignalBlocker quiet(table_);
  const Awards& awards = state_->advancement;
  table_->setRowCount(static_cast<int>(awards.size()));
  for (std::size_t i = 0; i < awards.size(); ++i) {
    const Award& a = *awards[i];
    const int row = static_cast<int>(i);
    const std::array<std::string, ColumnCount> texts = {a.date->get(), a.cp->get(), a.sp->get(),
                                                        a.note->get()};
    for (int col = 0; col < ColumnCount; ++col) {
      QTableWidgetItem* item = table_->item(row, col);
      // setRowCount() adds rows without items; rows that were there before keep theirs and only
      // get new text.
      if (item == nullptr) {
        item = new QTableWidgetItem;
        table_->setItem(row, col, item);
      }
      item->setText(qstr(texts[static_cast<std::size_t>(col)]));
      if (col == CpCol || col == SpCol) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // The kept row may be gone: with 4 awards left the rows run from 0 to 3, and a kept row 4 gives
  // no selection.
  if (keep >= 0 && keep < table_->rowCount()) {
    table_->selectRow(keep);
  } else {
    table_->clearSelection();
  }
  const Earned sums = earned(awards);
  earned_->setText(awards.empty() ? QString() : qstr(earned_text(sums.cp, sums.sp)));
  update_->setEnabled(selected() >= 0);
  delete_->setEnabled(selected() >= 0);
}

AwardValues Page7Advancement::form() const {
  // The note keeps its outer spaces. The other fields are trimmed, so an amount of spaces alone
  // counts as empty in add().
  return {date_->text().trimmed().toStdString(), cp_->text().trimmed().toStdString(),
          sp_->text().trimmed().toStdString(), note_->text().toStdString()};
}

// True means that the user has been told why, and the caller must return before it changes the
// state.
bool Page7Advancement::refused(const AwardValues& values) {
  if (const auto problem = award_problem(values)) {
    dialogs().warning(this, ui_text("msg_award_title", "Award not recorded"), qstr(*problem));
    return true;
  }
  return false;
}

// The table selects single whole rows, so the top of the first range is the row; -1 stands for
// none.
int Page7Advancement::selected() const {
  const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void Page7Advancement::on_select() {
  const int row = selected();
  update_->setEnabled(row >= 0);
  delete_->setEnabled(row >= 0);
  // Without a selection the form is left as it is, so clearing the selection does not wipe typed
  // text.
  if (row < 0 || row >= static_cast<int>(state_->advancement.size())) return;
  const Award& a = *state_->advancement[static_cast<std::size_t>(row)];
  date_->setText(qstr(a.date->get()));
  cp_->setText(qstr(a.cp->get()));
  sp_->setText(qstr(a.sp->get()));
  note_->setText(qstr(a.note->get()));
}

void Page7Advancement::add() {
  AwardValues values = form();
  // A blank amount counts as zero: CP 5 with SP left empty is checked and recorded as 5 and 0.
  if (values.cp.empty()) values.cp = "0";
  if (values.sp.empty()) values.sp = "0";
  if (refused(values)) return;
  add_award(*state_, values);
  // This runs on_select(), which finds no row and disables the two row buttons. The date is not
  // cleared below, so several awards of one day can be entered in turn.
  table_->clearSelection();
  cp_->clear();
  sp_->clear();
  note_->clear();
  refresh();
  // Only after refresh() does the table have a row for the new award to scroll to.
  table_->scrollToBottom();
}

void Page7Advancement::update_selected() {
  const int row = selected();
  if (row < 0) return;
  const AwardValues values = form();
  if (refused(values)) return;
  // The selection is not cleared, so refresh() keeps the row and the same award can be changed
  // again.
  change_award(*state_, static_cast<std::size_t>(row), values);
  refresh();
}

void Page7Advancement::delete_selected() {
  const int row = selected();
  if (row < 0) return;
  delete_award(*state_, static_cast<std::size_t>(row));
  // Otherwise refresh() would keep the row number and select the award that takes the deleted
  // one's place. The form still holds the deleted award's text, which can be added again.
  table_->clearSelection();
  refresh();
}

}  // namespace rolk
