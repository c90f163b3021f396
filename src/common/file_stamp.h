#pragma once
// What a file looked like on disk when this program last read or wrote it, so that saving over
// it can notice another program's (or another instance's) work in between.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace rolk {

struct FileStamp {
  std::int64_t mtime_ns = 0;
  std::uintmax_t size = 0;
  std::uintmax_t inode = 0;  // an atomic save by another writer replaces the file
  std::uintmax_t device = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` names (through symbolic links), or none when it cannot be read.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace rolk
