#include "common/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include <unicode/utf8.h>

#include "common/unicode.h"

namespace rolk {
namespace {

FileError system_error(const std::string& what, const std::filesystem::path& path, int err) {
  const auto kind = err == ENOENT ? FileError::Kind::NotFound : FileError::Kind::Other;
  return FileError(kind, what + " '" + path.string() + "': " + std::strerror(err));
}

std::size_t first_invalid_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<std::size_t>(at);
  }
  return std::string_view::npos;
}

}  // namespace

std::string read_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw system_error("Cannot read", path, EISDIR);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw system_error("Cannot open", path, errno);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw system_error("Cannot read", path, errno);
  return std::move(buffer).str();
}

std::string read_text_file(const std::filesystem::path& path) {
  std::string text = read_file(path);
  if (const auto at = first_invalid_utf8(text); at != std::string_view::npos)
    throw FileError(FileError::Kind::Other, "'" + path.string() + "' is not valid UTF-8 text (invalid byte at offset " +
                                                std::to_string(at) + ")");
  return text;
}

void write_file_atomic(const std::filesystem::path& path, std::string_view data) {
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw system_error("Cannot write", path, ENOENT);
  std::random_device rd;
  const auto tmp = folder / ("." + path.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw system_error("Cannot write", path, errno);
  auto fail = [&](int err) {
    ::close(fd);
    std::filesystem::remove(tmp, ec);
    return system_error("Cannot write", path, err);
  };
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
  if (::close(fd) != 0) {
    const int err = errno;
    std::filesystem::remove(tmp, ec);
    throw system_error("Cannot write", path, err);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    std::filesystem::remove(tmp, ec);
    throw system_error("Cannot write", path, err);
  }
}

}  // namespace rolk
