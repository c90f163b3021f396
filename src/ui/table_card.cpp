/*
 * Builds a card for one character and fills it from the character's play report. The constructor
 * creates the widgets, wires the two pools and ends with refresh(), which copies the character's
 * present figures into the widgets. Entries in the pools go the other way, through apply_to_pool()
 * into the state. Nothing here subscribes to the document, so later changes appear when refresh()
 * is called.
 */
#include "ui/table_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/play.h"
#include "ui/character_document.h"
#include "ui/kit/accessible.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/widgets.h"
#include "ui/pool_control.h"

namespace rolk {
namespace {

constexpr int PORTRAIT = 52;

// The member pointer lets one helper serve SV, ACV and DCV. When the derived values are not
// available the card shows "error" in their place and the rest still fills in.
QString figure(const Computed<Derived>& derived, Value Derived::*member) {
  const Derived* d = derived.get();
  return d != nullptr ? qstr((d->*member).text()) : QStringLiteral("error");
}

}  // namespace

TableCard::TableCard(QWidget* parent, CharacterDocument& document, std::function<void()> show_tab)
    : QFrame(parent), doc_(document), state_(document.state()) {
  setObjectName("tableCard");
  set_colors(this, PANEL);
  setFixedWidth(WIDTH);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(8, 8, 8, 8);
  col->setSpacing(4);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  portrait_ = new QLabel(this);
  portrait_->setObjectName("cardPortrait");
  portrait_->setFixedSize(PORTRAIT, PORTRAIT);
  portrait_->setAlignment(Qt::AlignCenter);
  set_colors(portrait_, CARD, TEXT_DIM);
  head->addWidget(portrait_);
  auto* who = new QVBoxLayout;
  who->setSpacing(2);
  name_ = mk_btn(this, QString(), std::move(show_tab), PANEL, "white", false);
  name_->setObjectName("cardName");
  name_->setFont(georgia(11, true));
  name_->setToolTip(ui_text("table_show_tab", "Show tab"));
  who->addWidget(name_, 0, Qt::AlignLeft);
  combat_ = mk_label(this, QString(), courier(9, true), PANEL, GREEN);
  combat_->setObjectName("cardCombat");
  who->addWidget(combat_);
  head->addLayout(who, 1);
  col->addLayout(head);

  const QString hp_name = ui_text("play_hp", "HP");
  const QString ep_name = ui_text("play_ep", "EP");
  hp_ = new PoolControl(this, hp_name, PoolControl::Shape::Stacked, 14, CARD);
  hp_->setObjectName("cardHp");
  ep_ = new PoolControl(this, ep_name, PoolControl::Shape::Stacked, 11, CARD);
  ep_->setObjectName("cardEp");
  // The report is made anew for each entry, so the entry is applied to the pool as it stands now,
  // not as it stood at the last refresh. The name is captured by value because the handler
  // outlives the constructor.
  hp_->on_entry = [this, hp_name](const PoolEntry& e) {
    apply_to_pool(*state_, state_->current_hp, play_report(*state_).hp, e, hp_name.toStdString());
  };
  ep_->on_entry = [this, ep_name](const PoolEntry& e) {
    apply_to_pool(*state_, state_->current_ep, play_report(*state_).ep, e, ep_name.toStdString());
  };
  col->addWidget(hp_);
  col->addWidget(ep_);
  conditions_ = mk_label(this, QString(), georgia(9), PANEL, TEXT);
  conditions_->setObjectName("cardConditions");
  conditions_->setWordWrap(true);
  col->addWidget(conditions_);
  col->addStretch(1);
  // Has to come last, as it writes to all the widgets made above.
  refresh();
}

void TableCard::refresh() {
  const PlayReport r = play_report(*state_);
  const QString name = r.name.empty() ? QStringLiteral("Unnamed") : qstr(r.name);
  name_->setText(name);
  set_accessible_name(name_, name);
  set_description(name_, ui_text("table_show_tab", "Show tab"));
  combat_->setText(ui_text("label_sv", "SV") + " " + figure(r.derived, &Derived::sv) + "   " +
                   ui_text("label_acv", "ACV") + " " + figure(r.derived, &Derived::acv) + "   " +
                   ui_text("label_dcv", "DCV") + " " + figure(r.derived, &Derived::dcv));
  hp_->show_pool(r.hp);
  ep_->show_pool(r.ep);
  // The pool fields are alike on each card; the character's name as description tells them apart.
  for (PoolControl* pool : {hp_, ep_}) set_description(pool->field(), name);
  QStringList lines;
  // A condition "Stunned" with note "left arm" and "2 rounds" left reads "Stunned — left arm (2
  // rounds)"; an empty part is left out with its punctuation.
  for (const ConditionLine& c : r.conditions) {
    QString line = qstr(c.name);
    if (!c.note.empty()) line += QStringLiteral(" \u2014 ") + qstr(c.note);
    if (const std::string left = rounds_left_text(c); !left.empty()) line += " (" + qstr(left) + ")";
    lines << line;
  }
  conditions_->setText(lines.isEmpty() ? QString()
                                       : ui_text("section_conditions", "Conditions") + ": " +
                                             lines.join(QStringLiteral(", ")));
  conditions_->setVisible(!lines.isEmpty());
  show_portrait(state_->portrait->get());
}

void TableCard::show_portrait(const std::string& bytes) {
  // Unchanged bytes are not decoded again. The exception is the first call for a character without
  // a portrait: portrait_bytes_ is empty too, but the label has no text yet, so the placeholder
  // must still be set.
  if (bytes == portrait_bytes_ && !(bytes.empty() && portrait_->text().isEmpty())) return;
  portrait_bytes_ = bytes;
  QPixmap pixmap;
  if (!bytes.empty() &&
      pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()))) {
    // Scaled in device pixels: at ratio 2 the box is 104 by 104, so a 400 by 200 picture becomes
    // 104 by 52 and is shown at 52 by 26, still sharp.
    const qreal ratio = devicePixelRatioF();
    QPixmap scaled =
        pixmap.scaled(QSize(PORTRAIT, PORTRAIT) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    portrait_->setPixmap(scaled);
  } else {
    // Reached for empty bytes and for bytes that cannot be decoded as an image.
    portrait_->setPixmap({});
    portrait_->setText(QStringLiteral("\u263A"));
  }
}

}  // namespace rolk
