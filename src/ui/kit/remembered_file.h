#pragma once
// The file a window last loaded or saved, with how it looked on disk then: saving goes straight
// back to it, and saving over work another program wrote there since asks first.
#include <QString>
#include <filesystem>
#include <optional>

#include "common/file_stamp.h"

class QWidget;

namespace rolk {

class RememberedFile {
 public:
  const std::optional<std::filesystem::path>& path() const { return path_; }
  const std::optional<FileStamp>& stamp() const { return stamp_; }
  // Remembers `path` as it is on disk now (just loaded or written).
  void remember(const std::filesystem::path& path);
  // Remembers `path` with a stamp taken earlier (a recovered window), without having read it.
  void restore(const std::filesystem::path& path, std::optional<FileStamp> stamp);
  // True when the window itself read or wrote the remembered file, as a document of its kind.
  bool read_here() const { return read_here_; }
  // True when `path` may be written: it is not the remembered file, or nobody changed that
  // file since, or the user answered the question to overwrite it with yes.
  bool may_overwrite(QWidget* parent, const std::filesystem::path& path) const;

 private:
  std::optional<std::filesystem::path> path_;
  std::optional<FileStamp> stamp_;
  bool read_here_ = false;
};

}  // namespace rolk
