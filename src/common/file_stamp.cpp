/*
 * Turns one stat call into a comparable stamp; when stat fails, as for a missing file, there is no
 * stamp.
 */
#include "common/file_stamp.h"

#include <sys/stat.h>

namespace rolk {

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  // Seconds are widened to 64 bits before the multiplication, which would overflow a narrower
  // time_t.
  stamp.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.size = static_cast<std::uintmax_t>(st.st_size);
  stamp.inode = static_cast<std::uintmax_t>(st.st_ino);
  stamp.device = static_cast<std::uintmax_t>(st.st_dev);
  return stamp;
}

}  // namespace rolk
