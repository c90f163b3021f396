/*
 * Keeps the latest deleted rows for undoing in reverse order: push adds at the back and trims the
 * front, pop takes from the back.
 */
#include "model/undo.h"

#include <stdexcept>

namespace rolk {

void UndoStack::push(UndoEntry entry) {
  const bool is_weapon = std::holds_alternative<WeaponRecordPtr>(entry.item);
  const bool empty_item =
      is_weapon ? !std::get<WeaponRecordPtr>(entry.item) : !std::get<LevelledEntryPtr>(entry.item);
  // Both checks come before the append, so a refused entry leaves the stack unchanged.
  if (empty_item) {
    throw std::invalid_argument("undo entry without a row");
  }
  if (is_weapon != (entry.list.kind == ListKind::Weapons)) {
    throw std::invalid_argument("undo entry whose row does not belong to its sequence");
  }
  entries_.push_back(std::move(entry));
  while (entries_.size() > LIMIT) {
    entries_.pop_front();
  }
}

std::optional<UndoEntry> UndoStack::pop() {
  if (entries_.empty()) {
    return std::nullopt;
  }
  UndoEntry entry = std::move(entries_.back());
  entries_.pop_back();
  return entry;
}

}  // namespace rolk
