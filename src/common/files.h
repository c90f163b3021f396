#pragma once
// Whole-file reading and atomic writing. Failures throw FileError with a message a user can act
// on: what failed, on which path, and the system's own reason.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rolk {

class FileError : public std::runtime_error {
 public:
  enum class Kind { NotFound, Other };
  FileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// No document, language file or image of ours comes near this size.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

// Reads a regular file as bytes. Anything else (a folder, a named pipe, a device) and files
// larger than kMaxReadBytes are refused with a message saying so.
std::string read_file(const std::filesystem::path& path);
// Why `path` would be refused by read_file without opening it (a named pipe, a device, a folder,
// a file too large), or none when it is a regular file of sane size or no file at all. For
// readers of other libraries, which would open whatever the name stands for.
std::optional<std::string> read_refusal(const std::filesystem::path& path);
// Reads a file that must be UTF-8 text; invalid UTF-8 is an error naming the byte offset.
std::string read_text_file(const std::filesystem::path& path);
// Writes through a temporary file in the same folder, flushed and renamed over the target.
// On any failure (a full disk, a file-size limit) the old file is untouched and no temporary
// file is left behind. A symbolic link is written through to the file it points to when that is
// a regular file of this user's or no file yet; anything but a regular file (a named pipe, a
// device, a folder) is refused, never replaced. A replaced file keeps its permission bits (a
// read-only file stays read-only: ask first, see is_read_only_file). The temporary is locked
// until it is renamed; the first write into a folder in a run removes the temporary files no
// program holds any more, those of killed saves.
void write_file_atomic(const std::filesystem::path& path, std::string_view data);
// True when `path` is an existing regular file that may not be written: no write permission for
// this user, or no write permission bit at all.
bool is_read_only_file(const std::filesystem::path& path);

}  // namespace rolk
