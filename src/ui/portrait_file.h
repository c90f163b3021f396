#pragma once
// Reading an image file the user chose into the bytes of a character's portrait: scaled to at
// most PORTRAIT_SIDE on its long side and stored as PNG (when it has transparency) or JPEG.
// The file is outside input: its size is bounded before reading, Qt's decoder works under an
// allocation limit, and every refusal says why.
#include <QString>
#include <string>

namespace rolk {

// Files larger than this are not read at all.
inline constexpr qint64 MAX_PORTRAIT_FILE_BYTES = qint64{16} * 1024 * 1024;
// What Qt may allocate for one decoded image, in MiB.
inline constexpr int PORTRAIT_ALLOCATION_LIMIT_MB = 128;

struct PortraitRead {
  std::string bytes;  // the portrait's image bytes, empty when refused
  QString error;      // why it was refused, in the language in force
};

PortraitRead read_portrait_file(const QString& path);

}  // namespace rolk
