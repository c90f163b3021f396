/*
 * Records edits as steps and plays them backwards or forwards. steps_ is split at done_: the steps
 * before it can be undone, those from it on can be redone. Adopted variables report a write
 * through written() and close it with settled(), while list, cost and level changes arrive at
 * record() directly. A depth count, raised by begin() and by each recorded write, decides whether
 * a change joins the newest step or starts another. During a replay nothing is recorded.
 */
#include "model/history.h"

#include "config/config.h"
#include "model/character_fields.h"
#include "model/mecha_state.h"

namespace rolk {
namespace {

// Replaces only the first "{name}", 6 characters long, and leaves a text without it as it is. A
// name that itself contains "{name}" is not filled again.
std::string filled(const std::string& text, const std::string& name) {
  std::string out = text;
  if (const auto at = out.find("{name}"); at != std::string::npos) {
    out.replace(at, 6, name);
  }
  return out;
}

// A capacity up to 15 is counted as held inside the string object, at no extra cost. Beyond that
// the buffer has one more byte for the terminator: capacity 31 counts as 32.
std::size_t heap_of(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

std::size_t heap_of(const KeyLevels& seq) {
  std::size_t bytes = seq.capacity() * sizeof(KeyLevel);
  for (const KeyLevel& e : seq) {
    bytes += heap_of(e.key);
  }
  return bytes;
}

}  // namespace

void adopt_vars(History& history, const LevelledEntry& entry) {
  for (const auto& var : {entry.level, entry.desc, entry.modifier}) {
    history.adopt(*var);
  }
}

void adopt_vars(History& history, const WeaponRecord& weapon) {
  for (const auto& var : {weapon.name, weapon.level, weapon.modifier, weapon.desc}) {
    history.adopt(*var);
  }
  history.adopt(*weapon.gear);
}

// Goes down into the mecha's attributes, defects and weapons, so one call covers everything it
// holds at that moment; rows added later need their own adopt_vars.
void adopt_vars(History& history, const MechaState& mecha) {
  for (const MechaField& f : MECHA_FIELDS) {
    history.adopt(*(mecha.*f.var));
  }
  history.adopt(*mecha.current_hp);
  // Addresses, because an initialiser list of the two lists themselves would copy them.
  for (const auto& seq : {&mecha.attributes, &mecha.defects}) {
    for (const LevelledEntryPtr& e : *seq) {
      adopt_vars(history, *e);
    }
  }
  for (const WeaponRecordPtr& w : mecha.weapons) {
    adopt_vars(history, *w);
  }
}

std::string item_name(const LevelledEntry& entry) { return display_name(entry.name); }
std::string item_name(const WeaponRecord& weapon) { return weapon.name->get(); }
std::string item_name(const MechaState& mecha) { return mecha.name->get(); }

std::shared_ptr<History> History::create(Clock clock) {
  // A History has to be owned by a shared_ptr: adopt() hands out weak_from_this(), which would be
  // empty otherwise.
  return std::make_shared<History>(Passkey{}, std::move(clock));
}

History::History(Passkey, Clock clock) : clock_(std::move(clock)) {
  if (!clock_) {
    // The steady clock never runs backwards, so a change of the system time cannot upset the
    // typing pause.
    clock_ = [] { return std::chrono::steady_clock::now(); };
  }
}

void History::adopt(ObservableBase& var) { var.attach(weak_from_this()); }

void History::set_base_cost(const LevelledEntryPtr& entry, const Value& cost) {
  // Setting the same cost again leaves no step, and keeps the steps waiting for redo.
  if (!entry || entry->base_cost.same_as(cost)) {
    return;
  }
  Value before = std::exchange(entry->base_cost, cost);
  record(CostChange{entry, std::move(before), cost});
}

void History::begin(std::string name) {
  // Only the outermost begin() names the step: begin("a") with begin("b") inside gives one step
  // called "a".
  if (depth_++ == 0) {
    // A step begun here never runs on from a change recorded outside any step.
    open_ = false;
    step_name_ = std::move(name);
  }
}

void History::end() {
  // An end() without a begin() is ignored, so the depth cannot drop below zero.
  if (depth_ > 0 && --depth_ == 0) {
    open_ = false;
    step_name_.clear();
  }
}

void History::written(Observable<std::string>& var, std::string before) {
  if (replaying_) {
    // Returning before the depth is raised matches settled(), which does not lower it during a
    // replay either. The two tests must stay in step.
    return;
  }
  if (!merge_text(var)) {
    // The step shares ownership of the variable, so its text can still be put back after the row
    // it belonged to is gone.
    auto shared = std::static_pointer_cast<Observable<std::string>>(var.shared_from_this());
    record(TextWrite{std::move(shared), std::move(before), var.get()}, &var);
  }
  ++depth_;  // the watches' own writes join this step
}

void History::written(Observable<bool>& var, bool before) {
  if (replaying_) {
    return;
  }
  auto shared = std::static_pointer_cast<Observable<bool>>(var.shared_from_this());
  record(BoolWrite{std::move(shared), before, var.get()});
  ++depth_;
}

void History::settled() {
  if (!replaying_) {
    end();
  }
}

// Typing goes on in the newest step while it holds only this variable's text, is not the saved
// state and the last keystroke is recent. Text typed and taken back again leaves no step.
bool History::merge_text(const Observable<std::string>& var) {
  // `done_ != steps_.size()` means that undone steps are waiting. The write then has to go through
  // record(), which drops them.
  if (merge_var_ != &var || open_ || depth_ > 0 || done_ != steps_.size() || done_ == 0) {
    return false;
  }
  Step& step = steps_.back();
  const auto now = clock_();
  // A saved step is never extended, since its id would then stand for a text that was not saved.
  // The pause counts from the latest keystroke, because step.at is renewed on each merge.
  if (step.id == saved_id_ || step.changes.size() != 1 || now - step.at > MERGE_PAUSE) {
    return false;
  }
  auto* write = std::get_if<TextWrite>(&step.changes.front());
  if (write == nullptr) {
    return false;
  }
  // `before` keeps the text from the start of the typing: "a" to "ab" to "abc" is one step that
  // undoes to "a".
  write->after = var.get();
  step.at = now;
  if (write->after == write->before) {
    steps_.pop_back();
    --done_;
    merge_var_ = nullptr;
  }
  return true;
}

void History::record(Change change, const ObservableBase* merge_var) {
  if (replaying_) {
    return;
  }
  // Joins the newest step only if it was started within the begin() or write still in progress.
  if (open_ && depth_ > 0 && done_ == steps_.size() && done_ > 0) {
    steps_.back().changes.push_back(std::move(change));
    merge_var_ = nullptr;
    return;
  }
  // A new change discards what was undone: with 5 steps and done_ at 3, the last two go.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  Step step{next_id_++, clock_(), {}, step_name_};
  step.changes.push_back(std::move(change));
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  while (steps_.size() > LIMIT) {
    // The state after the dropped step is now the earliest that undo can reach, so base_id_ takes
    // over its id. done_ shrinks along with the list to keep the split in place.
    base_id_ = steps_.front().id;
    steps_.pop_front();
    --done_;
  }
  open_ = true;
  // Typing never runs on into a named step.
  merge_var_ = step_name_.empty() ? merge_var : nullptr;
}

void History::list_change(ListChange change) { record(std::move(change)); }

void History::apply(const Change& change, bool undoing) {
  // Index into the stored level lists: 0 holds them before the change, 1 after it. Within a side,
  // 0 is the advantages and 1 the defects.
  const int side = undoing ? 0 : 1;
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, TextWrite> || std::is_same_v<C, BoolWrite>) {
          c.var->set(undoing ? c.before : c.after);
        } else if constexpr (std::is_same_v<C, ListChange>) {
          using Kind = ListChange::Kind;
          // Redoing an insert and undoing an erase both put the item in; the two opposite cases
          // take it out. The value means nothing for a move, which is tested first.
          const bool adds = (c.kind == Kind::Insert) != undoing;
          if (c.kind == Kind::Move) {
            // Undoing swaps the ends: a move from 2 to 5 is taken back as one from 5 to 2.
            c.ops->move(c.list.get(), undoing ? c.to : c.index, undoing ? c.index : c.to);
          } else if (adds) {
            c.ops->insert(c.list.get(), c.index, c.item);
          } else {
            c.ops->erase(c.list.get(), c.index, c.item.get());
          }
        } else if constexpr (std::is_same_v<C, CostChange>) {
          c.entry->base_cost = undoing ? c.before : c.after;
        } else {
          *c.advantages = c.values[side][0];
          *c.defects = c.values[side][1];
        }
      },
      change);
}

void History::replay(const Step& step, bool undoing) {
  replaying_ = true;
  // Clears the flag on every way out, exceptions included; left set, it would stop all later
  // recording.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{replaying_};
  if (undoing) {
    // Backwards, because later changes rest on earlier ones: after inserts at 0 and then at 1, row
    // 1 has to go first.
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
      apply(*it, true);
    }
  } else {
    for (const Change& change : step.changes) {
      apply(change, false);
    }
  }
  StepPlace place;
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, TextWrite> || std::is_same_v<C, BoolWrite>) {
          place.var = c.var.get();
        } else if constexpr (std::is_same_v<C, ListChange>) {
          place.item = c.item.get();
          place.list = c.list.get();
          // Where the item now stands: a redone move leaves it at `to`, an undone one back at
          // `index`.
          place.row = c.kind == ListChange::Kind::Move && !undoing ? c.to : c.index;
        } else if constexpr (std::is_same_v<C, CostChange>) {
          place.item = c.entry.get();
        } else {
          place.item = c.weapon.get();
        }
      },
      step.changes.front());
  last_place_ = place;
  merge_var_ = nullptr;
  open_ = false;
}

bool History::undo() {
  if (!can_undo()) {
    return false;
  }
  // Lowered first, so the step undone is steps_[done_], the very one redo() would play next.
  // redo() raises the count first and so plays steps_[done_ - 1].
  --done_;
  replay(steps_[done_], true);
  return true;
}

bool History::redo() {
  if (!can_redo()) {
    return false;
  }
  ++done_;
  replay(steps_[done_ - 1], false);
  return true;
}

// A step without a name is described by its first change alone, however many others joined it.
std::string History::label(const Step& step) const {
  if (!step.name.empty()) {
    return step.name;
  }
  return std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        std::string field;
        if constexpr (std::is_same_v<C, TextWrite> || std::is_same_v<C, BoolWrite>) {
          // name_field may be unset or return nothing; the label then falls back to a plain
          // "edit".
          field = name_field ? name_field(*c.var) : std::string();
        } else if constexpr (std::is_same_v<C, ListChange>) {
          const std::string name = c.ops->name(c.item.get());
          switch (c.kind) {
            case ListChange::Kind::Insert:
              return filled(t("step_add", "add '{name}'"), name);
            case ListChange::Kind::Erase:
              return filled(t("step_delete", "delete '{name}'"), name);
            case ListChange::Kind::Move:
              return filled(t("step_move", "move '{name}'"), name);
          }
        } else if constexpr (std::is_same_v<C, CostChange>) {
          field = filled(t("a11y_cost_lv_of", "Cost per level of {name}"), item_name(*c.entry));
        } else {
          field = t("label_adv_def", "Adv/Def") + " " + c.ops->name(c.weapon.get());
        }
        return field.empty() ? t("step_edit", "edit") : filled(t("step_change", "change '{name}'"), field);
      },
      step.changes.front());
}

std::string History::undo_label() const { return can_undo() ? label(steps_[done_ - 1]) : std::string(); }

std::string History::redo_label() const { return can_redo() ? label(steps_[done_]) : std::string(); }

void History::clear() {
  // Asked before the steps and ids it depends on are reset. If the state was saved, the new base
  // id becomes the saved one as well; if not, the fresh id matches no earlier saved id.
  const bool saved = at_saved();
  steps_.clear();
  done_ = 0;
  base_id_ = next_id_++;
  if (saved) {
    saved_id_ = base_id_;
  }
  open_ = false;
  merge_var_ = nullptr;
  // The steps shared ownership of what last_place_ refers to, so it must not outlast them.
  last_place_ = {};
}

void History::mark_saved() {
  saved_id_ = current_id();
  // Typing after a save starts a step of its own, and undoing that step leads back to the saved
  // text.
  merge_var_ = nullptr;
}

// An estimate: capacities are counted rather than sizes, and the entries, weapons and variables
// that steps share ownership of are left out.
std::size_t History::memory_bytes() const {
  std::size_t bytes = sizeof(History);
  for (const Step& step : steps_) {
    bytes += sizeof(Step) + step.changes.capacity() * sizeof(Change) + heap_of(step.name);
    for (const Change& change : step.changes) {
      if (const auto* w = std::get_if<TextWrite>(&change)) {
        bytes += heap_of(w->before) + heap_of(w->after);
      } else if (const auto* k = std::get_if<KeyLevelsChange>(&change)) {
        for (const auto& side : k->values) {
          bytes += heap_of(side[0]) + heap_of(side[1]);
        }
      }
    }
  }
  return bytes;
}

}  // namespace rolk
