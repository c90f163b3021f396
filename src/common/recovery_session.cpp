#include "common/recovery_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <utility>

#include "common/files.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view SESSION_PREFIX = "session-";
// A session folder while it is made, and while it is removed: never taken for kept work.
constexpr std::string_view BUILDING_PREFIX = ".new-";
constexpr std::string_view GOING_PREFIX = ".gone-";
constexpr const char* LOCK_NAME = "lock";

bool is_real_dir(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

// An open lock file holding an exclusive lock, or -1. A link in its place is never followed,
// and a lock file replaced while it was being taken is not ours.
int lock_file(const fs::path& path, bool create) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create)
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat held {};
  struct stat now {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &now) != 0 ||
      held.st_ino != now.st_ino || held.st_dev != now.st_dev) {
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

// Deletes the files and links directly inside `folder`, then the folder if that left it empty.
// Session folders hold no folders of their own, so nothing here needs to descend.
void remove_flat(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->symlink_status(kind).type() != fs::file_type::directory) names.push_back(it->path());
  }
  for (const fs::path& name : names) fs::remove(name, ec);
  ::rmdir(folder.c_str());
}

// Moves `folder` out of the names other programs look at, then deletes it.
void retire(const fs::path& folder) {
  const fs::path going = folder.parent_path() / (std::string(GOING_PREFIX) + unique_suffix());
  std::error_code ec;
  fs::rename(folder, going, ec);
  remove_flat(ec ? folder : going);
}

// A user who made a folder of ours read-only still wants its work removed once it is handled.
void make_writable(const fs::path& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
  if ((st.st_mode & S_IRWXU) != S_IRWXU) ::chmod(folder.c_str(), (st.st_mode & 07777) | S_IRWXU);
}

}  // namespace

RecoverySession::RecoverySession(fs::path root) : root_(std::move(root)) {}

RecoverySession::~RecoverySession() {
  if (lock_fd_ < 0) return;
  retire(folder_);
  ::rmdir(root_.c_str());  // only when no other session is left in it; a link to it stays
  ::close(lock_fd_);
}

void RecoverySession::open() {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec)
    throw FileError(FileError::Kind::Other,
                    "Cannot create the folder '" + root_.string() + "': " + ec.message());
  // The folder is locked before it gets the name other programs look for, so a program starting
  // at the same moment never takes it for abandoned.
  const std::string suffix = unique_suffix();
  const fs::path building = root_ / (std::string(BUILDING_PREFIX) + suffix);
  if (!fs::create_directory(building, ec))
    throw FileError(FileError::Kind::Other, "Cannot create a folder in '" + root_.string() +
                                                "': " + (ec ? ec.message() : std::string("it exists")));
  const int fd = lock_file(building / LOCK_NAME, true);
  const int lock_error = errno;
  const fs::path named = root_ / (std::string(SESSION_PREFIX) + suffix);
  if (fd >= 0) fs::rename(building, named, ec);
  if (fd < 0 || ec) {
    const std::string why = fd < 0 ? std::strerror(lock_error) : ec.message();
    if (fd >= 0) ::close(fd);
    remove_flat(building);
    throw FileError(FileError::Kind::Other, "Cannot prepare a folder in '" + root_.string() + "': " + why);
  }
  lock_fd_ = fd;
  folder_ = named;
}

void RecoverySession::write(const std::string& name, std::string_view text, bool verify) {
  // A session folder deleted under the running program is made again.
  if (lock_fd_ >= 0 && !is_real_dir(folder_)) {
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
  if (lock_fd_ < 0) open();
  const fs::path path = folder_ / name;
  write_file_atomic(path, text);
  if (verify && read_file(path) != text)
    throw FileError(FileError::Kind::Other, "'" + path.string() + "' did not read back as it was written");
}

void RecoverySession::remove(const std::string& name) {
  if (lock_fd_ < 0) return;
  std::error_code ec;
  fs::remove(folder_ / name, ec);
}

AbandonedSession::AbandonedSession(fs::path folder, int lock_fd)
    : folder_(std::move(folder)), lock_fd_(lock_fd) {}

AbandonedSession::~AbandonedSession() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

AbandonedSession::AbandonedSession(AbandonedSession&& other) noexcept
    : folder_(std::move(other.folder_)), lock_fd_(std::exchange(other.lock_fd_, -1)) {}

AbandonedSession& AbandonedSession::operator=(AbandonedSession&& other) noexcept {
  if (this != &other) {
    if (lock_fd_ >= 0) ::close(lock_fd_);
    folder_ = std::move(other.folder_);
    lock_fd_ = std::exchange(other.lock_fd_, -1);
  }
  return *this;
}

std::vector<fs::path> AbandonedSession::documents() const {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->path().extension() == ".json" && it->symlink_status(kind).type() == fs::file_type::regular)
      found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<std::string> AbandonedSession::remove(const std::vector<fs::path>& documents) {
  make_writable(folder_);
  for (const fs::path& document : documents) {
    if (document.parent_path() != folder_) continue;
    std::error_code ec;
    fs::path origin = document;
    fs::remove(origin.replace_extension(".origin"), ec);
    if (!fs::remove(document, ec) && ec) return "Cannot remove '" + document.string() + "': " + ec.message();
  }
  if (this->documents().empty()) retire(folder_);
  return std::nullopt;
}

std::vector<AbandonedSession> claim_abandoned_sessions(const fs::path& root) {
  std::vector<AbandonedSession> found;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& folder = it->path();
    const std::string name = folder.filename().string();
    std::error_code kind;
    if (it->symlink_status(kind).type() != fs::file_type::directory) continue;
    if (name.starts_with(SESSION_PREFIX)) {
      // A lock we can take is one nobody holds: its program has ended without cleaning up.
      // One that is missing is made, so two programs never both take the folder.
      if (const int fd = lock_file(folder / LOCK_NAME, true); fd >= 0) found.emplace_back(folder, fd);
      continue;
    }
    // Left by a program killed while it made or removed a session; one being removed right now
    // may lose its lock file first, and deleting alongside its program does no harm.
    const bool going = name.starts_with(GOING_PREFIX);
    if (!going && !name.starts_with(BUILDING_PREFIX)) continue;
    const int fd = lock_file(folder / LOCK_NAME, false);
    std::error_code missing;
    if (fd >= 0 || (going && !fs::exists(fs::symlink_status(folder / LOCK_NAME, missing))))
      remove_flat(folder);
    if (fd >= 0) ::close(fd);
  }
  // The names start with the time the session began.
  std::sort(found.begin(), found.end(),
            [](const AbandonedSession& a, const AbandonedSession& b) { return a.folder() < b.folder(); });
  return found;
}

std::optional<fs::path> put_aside(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  const fs::path aside = root / "damaged";
  fs::create_directory(aside, ec);
  // A link planted in its place would carry our files out of the recovery folder.
  if (!is_real_dir(aside)) return std::nullopt;
  const fs::path target = aside / (file.parent_path().filename().string() + "-" + file.filename().string());
  fs::rename(file, target, ec);
  if (ec) return std::nullopt;
  return target;
}

}  // namespace rolk
