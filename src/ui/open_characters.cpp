/*
 * Keeps the open tabs in one vector with the position of the shown tab, and announces changes to
 * either by signal. A tab enters through add, which relays its document's signals, and leaves
 * through remove, which cuts those relays before the tab is freed. Positions shift as tabs leave
 * or move, so they are looked up when needed; tab() answers null out of range, and document,
 * remove and move lean on that check.
 */
#include "ui/open_characters.h"

#include <algorithm>

#include "ui/character_tab.h"
#include "ui/kit/piecemeal_delete.h"

namespace rolk {

OpenCharacters::OpenCharacters(QObject* parent) : QObject(parent) {}

OpenCharacters::~OpenCharacters() = default;

CharacterTab* OpenCharacters::tab(int index) const {
  return index >= 0 && index < size() ? tabs_[static_cast<std::size_t>(index)] : nullptr;
}

CharacterDocument* OpenCharacters::document(int index) const {
  CharacterTab* t = tab(index);
  return t != nullptr ? &t->document() : nullptr;
}

int OpenCharacters::index_of(const CharacterTab* tab) const {
  const auto it = std::find(tabs_.begin(), tabs_.end(), tab);
  return it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
}

int OpenCharacters::index_of(const CharacterDocument* document) const {
  const auto it = std::find_if(tabs_.begin(), tabs_.end(),
                               [document](const CharacterTab* t) { return &t->document() == document; });
  return it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
}

// Accepts -1 for none shown; a position out of range or already current is ignored and emits
// nothing.
void OpenCharacters::set_current(int index) {
  if (index == current_ || index < -1 || index >= size()) return;
  current_ = index;
  emit current_changed(index);
}

void OpenCharacters::add(CharacterTab* tab) {
  tabs_.push_back(tab);
  CharacterDocument* doc = &tab->document();
  // The document lives as long as its tab in the list: the tab's own, or made for it.
  if (doc->parent() == nullptr) doc->setParent(tab);
  // The position is looked up when the signal arrives, since the one held at add may have shifted.
  connect(doc, &CharacterDocument::label_changed, this, [this, doc] {
    if (const int i = index_of(doc); i >= 0) emit label_changed(i);
  });
  connect(doc, &CharacterDocument::changed, this, [this, tab] { emit changed(tab); });
  connect(doc, &CharacterDocument::file_used, this,
          [this, tab](const QString& path) { emit file_used(tab, path); });
  connect(doc, &CharacterDocument::saved, this, [this, tab](const QString& path) { emit saved(tab, path); });
  connect(doc, &CharacterDocument::rules_changed, this, [this, tab] { emit rules_changed(tab); });
  emit added(size() - 1);
}

void OpenCharacters::remove(int index) {
  CharacterTab* gone = tab(index);
  if (gone == nullptr) return;
  tabs_.erase(tabs_.begin() + index);
  // Cut before the tab is announced as gone, so its document relays nothing more while it is being
  // freed.
  disconnect(&gone->document(), nullptr, this, nullptr);
  emit removed(gone, index);
  // A tab scrolled through thousands of rows would keep the window for most of a second.
  delete_piecemeal(gone);
  if (current_ >= size() || current_ == index) {
    // Cleared first, or set_current could see no change: with three tabs and 0 shown, removing 0
    // makes 0 the new position again.
    current_ = -1;
    set_current(std::min(index, size() - 1));
  } else if (current_ > index) {
    --current_;
    emit current_changed(current_);
  }
}

void OpenCharacters::move(int from, int to) {
  if (from == to || tab(from) == nullptr || tab(to) == nullptr) return;
  CharacterTab* shown = current_tab();
  CharacterTab* moving = tabs_[static_cast<std::size_t>(from)];
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, moving);
  // Found again by pointer, as either tab's shift may have moved it; with none shown the search
  // gives -1.
  current_ = index_of(shown);
  emit moved(from, to);
}

}  // namespace rolk
