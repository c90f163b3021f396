#pragma once
// Observable variables: small value holders that widgets bind to and code watches.
// Every write runs the watches in the order they were placed, also for an unchanged value.
// A write made while the variable's own watches run changes the value but runs no watch again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rolk {

using WatchId = std::uint64_t;
using WatchFn = std::function<void()>;

template <typename T>
class Observable;

// Hears the writes that change a variable attached to it: an edit history records what each
// write replaced. `written` comes once the value has changed, before the watches run;
// `settled` after they ran, so a write made by a watch counts as part of the same edit.
class WriteRecorder {
 public:
  virtual ~WriteRecorder() = default;
  virtual void written(Observable<std::string>& var, std::string before) = 0;
  virtual void written(Observable<bool>& var, bool before) = 0;
  virtual void settled() = 0;
};

class ObservableBase : public std::enable_shared_from_this<ObservableBase> {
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

  // Writes that change the value are reported to `recorder` from now on (none when empty).
  void attach(std::weak_ptr<WriteRecorder> recorder) { recorder_ = std::move(recorder); }
  std::shared_ptr<WriteRecorder> recorder() const { return recorder_.lock(); }

 protected:
  void run_watches();

 private:
  std::weak_ptr<WriteRecorder> recorder_;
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
    const auto rec = value == value_ ? nullptr : recorder();
    if (!rec) {
      value_ = std::move(value);
      run_watches();
      return;
    }
    T before = std::exchange(value_, std::move(value));
    rec->written(*this, std::move(before));
    struct Settle {
      WriteRecorder& rec;
      ~Settle() { rec.settled(); }
    } settle{*rec};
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
