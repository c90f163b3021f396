#pragma once
// Copies of unsaved work kept while the program runs, so that a crash, a power cut or a killed
// process loses nothing. Each running program writes into a session folder of its own inside
// the recovery folder and holds a lock on it; the lock dies with the process, so a session
// folder whose lock is free belongs to a program that did not end normally. A program that
// looks at such a folder takes its lock first, so no two programs ever offer the same work.
// Nothing under the recovery folder is followed through a symbolic link.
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

  // Writes `name` atomically into the session folder, creating it on first use; with `verify`
  // the file is read back and compared. Throws FileError naming the recovery folder.
  void write(const std::string& name, std::string_view text, bool verify = false);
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

// The session folder of a program that is no longer running, locked by this program for as
// long as the object lives: meanwhile no other program offers or removes what it holds.
class AbandonedSession {
 public:
  AbandonedSession(std::filesystem::path folder, int lock_fd);
  // Lets the lock go; the folder stays unless it was removed.
  ~AbandonedSession();
  AbandonedSession(AbandonedSession&& other) noexcept;
  AbandonedSession& operator=(AbandonedSession&& other) noexcept;
  AbandonedSession(const AbandonedSession&) = delete;
  AbandonedSession& operator=(const AbandonedSession&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // The kept documents: regular files named "*.json" (never a link), in name order.
  std::vector<std::filesystem::path> documents() const;
  // Removes `documents` with their ".origin" files, then the folder when no document is left
  // in it. A folder made read-only by its owner is made writable first. Returns the reason when
  // a document could not be removed (it would be offered again).
  std::optional<std::string> remove(const std::vector<std::filesystem::path>& documents);

 private:
  std::filesystem::path folder_;
  int lock_fd_ = -1;
};

// Takes the lock of every session folder in `root` that no running program holds, oldest first,
// and tidies what programs killed while creating or removing a session left behind. Missing or
// unreadable folders give none; links are never followed.
std::vector<AbandonedSession> claim_abandoned_sessions(const std::filesystem::path& root);

// Moves `file` into the folder "damaged" of `root` (it is never offered again but stays for the
// user to look at) and returns its new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> put_aside(const std::filesystem::path& root,
                                               const std::filesystem::path& file);

}  // namespace rolk
