#include "ui/roster_reader.h"

#include <QMetaObject>
#include <QThreadPool>
#include <atomic>

#include "model/portrait_cost.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr int THUMBNAIL_SIDE = 32;

QImage thumbnail_of(const std::string& bytes) {
  // A portrait that would keep even a worker busy for long is not decoded.
  if (bytes.empty() || portrait_decode_refusal(bytes)) return {};
  const QImage image =
      QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  return image.isNull()
             ? QImage()
             : image.scaled(THUMBNAIL_SIDE, THUMBNAIL_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

RosterReader::RosterReader(QObject* parent)
    : QObject(parent), generation_(std::make_shared<std::atomic<int>>(0)) {
  pool_.setMaxThreadCount(1);
}

RosterReader::~RosterReader() {
  // Workers still running find their scan outdated and deliver nothing.
  ++*generation_;
  pool_.waitForDone();
}

void RosterReader::scan(const fs::path& dir, ConfigPtr cfg, std::map<fs::path, FileStamp> known) {
  const int generation = ++*generation_;
  ++pending_;
  // The worker may use `this` as the context of what it sends: the destructor waits for it, and
  // what it sent is dropped with a reader destroyed before it arrives.
  RosterReader* self = this;
  auto counter = generation_;
  pool_.start([self, counter, generation, dir, cfg = std::move(cfg), known = std::move(known)] {
    const auto current = [&] { return counter->load() == generation; };
    const std::vector<fs::path> files = character_files(dir);
    for (const fs::path& file : files) {
      if (!current()) break;
      const auto stamp = file_stamp(file);
      if (const auto it = known.find(file); it != known.end() && stamp && it->second == *stamp) continue;
      RosterRead read{read_roster_file(file, cfg), {}};
      if (read.file.row) read.thumbnail = thumbnail_of(read.file.row->portrait);
      QMetaObject::invokeMethod(
          self,
          [self, counter, generation, read = std::move(read)] {
            if (counter->load() == generation) emit self->file_read(read);
          },
          Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        self,
        [self, counter, generation, files, complete = current()] {
          --self->pending_;
          if (complete && counter->load() == generation) emit self->scanned(files);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace rolk
