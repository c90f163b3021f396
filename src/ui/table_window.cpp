/*
 * Shows one card per open character in a grid that wraps to the window's width. The signals of
 * OpenCharacters drive it: a handler changes cards_ first, so that it keeps the order of the
 * characters, and then lay_out() refills the grid from it. A resize of the scroll area's viewport
 * leads to lay_out() too, when another number of columns fits. The cards are children of
 * grid_host_ and cards_ holds plain pointers, so code that deletes a card must also take it out of
 * cards_.
 */
#include "ui/table_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "model/play.h"
#include "ui/character_tab.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"
#include "ui/open_characters.h"
#include "ui/table_card.h"

namespace rolk {
namespace {

constexpr int GAP = 8;

}  // namespace

TableWindow::TableWindow(QWidget* parent, OpenCharacters& characters)
    : QWidget(parent, Qt::Window), characters_(characters) {
  setObjectName("tableWindow");
  set_colors(this, BG);
  resize(1100, 640);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* bar = new QFrame(this);
  bar->setObjectName("tableBar");
  set_colors(bar, CARD);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 6, 8, 6);
  title_ = mk_label(bar, QString(), georgia(12, true), CARD, ACCENT);
  row->addWidget(title_);
  row->addStretch(1);
  next_round_ = mk_btn(
      bar, QString(), [this] { next_round_for_all(); }, ACCENT, "white", true);
  next_round_->setObjectName("tableNextRound");
  row->addWidget(next_round_);
  col->addWidget(bar);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("tableScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  set_colors(scroll_, BG);
  set_colors(scroll_->viewport(), BG);
  grid_host_ = new QWidget;
  set_colors(grid_host_, BG);
  grid_ = new QGridLayout(grid_host_);
  grid_->setContentsMargins(GAP, GAP, GAP, GAP);
  grid_->setSpacing(GAP);
  grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  empty_ = mk_label(grid_host_, QString(), georgia(10, false, true), BG, TEXT_DIM);
  scroll_->setWidget(grid_host_);
  scroll_->viewport()->installEventFilter(this);
  col->addWidget(scroll_, 1);
  // Comes after the labels, the button, the grid and the scroll area are made: it sets their texts
  // and, through rebuild(), makes the cards of the characters already open.
  relabel();

  // The cards follow the open characters; a change made anywhere shows before the next event.
  connect(&characters_, &OpenCharacters::added, this, [this](int index) {
    // The position is clamped so that the insertion never goes past the end: index 5 with three
    // cards inserts at 3.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(cards_.size())));
    cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(at), make_card(*characters_.document(index)));
    lay_out();
  });
  // `to` is the position after the move: with A, B, C, a move from 0 to 2 leaves B, C and then
  // inserts A at 2, giving B, C, A.
  connect(&characters_, &OpenCharacters::moved, this, [this](int from, int to) {
    const int count = static_cast<int>(cards_.size());
    if (from < 0 || to < 0 || from >= count || to >= count) return;
    TableCard* card = cards_[static_cast<std::size_t>(from)];
    cards_.erase(cards_.begin() + from);
    cards_.insert(cards_.begin() + to, card);
    lay_out();
  });
  connect(&characters_, &OpenCharacters::removed, this, [this](CharacterTab* tab) {
    for (auto it = cards_.begin(); it != cards_.end(); ++it) {
      // The card is found by the address of its document, not by position. The loop must stop
      // after the erase, which invalidates the iterator.
      if (&(*it)->document() == &tab->document()) {
        delete *it;
        cards_.erase(it);
        break;
      }
    }
    lay_out();
  });
  const auto refresh_of = [this](CharacterTab* tab) {
    for (TableCard* card : cards_) {
      if (&card->document() == &tab->document()) card->refresh();
    }
  };
  connect(&characters_, &OpenCharacters::changed, this, refresh_of);
  connect(&characters_, &OpenCharacters::rules_changed, this, refresh_of);
}

TableWindow* TableWindow::open(QWidget* parent, OpenCharacters& characters) {
  // The null name matches any child, so the type alone decides; `characters` is used only when a
  // window is made.
  auto* window = parent->findChild<TableWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (window == nullptr) window = new TableWindow(parent, characters);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void TableWindow::relabel() {
  setWindowTitle(ui_text("table_title", "Table"));
  title_->setText(ui_text("play_title", "At the Table"));
  next_round_->setText(button_label(ui_text("table_next_round", "Next Round for All")));
  next_round_->setToolTip(ui_text("play_next_round_tip", "Every counted condition has one round less."));
  empty_->setText(ui_text("table_empty", "No character is open."));
  // The cards' captions are in the language they were made in.
  rebuild();
}

TableCard* TableWindow::make_card(CharacterDocument& doc) {
  return new TableCard(grid_host_, doc, [this, d = &doc] {
    // The position is looked up at the click, since tabs may have moved after the card was made; a
    // character no longer open gives a negative index and nothing happens.
    const int index = characters_.index_of(d);
    if (index < 0) return;
    characters_.set_current(index);
    if (QWidget* main = parentWidget()) {
      main->raise();
      main->activateWindow();
    }
  });
}

void TableWindow::rebuild() {
  for (TableCard* card : cards_) delete card;
  cards_.clear();
  for (int i = 0; i < characters_.size(); ++i) cards_.push_back(make_card(*characters_.document(i)));
  lay_out();
}

void TableWindow::lay_out() {
  const int room = scroll_->viewport()->width() - 2 * GAP;
  // A row of n cards needs n * 340 + (n - 1) * 8 pixels, hence the one GAP added to the room. A
  // viewport 1100 wide leaves 1084, and 1092 / 348 gives 3 columns. A very narrow window still
  // gets one.
  const int columns = std::max(1, (room + GAP) / (TableCard::WIDTH + GAP));
  // The items go, not their cards.
  while (grid_->count() > 0) delete grid_->takeAt(0);
  empty_->setVisible(cards_.empty());
  if (cards_.empty()) grid_->addWidget(empty_, 0, 0);
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const int at = static_cast<int>(i);
    grid_->addWidget(cards_[i], at / columns, at % columns);
  }
  columns_ = columns;
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
  // As many cards a row as the width holds: laid out again when that number changes.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    const int room = scroll_->viewport()->width() - 2 * GAP;
    if (std::max(1, (room + GAP) / (TableCard::WIDTH + GAP)) != columns_) lay_out();
  }
  // The resize is only observed; the event still goes on to the viewport.
  return QWidget::eventFilter(watched, event);
}

void TableWindow::next_round_for_all() {
  for (int i = 0; i < characters_.size(); ++i) next_round(*characters_.document(i)->state());
}

}  // namespace rolk
