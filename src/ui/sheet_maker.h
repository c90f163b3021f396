#pragma once
// Draws character sheets on a thread of its own, so that a long sheet never holds up typing.
// Each request carries a copy of the character's report; a request made while another waits
// replaces it, and the result of any request but the newest is dropped. Results arrive through
// the event loop of the thread that made the maker, never after the maker is gone.
//
//   maker_ = std::make_unique<SheetMaker>([this](SheetMaker::Result r) { show(r); });
//   maker_->request(character_report(*state));
#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "model/character_report.h"
#include "sheet/sheet_options.h"

namespace rolk {

class SheetMaker {
 public:
  struct Result {
    std::string pdf;    // the sheet's bytes, empty when it could not be drawn
    std::string error;  // why it could not be drawn
  };
  using Done = std::function<void(Result)>;

  explicit SheetMaker(Done done);
  // Waits for the sheet being drawn, if any; one waiting is dropped.
  ~SheetMaker();
  SheetMaker(const SheetMaker&) = delete;
  SheetMaker& operator=(const SheetMaker&) = delete;

  // Draws the sheet of `report` with `options`.
  void request(CharacterReport report, const SheetOptions& options = {});
  // Drops the request waiting and the result of any being drawn.
  void drop();
  // True while a request is waiting or being drawn, or its result is on its way.
  bool busy() const { return latest_ != delivered_; }

 private:
  void run();
  void deliver(std::uint64_t id, Result result);

  Done done_;
  // Where results are posted; going with the maker, it takes any still on their way with it.
  std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<CharacterReport> waiting_;
  SheetOptions waiting_options_;
  std::uint64_t waiting_id_ = 0;
  bool stopping_ = false;
  // Read and written on the maker's own thread only.
  std::uint64_t latest_ = 0;
  std::uint64_t delivered_ = 0;
  std::thread thread_;
};

}  // namespace rolk
