#include "common/recovery_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "common/files.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view SESSION_PREFIX = "session-";
constexpr const char* LOCK_NAME = "lock";

// An open lock file holding an exclusive lock, or -1.
int lock_file(const fs::path& path, bool create) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string unique_suffix() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::random_device rd;
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" +
         std::to_string(::getpid()) + "-" + std::to_string(rd() % 100000);
}

}  // namespace

RecoverySession::RecoverySession(fs::path root) : root_(std::move(root)) {}

RecoverySession::~RecoverySession() {
  if (lock_fd_ < 0) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
  fs::remove(root_, ec);  // only when no other session is left in it
  ::close(lock_fd_);
}

void RecoverySession::open() {
  std::error_code ec;
  fs::create_directories(root_, ec);
  // The folder is locked before it gets the name other programs look for, so a program starting
  // at the same moment never takes it for abandoned.
  const std::string suffix = unique_suffix();
  const fs::path building = root_ / (".new-" + suffix);
  if (!fs::create_directory(building, ec))
    throw FileError(FileError::Kind::Other, "Cannot create '" + building.string() + "': " + ec.message());
  const int fd = lock_file(building / LOCK_NAME, true);
  const fs::path named = root_ / (std::string(SESSION_PREFIX) + suffix);
  if (fd >= 0) fs::rename(building, named, ec);
  if (fd < 0 || ec) {
    if (fd >= 0) ::close(fd);
    fs::remove_all(building, ec);
    throw FileError(FileError::Kind::Other, "Cannot prepare the recovery folder in '" + root_.string() + "'");
  }
  lock_fd_ = fd;
  folder_ = named;
}

void RecoverySession::write(const std::string& name, std::string_view text) {
  if (lock_fd_ < 0) open();
  write_file_atomic(folder_ / name, text);
}

void RecoverySession::remove(const std::string& name) {
  if (lock_fd_ < 0) return;
  std::error_code ec;
  fs::remove(folder_ / name, ec);
}

std::vector<fs::path> abandoned_sessions(const fs::path& root) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& folder = it->path();
    std::error_code kind;
    if (!folder.filename().string().starts_with(SESSION_PREFIX) || !it->is_directory(kind)) continue;
    // A lock we can take is one nobody holds: its program has ended without cleaning up.
    const int fd = lock_file(folder / LOCK_NAME, false);
    if (fd < 0) {
      std::error_code missing;
      if (fs::exists(folder / LOCK_NAME, missing)) continue;  // held: a running program
    } else {
      ::close(fd);
    }
    found.push_back(folder);
  }
  // The names start with the time the session began.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<fs::path> put_aside(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  const fs::path aside = root / "damaged";
  fs::create_directories(aside, ec);
  const fs::path target = aside / (file.parent_path().filename().string() + "-" + file.filename().string());
  fs::rename(file, target, ec);
  if (ec) return std::nullopt;
  return target;
}

}  // namespace rolk
