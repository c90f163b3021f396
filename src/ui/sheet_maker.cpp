#include "ui/sheet_maker.h"

#include <utility>

#include "sheet/export_pdf.h"

namespace rolk {

SheetMaker::SheetMaker(Done done) : done_(std::move(done)), thread_([this] { run(); }) {}

SheetMaker::~SheetMaker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SheetMaker::request(CharacterReport report, const SheetOptions& options) {
  {
    const std::lock_guard lock(mutex_);
    waiting_ = std::move(report);
    waiting_options_ = options;
    waiting_id_ = ++latest_;
  }
  wake_.notify_one();
}

void SheetMaker::drop() {
  const std::lock_guard lock(mutex_);
  waiting_.reset();
  delivered_ = ++latest_;
}

void SheetMaker::run() {
  for (;;) {
    std::optional<CharacterReport> report;
    SheetOptions options;
    std::uint64_t id = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
      if (stopping_) {
        return;
      }
      report = std::exchange(waiting_, std::nullopt);
      options = waiting_options_;
      id = waiting_id_;
    }
    Result result;
    try {
      result.pdf = render_sheet(*report, options);
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    report.reset();  // freed here, not on the receiver's thread
    // The destructor waits for this thread before the context goes, and its posted calls with it.
    QMetaObject::invokeMethod(
        context_.get(), [this, id, r = std::move(result)]() mutable { deliver(id, std::move(r)); },
        Qt::QueuedConnection);
  }
}

void SheetMaker::deliver(std::uint64_t id, Result result) {
  if (id != latest_) {
    return;  // a newer request is on its way
  }
  delivered_ = id;
  done_(std::move(result));
}

}  // namespace rolk
