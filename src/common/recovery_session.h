#pragma once
// Copies of unsaved work kept while the program runs, so that a crash, a power cut or a killed
// process loses nothing. Each running program writes into a session folder of its own inside
// the recovery folder and holds a lock on it; the lock dies with the process, so a session
// folder whose lock is free belongs to a program that did not end normally.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rolk {

class RecoverySession {
 public:
  // Nothing is created until the first write.
  explicit RecoverySession(std::filesystem::path root);
  // A normal end: the session folder and everything in it go.
  ~RecoverySession();
  RecoverySession(const RecoverySession&) = delete;
  RecoverySession& operator=(const RecoverySession&) = delete;

  // Writes `name` atomically into the session folder, creating it on first use. Throws FileError.
  void write(const std::string& name, std::string_view text);
  // Removes `name` when present; never fails.
  void remove(const std::string& name);
  // The session folder, empty before the first write.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void open();

  std::filesystem::path root_;
  std::filesystem::path folder_;
  int lock_fd_ = -1;
};

// The session folders in `root` left behind by programs that are no longer running, oldest
// first. Missing or unreadable folders give none.
std::vector<std::filesystem::path> abandoned_sessions(const std::filesystem::path& root);

// Moves `file` into the folder "damaged" of `root` (it is never offered again but stays for the
// user to look at) and returns its new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> put_aside(const std::filesystem::path& root,
                                               const std::filesystem::path& file);

}  // namespace rolk
