#pragma once
// Reads a characters folder for the roster on a worker thread, never on the window's: each file
// read comes back to the main thread on its own, so a large folder fills the roster a row at a
// time. A folder rescanned reads again only the files whose stamp changed.
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "config/config.h"
#include "model/roster_row.h"

namespace rolk {

// A file read, with its portrait made small (decoded on the worker too).
struct RosterRead {
  RosterFile file;
  QImage thumbnail;
};

class RosterReader : public QObject {
  Q_OBJECT

 public:
  explicit RosterReader(QObject* parent = nullptr);
  ~RosterReader() override;

  // Lists `dir` and reads, costed under `cfg`, every character file whose stamp is not the one
  // in `known`. What an earlier scan still has to say is dropped.
  void scan(const std::filesystem::path& dir, ConfigPtr cfg,
            std::map<std::filesystem::path, FileStamp> known);
  // No scan is running or waiting to deliver.
  bool idle() const { return pending_ == 0; }

 signals:
  void file_read(const rolk::RosterRead& read);
  // The scan ended: `present` holds every character file the folder had.
  void scanned(const std::vector<std::filesystem::path>& present);

 private:
  // Shared with the workers: they stop when the scan they belong to is no longer the newest.
  std::shared_ptr<std::atomic<int>> generation_;
  int pending_ = 0;
  // One worker: scans run one after the other, a newer one right after the older gives up.
  QThreadPool pool_;
};

}  // namespace rolk
