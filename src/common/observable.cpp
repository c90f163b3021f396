#include "common/observable.h"

#include <algorithm>

#include "common/int_or.h"

namespace rolk {

WatchId ObservableBase::watch(WatchFn fn, const void* owner) {
  const WatchId id = next_id_++;
  watches_.push_back({id, owner, std::make_shared<WatchFn>(std::move(fn))});
  return id;
}

void ObservableBase::unwatch(WatchId id) {
  std::erase_if(watches_, [id](const Watch& w) { return w.id == id; });
}

void ObservableBase::unwatch_owner(const void* owner) {
  std::erase_if(watches_, [owner](const Watch& w) { return w.owner == owner; });
}

std::vector<WatchId> ObservableBase::watch_ids() const {
  std::vector<WatchId> ids;
  ids.reserve(watches_.size());
  for (const auto& w : watches_) ids.push_back(w.id);
  return ids;
}

void ObservableBase::run_watches() {
  if (running_) return;
  running_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running_};
  // A watch may add or remove watches, or destroy the widget that placed them: run a snapshot,
  // skipping any watch removed meanwhile, and keep each function alive while it runs.
  const auto snapshot = watches_;
  for (const auto& w : snapshot) {
    const bool still_there =
        std::any_of(watches_.begin(), watches_.end(), [&](const Watch& x) { return x.id == w.id; });
    if (still_there) (*w.fn)();
  }
}

std::optional<std::int64_t> IntVar::int_value() const { return parse_int_text(get(), true); }

}  // namespace rolk
