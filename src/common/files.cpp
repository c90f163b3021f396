#include "common/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "common/unicode.h"

namespace rolk {
namespace {

FileError system_error(const std::string& what, const std::filesystem::path& path, int err) {
  const auto kind = err == ENOENT ? FileError::Kind::NotFound : FileError::Kind::Other;
  return FileError(kind, what + " '" + path.string() + "': " + std::strerror(err));
}

FileError too_large(const std::filesystem::path& path) {
  return FileError(FileError::Kind::Other, "Cannot read '" + path.string() + "': the file is larger than " +
                                               std::to_string(kMaxReadBytes >> 20) + " MB");
}

std::size_t first_invalid_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    // Runs of plain ASCII, eight bytes at a time: most of a rules file.
    while (i + 8 <= length) {
      std::uint64_t block = 0;
      std::memcpy(&block, s + i, sizeof block);
      if ((block & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= length) break;
    const int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(at);
  }
  return std::string_view::npos;
}

// Refuses anything but a regular file, saying what it is instead: a named pipe would wait
// forever, a device never ends, and replacing either would destroy it.
void refuse_other_kinds(const std::string& what, const std::filesystem::path& path, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throw system_error(what, path, EISDIR);
  const char* kind = S_ISFIFO(info.st_mode)                           ? "a named pipe"
                     : S_ISSOCK(info.st_mode)                         ? "a socket"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                      : nullptr;
  if (kind != nullptr)
    throw FileError(FileError::Kind::Other,
                    what + " '" + path.string() + "': it is " + kind + ", not a regular file");
  if (!S_ISREG(info.st_mode))
    throw FileError(FileError::Kind::Other, what + " '" + path.string() + "': not a regular file");
}

void refuse_unreadable_kind(const std::filesystem::path& path, const struct stat& info) {
  refuse_other_kinds("Cannot read", path, info);
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadBytes) throw too_large(path);
}

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

// The file a chain of symbolic links ends at (which may not exist yet); the path itself when it
// is no link.
std::filesystem::path resolve_links(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  std::error_code ec;
  for (int hops = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)); ++hops) {
    if (hops == 40) throw system_error("Cannot write", path, ELOOP);
    const auto next = std::filesystem::read_symlink(at, ec);
    if (ec) throw system_error("Cannot write", path, ec.value());
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

// Whether writing `path`, which ends at `target`, replaces a file (filling `old` with it) or makes
// a new one. Only a regular file is replaced: renaming over a named pipe or a device would
// destroy it. Through a link, only a file of this user's: a link planted in a shared folder must
// not make a save write over someone else's file.
bool refuse_to_replace(const std::filesystem::path& path, const std::filesystem::path& target,
                       struct stat& old) {
  if (::lstat(target.c_str(), &old) != 0) {
    if (errno == ENOENT) return false;
    throw system_error("Cannot write", path, errno);
  }
  refuse_other_kinds("Cannot write", path, old);
  if (target != path && old.st_uid != ::geteuid())
    throw FileError(FileError::Kind::Other, "Cannot write '" + path.string() +
                                                "': it is a link to a file of another user, '" +
                                                target.string() + "'");
  return true;
}

// Before its first write into a folder, a temporary file that cannot be opened for the lock test
// counts as a killed save's when it is older than this program. File times come from a coarser
// clock, so one written just before the start counts as of now.
const auto PROGRAM_START = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);

// ".<name>.tmp<digits>", the writer's own temporary names.
bool is_our_temporary(const std::string& name) {
  const auto at = name.rfind(".tmp");
  if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return false;
  const std::string_view digits = std::string_view(name).substr(at + 4);
  return !digits.empty() && digits.size() <= 6 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary at `path` when the save that wrote it is gone: its writer holds a lock
// on it until the rename, and the system lets go of the lock when the program ends, killed or
// not.
void remove_if_abandoned(const std::filesystem::path& path, const struct stat& seen) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Without read permission (the copy of a write-only file) only its age can tell.
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (!ec && written < PROGRAM_START) std::filesystem::remove(path, ec);
    return;
  }
  const FdCloser closer{fd};
  struct stat now {};
  // The lock is held while the file is removed, so no writer can take it up meanwhile.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &now) == 0 && same_file(now, seen))
    ::unlink(path.c_str());
}

// Removes, once per folder and run, the temporary files that killed saves left in `folder`:
// only regular files of ours, named like ours, whose writer is gone.
void remove_stale_temporaries(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> done;
  {
    const std::lock_guard lock(mutex);
    if (!done.insert(folder).second) return;
  }
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_our_temporary(it->path().filename().string())) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    stale.push_back(it->path());
  }
  for (const auto& path : stale) {
    struct stat st {};
    // Looked at again: the name may stand for another file by now.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) remove_if_abandoned(path, st);
  }
}

// Creates the temporary file for `target` and locks it for as long as it is open, so that a
// program tidying the folder meanwhile leaves it alone. A file removed between its creation and
// the lock (by such a program, which saw it without a lock) is made again under another name.
int create_locked_temporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                            mode_t mode, std::filesystem::path& tmp) {
  std::random_device rd;
  for (;;) {
    tmp = folder / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return fd;
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (locked != 0 || ::fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      errno = err;
      return -1;
    }
    if (st.st_nlink > 0) return fd;
    ::close(fd);
  }
}

}  // namespace

bool is_read_only_file(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Without a write permission bit a file is read-only even to an administrator, who could write it.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

std::string read_file(const std::filesystem::path& path) {
  // Looked at before opening: opening a named pipe waits for a writer, and a device may act on
  // being opened.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw system_error("Cannot open", path, errno);
  refuse_unreadable_kind(path, info);
  // Not blocking, in case the name now stands for a pipe after all; fstat then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw system_error("Cannot open", path, errno);
  const FdCloser closer{fd};
  if (::fstat(fd, &info) != 0) throw system_error("Cannot read", path, errno);
  refuse_unreadable_kind(path, info);
  std::string bytes;
  // One byte more than the file holds, so the read that finds its end needs no larger buffer.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    // A file that grows while read is still held to the limit.
    if (filled == bytes.size()) {
      if (bytes.size() > kMaxReadBytes) throw too_large(path);
      bytes.resize(std::max<std::size_t>(bytes.size() * 2, 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw system_error("Cannot read", path, errno);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > kMaxReadBytes) throw too_large(path);
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> read_refusal(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return system_error("Cannot open", path, errno).what();
  }
  try {
    refuse_unreadable_kind(path, info);
  } catch (const FileError& e) {
    return e.what();
  }
  return std::nullopt;
}

std::string read_text_file(const std::filesystem::path& path) {
  std::string text = read_file(path);
  if (const auto at = first_invalid_utf8(text); at != std::string_view::npos)
    throw FileError(FileError::Kind::Other, "'" + path.string() +
                                                "' is not valid UTF-8 text (invalid byte at offset " +
                                                std::to_string(at) + ")");
  return text;
}

void write_file_atomic(const std::filesystem::path& path, std::string_view data) {
  // Past a file-size limit the kernel would end the program mid-write; a failed write reports
  // EFBIG instead, and the save fails like any other.
  static std::once_flag ignore_size_signal;
  std::call_once(ignore_size_signal, [] { std::signal(SIGXFSZ, SIG_IGN); });
  // A link stays a link: the file it points to gets the new content.
  const auto target = resolve_links(path);
  const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw system_error("Cannot write", path, ENOENT);
  remove_stale_temporaries(folder);
  struct stat old {};
  const bool replacing = refuse_to_replace(path, target, old);
  std::filesystem::path tmp;
  // A replaced file keeps its permissions (a private file stays private); a new one follows umask.
  const int fd = create_locked_temporary(folder, target, replacing ? 0600 : 0666, tmp);
  if (fd < 0) throw system_error("Cannot write", path, errno);
  auto fail = [&](int err) {
    ::close(fd);
    std::filesystem::remove(tmp, ec);
    return system_error("Cannot write", path, err);
  };
  if (replacing) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
      (void)!::fchown(fd, old.st_uid, old.st_gid);  // best effort: only the owner's group may change
    if (::fchmod(fd, old.st_mode & 07777) != 0) throw fail(errno);
  }
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) throw fail(errno);
  // Looked at again: the name may have been given to something else while the data was written.
  struct stat now {};
  try {
    refuse_to_replace(path, target, now);
  } catch (const FileError&) {
    ::close(fd);
    std::filesystem::remove(tmp, ec);
    throw;
  }
  // Closed only once renamed: closing lets go of the lock that keeps the temporary ours. What
  // was written reached the disk with fsync, so a failing close loses nothing.
  if (std::rename(tmp.c_str(), target.c_str()) != 0) throw fail(errno);
  ::close(fd);
  // The rename itself reaches the disk only with the folder.
  if (const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

}  // namespace rolk
