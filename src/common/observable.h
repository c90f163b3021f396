#pragma once
// Observable variables: small value holders that widgets bind to and code watches.
// Every write runs the watches in the order they were placed, also for an unchanged value.
// A write made while the variable's own watches run changes the value but runs no watch again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rolk {

using WatchId = std::uint64_t;
using WatchFn = std::function<void()>;

class ObservableBase {
 public:
  ObservableBase() = default;
  ObservableBase(const ObservableBase&) = delete;
  ObservableBase& operator=(const ObservableBase&) = delete;
  virtual ~ObservableBase() = default;

  // `owner` tags the watch so an editor can later remove all of its watches at once.
  WatchId watch(WatchFn fn, const void* owner = nullptr);
  void unwatch(WatchId id);
  void unwatch_owner(const void* owner);
  std::vector<WatchId> watch_ids() const;
  std::size_t watch_count() const { return watches_.size(); }

 protected:
  void run_watches();

 private:
  struct Watch {
    WatchId id;
    const void* owner;
    std::shared_ptr<WatchFn> fn;
  };
  std::vector<Watch> watches_;
  WatchId next_id_ = 1;
  bool running_ = false;
};

template <typename T>
class Observable : public ObservableBase {
 public:
  explicit Observable(T value = T{}) : value_(std::move(value)) {}
  const T& get() const { return value_; }
  void set(T value) {
    value_ = std::move(value);
    run_watches();
  }

 private:
  T value_;
};

class TextVar : public Observable<std::string> {
 public:
  using Observable::Observable;
};

// Holds the text the user typed; its integer value is read from that text.
class IntVar : public Observable<std::string> {
 public:
  explicit IntVar(std::string text = "0") : Observable(std::move(text)) {}
  IntVar(std::int64_t value) : Observable(std::to_string(value)) {}  // NOLINT(google-explicit-constructor)
  void set_int(std::int64_t value) { set(std::to_string(value)); }
  // The whole number written in the text; a decimal number reads truncated toward zero.
  std::optional<std::int64_t> int_value() const;
};

class BoolVar : public Observable<bool> {
 public:
  using Observable::Observable;
};

using TextVarPtr = std::shared_ptr<TextVar>;
using IntVarPtr = std::shared_ptr<IntVar>;
using BoolVarPtr = std::shared_ptr<BoolVar>;

inline TextVarPtr make_text(std::string s = {}) { return std::make_shared<TextVar>(std::move(s)); }
inline IntVarPtr make_int(std::string s = "0") { return std::make_shared<IntVar>(std::move(s)); }
inline BoolVarPtr make_bool(bool b = false) { return std::make_shared<BoolVar>(b); }

}  // namespace rolk
