/*
 * Mirrors the list of open characters as a row of frames in the strip, with groups_[i] and the
 * layout's item i both standing for character i. The list's signals drive the changes: each
 * handler updates groups_ and the layout together, then renumbers the object names and moves the
 * mark to the current character. Clicks travel the other way, as activated and close_requested
 * with a position; the list itself is not changed here.
 */
#include "ui/tab_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/character_tab.h"
#include "ui/kit/accessible.h"
#include "ui/kit/entry.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/open_characters.h"

namespace rolk {
namespace {

// The width of a tab button's text, in digits; a longer name is elided in the middle.
constexpr int TAB_TEXT_CHARS = 24;
// Appended to a tab's label while its character has unsaved changes.
const QString UNSAVED_MARK = " •";

QPushButton* strip_button(QWidget* parent, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setFont(georgia(9, true));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  press_on_enter(button);
  return button;
}

// Used to name the close button; the tab button's own text comes from tab_label_var.
QString shown_name(const CharacterTab& tab) {
  const std::string& name = tab.state->char_name->get();
  return name.empty() ? QString("Unnamed") : bounded_line(qstr(bounded_text(name, 200)), 80);
}

}  // namespace

TabButtons::TabButtons(TabStrip* strip, OpenCharacters* characters, QObject* parent)
    : QObject(parent), strip_(strip), characters_(characters) {
  // Frames are inserted at their own index, ahead of this stretch, so it stays last and keeps them
  // packed at the start.
  strip_->row()->addStretch(1);
  // The buttons_changed emitted by these calls reaches nobody, since no one can connect before the
  // constructor returns. The owner has to chain the keyboard order for these first buttons itself.
  for (int i = 0; i < characters_->size(); ++i) on_added(i);
  connect(characters_, &OpenCharacters::added, this, &TabButtons::on_added);
  connect(characters_, &OpenCharacters::removed, this,
          [this](CharacterTab*, int index) { on_removed(index); });
  connect(characters_, &OpenCharacters::moved, this, &TabButtons::on_moved);
  connect(characters_, &OpenCharacters::label_changed, this, &TabButtons::relabel);
  connect(characters_, &OpenCharacters::current_changed, this, &TabButtons::mark_current);
}

QPushButton* TabButtons::button(int index) const {
  return index >= 0 && index < static_cast<int>(groups_.size())
             ? groups_[static_cast<std::size_t>(index)].button
             : nullptr;
}

// Null also for a valid index while a single character is open, because its group then has no
// close button.
QPushButton* TabButtons::close_button(int index) const {
  return index >= 0 && index < static_cast<int>(groups_.size())
             ? groups_[static_cast<std::size_t>(index)].close
             : nullptr;
}

// A null frame gives -1 too, as each group has a frame; mark_current() relies on this when marked_
// is null.
int TabButtons::index_of_frame(const QWidget* frame) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].frame == frame) return static_cast<int>(i);
  return -1;
}

void TabButtons::on_added(int index) {
  // One frame per character, so the strip can scroll a tab into view with its close button.
  Group group;
  group.frame = new QWidget(strip_->content());
  auto* row = new QHBoxLayout(group.frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  group.button = strip_button(group.frame, QString());
  mark(group, false);
  row->addWidget(group.button);
  // The handler captures the frame, which stays the same object for the tab's whole life, while
  // Group entries shift inside the vector.
  QWidget* frame = group.frame;
  // The position is looked up on the click: it changes as other characters come and go.
  connect(group.button, &QPushButton::clicked, this,
          [this, frame] { emit activated(index_of_frame(frame)); });
  // Must come before keep_close_buttons(), which decides by the size of groups_.
  groups_.insert(groups_.begin() + index, group);
  strip_->row()->insertWidget(index, group.frame);
  number_from(index);
  keep_close_buttons();
  // Needed for a lone character: keep_close_buttons() labels only the groups it gives a close
  // button.
  relabel(index);
  mark_current();
  emit buttons_changed();
}

void TabButtons::on_removed(int index) {
  if (index < 0 || index >= static_cast<int>(groups_.size())) return;
  // mark_current() may have handed the strip this very frame, so null replaces it before the frame
  // is deleted.
  strip_->keep_visible(nullptr);
  // Takes both buttons with it as children, leaves the layout, and turns marked_ null if this was
  // the marked frame.
  delete groups_[static_cast<std::size_t>(index)].frame;
  groups_.erase(groups_.begin() + index);
  number_from(index);
  keep_close_buttons();
  mark_current();
  emit buttons_changed();
}

// `to` is the position after the removal. With A B C D, from 0 to 2: erasing leaves B C D, and
// inserting at 2 gives B C A D. The layout goes through the same two steps, so both stay in the
// same order.
void TabButtons::on_moved(int from, int to) {
  const Group group = groups_[static_cast<std::size_t>(from)];
  groups_.erase(groups_.begin() + from);
  groups_.insert(groups_.begin() + to, group);
  strip_->row()->removeWidget(group.frame);
  strip_->row()->insertWidget(to, group.frame);
  // Positions before the smaller of the two keep their characters, and so their names.
  number_from(std::min(from, to));
  mark_current();
  emit buttons_changed();
}

void TabButtons::add_close(Group& group) {
  group.close = strip_button(group.frame, "×");
  // The tab may already be marked when its close button is made, as when a second character joins
  // the first, so the new button takes the matching look.
  mark_tab_button(group.close, group.frame == marked_, 5, 4, RED_C);
  group.frame->layout()->addWidget(group.close);
  QWidget* frame = group.frame;
  connect(group.close, &QPushButton::clicked, this,
          [this, frame] { emit close_requested(index_of_frame(frame)); });
}

// Acts on the change between one character and two. Going from one to two gives both groups a
// close button; a third character gains one only for itself; going back to one deletes the
// survivor's.
void TabButtons::keep_close_buttons() {
  const bool closable = groups_.size() > 1;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    Group& group = groups_[i];
    if (closable && group.close == nullptr) {
      add_close(group);
      group.close->setObjectName(QString("tabClose%1").arg(i));
      relabel(static_cast<int>(i));
    } else if (!closable && group.close != nullptr) {
      delete group.close;
      group.close = nullptr;
    }
  }
}

void TabButtons::number_from(int index) {
  // A negative index is raised to 0 first, since converted to size_t it would become huge and skip
  // the loop.
  for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < groups_.size(); ++i) {
    groups_[i].button->setObjectName(QString("tabButton%1").arg(i));
    if (groups_[i].close != nullptr) groups_[i].close->setObjectName(QString("tabClose%1").arg(i));
  }
}

void TabButtons::relabel(int index) {
  CharacterTab* tab = characters_->tab(index);
  if (tab == nullptr || index >= static_cast<int>(groups_.size())) return;  // its button is made after it
  const Group& group = groups_[static_cast<std::size_t>(index)];
  set_elided_text(group.button, qstr(tab->tab_label_var->get()),
                  chars_width(georgia(9, true), TAB_TEXT_CHARS), UNSAVED_MARK);
  if (group.close != nullptr)
    name_symbol_button(group.close, "a11y_close_tab", "Close tab", shown_name(*tab));
}

void TabButtons::chain_after(QWidget* anchor) const {
  chain_tab_order_after(anchor, strip_->content());
  // As chain_tab_order_after: only after an anchor Tab reaches itself.
  if (anchor == nullptr || !(anchor->focusPolicy() & Qt::TabFocus) || anchor->window() != strip_->window())
    return;
  // Each stop is placed after the one before: anchor, button 0, close 0, button 1, close 1. A
  // missing close button is skipped without breaking the chain.
  QWidget* previous = anchor;
  for (const Group& group : groups_) {
    for (QWidget* stop : {static_cast<QWidget*>(group.button), static_cast<QWidget*>(group.close)}) {
      if (stop == nullptr) continue;
      QWidget::setTabOrder(previous, stop);
      previous = stop;
    }
  }
}

void TabButtons::relabel_all() {
  for (int i = 0; i < static_cast<int>(groups_.size()); ++i) relabel(i);
}

void TabButtons::mark(const Group& group, bool active) {
  mark_tab_button(group.button, active, 5, 10, NAV_ACT);
  if (group.close != nullptr) mark_tab_button(group.close, active, 5, 4, RED_C);
}

// Safe to call when nothing changed: the current tab is then marked again and kept in view, which
// matters after a move, when the same frame sits elsewhere. With no valid current position the old
// mark is removed and marked_ stays null.
void TabButtons::mark_current() {
  const int current = characters_->current();
  const QWidget* shown = current >= 0 && current < static_cast<int>(groups_.size())
                             ? groups_[static_cast<std::size_t>(current)].frame
                             : nullptr;
  // Only the button that was marked and the one to mark change.
  if (const int old = index_of_frame(marked_); old >= 0 && marked_ != shown)
    mark(groups_[static_cast<std::size_t>(old)], false);
  marked_ = nullptr;
  if (shown == nullptr) return;
  const Group& group = groups_[static_cast<std::size_t>(current)];
  mark(group, true);
  marked_ = group.frame;
  strip_->keep_visible(group.frame);
}

}  // namespace rolk
