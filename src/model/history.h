#pragma once
// The edit history of one character (or of the arsenal): every change made through the
// program, in steps that can be undone and redone.
//
// Variables attached with adopt() report their own writes; list changes go through insert(),
// erase() and move() here, which carry them out and record them. A step keeps each change with
// what it replaced: undoing writes the old value back through the same variables, so every
// watch, binder and figure refreshes as for any edit. Lists do not notify: whoever undoes shows
// the lists again.
//
// Consecutive writes of one text variable less than MERGE_PAUSE apart make one step (typing);
// a pause, break_merge() (the user left the field) or any other change starts a new one. Writes
// made while another write's watches run, or between begin() and end(), join that step. Beyond
// LIMIT steps the oldest drop off.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/observable.h"
#include "model/levelled_entry.h"
#include "model/weapon_record.h"

namespace rolk {

class MechaState;
class History;

template <typename T>
using ListPtr = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

// A list for the history: an aliasing pointer to `list` that keeps `owner` alive. A list owned
// by the history's own owner passes no owner (the history never outlives it).
template <typename T>
ListPtr<T> list_ptr(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<const void>& owner = {}) {
  return {std::const_pointer_cast<void>(owner), &list};
}

// What the history needs of a kind of list item: attaching its variables and naming it.
void adopt_vars(History& history, const LevelledEntry& entry);
void adopt_vars(History& history, const WeaponRecord& weapon);
void adopt_vars(History& history, const MechaState& mecha);
std::string item_name(const LevelledEntry& entry);
std::string item_name(const WeaponRecord& weapon);
std::string item_name(const MechaState& mecha);

// Where a step happened: the variable written, or the item changed (with its list and row
// when the list changed).
struct StepPlace {
  const ObservableBase* var = nullptr;
  const void* item = nullptr;
  const void* list = nullptr;
  std::size_t row = 0;
};

class History : public WriteRecorder, public std::enable_shared_from_this<History> {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  static constexpr std::size_t LIMIT = 500;
  static constexpr std::chrono::milliseconds MERGE_PAUSE{1000};
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Histories live behind shared_ptr: variables hold them weakly. `clock` serves tests.
  static std::shared_ptr<History> create(Clock clock = {});
  History(Passkey, Clock clock);

  void set_clock(Clock clock) { clock_ = std::move(clock); }

  // Names a written variable in step labels ("Level of Battle Instinct"); empty when unknown.
  std::function<std::string(const ObservableBase&)> name_field;

  // Writes of `var` that change it are recorded from now on.
  void adopt(ObservableBase& var);

  template <typename T>
  void insert(const ListPtr<T>& list, std::size_t index, std::shared_ptr<T> item);
  template <typename T>
  void erase(const ListPtr<T>& list, std::size_t index);
  // Moves the item at `from` so that it ends up at `to`.
  template <typename T>
  void move(const ListPtr<T>& list, std::size_t from, std::size_t to);
  void set_base_cost(const LevelledEntryPtr& entry, const Value& cost);
  // Records that `weapon`'s advantages and defects were edited in place; they were the given
  // ones before.
  template <typename W>
  void record_key_levels(const std::shared_ptr<W>& weapon, KeyLevels advantages_before,
                         KeyLevels defects_before);

  // Every change between begin() and the matching end() makes one step; a name given to the
  // outermost begin() is the step's label ("Damage 7 HP").
  void begin(std::string name = {});
  void end();
  // The next write starts a new step even within the pause (the user left the field).
  void break_merge() { merge_var_ = nullptr; }

  bool can_undo() const { return done_ > 0 && depth_ == 0; }
  bool can_redo() const { return done_ < steps_.size() && depth_ == 0; }
  // A write is still being recorded (its watches run): undo and redo wait until it completes.
  bool writing() const { return depth_ > 0; }
  // False when there was nothing to undo (redo).
  bool undo();
  bool redo();
  // What the next undo (redo) does, "delete 'Battle Instinct'"; empty when nothing.
  std::string undo_label() const;
  std::string redo_label() const;
  // Where the step undone or redone last happened.
  const StepPlace& last_place() const { return last_place_; }

  // Forgets every step; the saved mark stays where the state is when it was there.
  void clear();
  // The state now is the saved one.
  void mark_saved();
  bool at_saved() const { return current_id() == saved_id_; }

  std::size_t size() const { return steps_.size(); }
  std::size_t undo_count() const { return done_; }
  // The heap and object bytes the steps take, about.
  std::size_t memory_bytes() const;

  void written(Observable<std::string>& var, std::string before) override;
  void written(Observable<bool>& var, bool before) override;
  void settled() override;

 private:
  struct ListOps {
    void (*insert)(void* list, std::size_t index, const std::shared_ptr<void>& item);
    bool (*erase)(void* list, std::size_t index, const void* item);
    void (*move)(void* list, std::size_t from, std::size_t to);
    std::string (*name)(const void* item);
  };
  template <typename T>
  static const ListOps& ops_of();

  struct TextWrite {
    std::shared_ptr<Observable<std::string>> var;
    std::string before;
    std::string after;
  };
  struct BoolWrite {
    std::shared_ptr<Observable<bool>> var;
    bool before = false;
    bool after = false;
  };
  struct ListChange {
    enum class Kind : std::uint8_t { Insert, Erase, Move } kind = Kind::Insert;
    std::shared_ptr<void> list;
    std::shared_ptr<void> item;
    std::size_t index = 0;
    std::size_t to = 0;  // for a move
    const ListOps* ops = nullptr;
  };
  struct CostChange {
    LevelledEntryPtr entry;
    Value before;
    Value after;
  };
  struct KeyLevelsChange {
    std::shared_ptr<void> weapon;
    KeyLevels* advantages;  // the weapon's sequences
    KeyLevels* defects;
    KeyLevels values[2][2];  // [before, after][advantages, defects]
    const ListOps* ops;      // names the weapon
  };
  using Change = std::variant<TextWrite, BoolWrite, ListChange, CostChange, KeyLevelsChange>;
  struct Step {
    std::uint64_t id = 0;
    std::chrono::steady_clock::time_point at;
    std::vector<Change> changes;
    std::string name;  // empty: named after its first change
  };

  void record(Change change, const ObservableBase* merge_var = nullptr);
  bool merge_text(const Observable<std::string>& var);
  void list_change(ListChange change);
  void apply(const Change& change, bool undoing);
  void replay(const Step& step, bool undoing);
  std::string label(const Step& step) const;
  std::uint64_t current_id() const { return done_ > 0 ? steps_[done_ - 1].id : base_id_; }

  Clock clock_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps [0, done_) are undone newest first, the rest redone
  std::uint64_t next_id_ = 1;
  std::uint64_t base_id_ = 0;   // the state before the oldest step kept
  std::uint64_t saved_id_ = 0;  // the state last saved
  int depth_ = 0;               // open begin() and running watches of recorded writes
  bool open_ = false;           // the newest step takes further changes of this depth
  bool replaying_ = false;
  const ObservableBase* merge_var_ = nullptr;  // the variable whose typing the newest step holds
  std::string step_name_;                      // the name of the step begin() opened
  StepPlace last_place_;
};

template <typename T>
const History::ListOps& History::ops_of() {
  using List = std::vector<std::shared_ptr<T>>;
  static const ListOps ops{
      [](void* list, std::size_t index, const std::shared_ptr<void>& item) {
        auto& seq = *static_cast<List*>(list);
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(std::min(index, seq.size())),
                   std::static_pointer_cast<T>(item));
      },
      [](void* list, std::size_t index, const void* item) {
        auto& seq = *static_cast<List*>(list);
        if (index >= seq.size() || seq[index].get() != item) {
          return false;
        }
        seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
      },
      [](void* list, std::size_t from, std::size_t to) {
        auto& seq = *static_cast<List*>(list);
        if (from >= seq.size() || to >= seq.size()) {
          return;
        }
        auto item = std::move(seq[from]);
        seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(from));
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
      },
      [](const void* item) { return item_name(*static_cast<const T*>(item)); },
  };
  return ops;
}

template <typename W>
void History::record_key_levels(const std::shared_ptr<W>& weapon, KeyLevels advantages_before,
                                KeyLevels defects_before) {
  if (!weapon || (advantages_before == weapon->advantages && defects_before == weapon->defects)) {
    return;
  }
  record(KeyLevelsChange{
      weapon,
      &weapon->advantages,
      &weapon->defects,
      {{std::move(advantages_before), std::move(defects_before)}, {weapon->advantages, weapon->defects}},
      &ops_of<W>()});
}

template <typename T>
void History::insert(const ListPtr<T>& list, std::size_t index, std::shared_ptr<T> item) {
  if (!list || !item) {
    return;
  }
  index = std::min(index, list->size());
  adopt_vars(*this, *item);
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), item);
  list_change({ListChange::Kind::Insert, list, std::move(item), index, 0, &ops_of<T>()});
}

template <typename T>
void History::erase(const ListPtr<T>& list, std::size_t index) {
  if (!list || index >= list->size()) {
    return;
  }
  std::shared_ptr<T> item = (*list)[index];
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
  list_change({ListChange::Kind::Erase, list, std::move(item), index, 0, &ops_of<T>()});
}

template <typename T>
void History::move(const ListPtr<T>& list, std::size_t from, std::size_t to) {
  if (!list || from >= list->size() || to >= list->size() || from == to) {
    return;
  }
  ops_of<T>().move(list.get(), from, to);
  list_change({ListChange::Kind::Move, list, (*list)[to], from, to, &ops_of<T>()});
}

}  // namespace rolk
