#pragma once
// The undo stack of deleted attribute, defect and weapon rows.
//
// An entry names the sequence its row came from through that sequence's owner: the character
// itself, or one of its mecha held weakly. Nothing in an entry can dangle: a mecha that has been
// deleted (or replaced by a load) simply no longer resolves.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <variant>

#include "model/levelled_entry.h"
#include "model/weapon_record.h"

namespace rolk {

class MechaState;

enum class ListKind { Attributes, Weapons, Defects };

struct ListRef {
  ListKind kind = ListKind::Attributes;
  bool in_mecha = false;            // false: the character's own sequence
  std::weak_ptr<MechaState> mecha;  // the owning mecha when in_mecha

  static ListRef of_character(ListKind kind) { return {kind, false, {}}; }
  static ListRef of_mecha(const std::shared_ptr<MechaState>& mecha, ListKind kind) {
    return {kind, true, mecha};
  }
};

using UndoItem = std::variant<LevelledEntryPtr, WeaponRecordPtr>;

struct UndoEntry {
  ListRef list;
  std::size_t index = 0;  // the row's position before it was deleted
  UndoItem item;          // the same record, with its variables
};

class UndoStack {
 public:
  static constexpr std::size_t LIMIT = 20;

  // Appends an entry, dropping the oldest beyond LIMIT. Throws std::invalid_argument for an
  // empty item or an item of the wrong kind for its sequence (a weapon for attributes).
  void push(UndoEntry entry);
  // Removes and returns the newest entry, or nothing when the stack is empty.
  std::optional<UndoEntry> pop();
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

 private:
  std::deque<UndoEntry> entries_;  // newest last
};

}  // namespace rolk
