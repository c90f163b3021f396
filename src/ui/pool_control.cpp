/*
 * Shows one pool as figures and a bar, and turns typed text or a quick button into a PoolEntry for
 * on_entry. The control changes no pool itself: whoever set on_entry applies the entry and then
 * calls show_pool() with the new values. PoolBar keeps its own copy of the last pool, because
 * painting happens later, when Qt asks for it.
 */
#include "ui/pool_control.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"

namespace rolk {
namespace {

// The order is that of the buttons from left to right and of quick_button(): index 0 is -5, index
// 3 is +5. The length has to match quick_, which is filled by the same index.
constexpr std::array<int, 4> QUICK = {-5, -1, 1, 5};

// Gives "-3 / 40" for a tracked pool. An untracked one has no current value to show, so the text
// of its maximum stands alone.
QString figures_text(const PoolLine& pool) {
  if (!pool.tracked) {
    return qstr(pool.maximum.text());
  }
  return QString::number(pool.current) + " / " + QString::number(pool.max);
}

}  // namespace

PoolBar::PoolBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(10);
}

void PoolBar::show_pool(const PoolLine& pool) {
  pool_ = pool;
  update();
}

void PoolBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  const QRect all = rect();
  p.fillRect(all, Colour(BORDER).resolved());
  // Only the background is drawn for an untracked pool; the test for zero also keeps the division
  // below from failing.
  if (!pool_.tracked || pool_.max == 0) {
    return;
  }
  // The size without its sign sets the width, so a pool below zero fills again in red as it sinks.
  // At 10 of 40 on a bar 120 wide the share is 0.25 and 30 pixels are filled; -10 of 40 fills the
  // same 30 in red.
  const double share = static_cast<double>(pool_.current < 0 ? -pool_.current : pool_.current) /
                       static_cast<double>(pool_.max);
  const int w = static_cast<int>(share * all.width() + 0.5);
  // Multiplying by four tests for a quarter without rounding: 10 of 40 gives 40 <= 40 and takes
  // ACCENT2, while 11 of 40 gives 44 and stays green.
  const ThemeColour colour = pool_.current <= 0 ? RED_C : pool_.current * 4 <= pool_.max ? ACCENT2 : GREEN;
  p.fillRect(QRect(all.left(), all.top(), w, all.height()), Colour(colour).resolved());
}

PoolControl::PoolControl(QWidget* parent, const QString& caption, Shape shape, int figure_pt, Colour bg)
    : QFrame(parent), caption_(caption), bg_(bg) {
  set_colors(this, bg);
  QLabel* caption_label = mk_label(this, caption, georgia(figure_pt > 12 ? 11 : 9, true), bg, TEXT_DIM);
  figures_ = mk_label(this, QString(), courier(figure_pt, true), bg, GREEN);
  figures_->setObjectName("poolFigures");
  // Room for "-99 / 99", so the bar does not move as the figures change.
  figures_->setMinimumWidth(chars_width(figures_->font(), 8));
  figures_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bar_ = new PoolBar(this);
  field_ = new QLineEdit(this);
  field_->setObjectName("poolEntry");
  field_->setFont(courier(10));
  field_->setPlaceholderText(ui_text("play_entry_hint", "-7, +3, 12"));
  field_->setFixedWidth(chars_width(field_->font(), 10) + 10);
  set_accessible_name(field_, entry_field_name("a11y_pool_entry", "Change {name}", caption));
  set_description(field_,
                  ui_text("play_entry_tip", "-7 takes 7, +3 gives 3, 12 sets the value; Enter applies."));
  field_->setToolTip(ui_text("play_entry_tip", "-7 takes 7, +3 gives 3, 12 sets the value; Enter applies."));
  connect(field_, &QLineEdit::returnPressed, this, [this] { enter(); });
  // textEdited comes only from the user's typing, so the first keystroke after a refused entry
  // takes the red away.
  connect(field_, &QLineEdit::textEdited, this, [this] { mark_field(false); });

  for (std::size_t i = 0; i < QUICK.size(); ++i) {
    const int amount = QUICK[i];
    const QString text =
        (amount < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + QString::number(std::abs(amount));
    quick_[i] = mk_btn(
        this, text,
        [this, amount] {
          if (on_entry) {
            // An entry carries its direction in the kind and a positive amount: the -5 button
            // sends Damage with 5, not a negative number.
            on_entry({amount < 0 ? PoolEntry::Kind::Damage : PoolEntry::Kind::Heal, std::abs(amount)});
          }
        },
        amount < 0 ? ACCENT3 : NAV_INACT, "white", true);
    quick_[i]->setObjectName(amount < 0 ? QString("poolMinus%1").arg(-amount)
                                        : QString("poolPlus%1").arg(amount));
    // The caption is part of the name because the HP and EP controls have buttons with the same
    // text.
    set_accessible_name(quick_[i], text + " " + caption);
  }

  auto* controls = new QHBoxLayout;
  controls->setSpacing(3);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->addWidget(field_);
  for (QPushButton* b : quick_) {
    controls->addWidget(b);
  }
  if (shape == Shape::Stacked) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(6, 4, 6, 6);
    col->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->addWidget(caption_label);
    head->addStretch(1);
    head->addWidget(figures_);
    col->addLayout(head);
    col->addWidget(bar_);
    controls->addStretch(1);
    col->addLayout(controls);
  } else {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 6, 2);
    row->setSpacing(6);
    row->addWidget(caption_label);
    row->addWidget(figures_);
    row->addWidget(bar_, 1);
    row->addLayout(controls);
  }
}

// Sets everything that depends on the pool. The figures are green only when the pool is full,
// unlike the bar: at 30 of 40 the figures take ACCENT2 while the bar is still green. An untracked
// pool has its field and buttons disabled, so no entry can come from them.
void PoolControl::show_pool(const PoolLine& pool) {
  figures_->setText(figures_text(pool));
  set_colors(figures_, bg_, !pool.tracked || pool.current <= 0 ? RED_C : pool.full() ? GREEN : ACCENT2);
  figures_->setToolTip(qstr(pool.maximum.error()));
  // The bar is only painted, so its accessible name has to carry the figures.
  set_accessible_name(bar_, caption_ + " " + figures_text(pool));
  bar_->show_pool(pool);
  field_->setEnabled(pool.tracked);
  for (QPushButton* b : quick_) {
    b->setEnabled(pool.tracked);
  }
}

void PoolControl::enter() {
  const auto entry = parse_pool_entry(field_->text().toStdString());
  if (!entry) {
    mark_field(true);
    return;
  }
  // The field is emptied before on_entry runs. Clearing from code does not send textEdited, so the
  // colour is reset by hand.
  field_->clear();
  mark_field(false);
  if (on_entry) {
    on_entry(*entry);
  }
}

void PoolControl::mark_field(bool refused) {
  QPalette pal = field_->palette();
  // The normal colour comes from the application's palette, since the field's own may still hold
  // the red of an earlier refusal.
  pal.setColor(QPalette::Text,
               refused ? Colour(RED_C).resolved() : QApplication::palette().color(QPalette::Text));
  field_->setPalette(pal);
}

}  // namespace rolk
