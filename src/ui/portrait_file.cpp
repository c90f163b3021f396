/*
 * Turns a chosen file into portrait bytes in stages, each of which can end with empty bytes and a
 * message: size on disk, reading, a check of the bytes, decoding, scaling, encoding. The cheap
 * tests come first, so a file that is refused early never reaches the decoder.
 */
#include "ui/portrait_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "common/files.h"
#include "config/placeholders.h"
#include "model/portrait.h"
#include "model/portrait_cost.h"
#include "ui/kit/qt_text.h"

namespace rolk {
namespace {

// Empty when the image could not be written, which the caller treats like a result that is too
// large. A quality of -1 leaves the choice to Qt.
std::string encoded(const QImage& image, const char* format, int quality) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) {
    return {};
  }
  return data.toStdString();
}

QString filled(const char* key, const char* fallback, const Placeholders& values) {
  return qstr(fill_placeholders(t(key, fallback), values));
}

}  // namespace

PortraitRead read_portrait_file(const QString& path) {
  const QFileInfo info(path);
  const std::string file = info.fileName().toStdString();
  // A file of exactly 16 MiB still passes. QFileInfo gives 0 for a file that does not exist, so
  // that case is left to read_file below.
  if (info.size() > MAX_PORTRAIT_FILE_BYTES) {
    return {{},
            filled("msg_portrait_file_big", "'{file}' is larger than {size} MB.",
                   {{"file", file}, {"size", std::to_string(MAX_PORTRAIT_FILE_BYTES / (1024 * 1024))}})};
  }
  std::string read;
  try {
    read = read_file(path.toStdString());
  } catch (const FileError& e) {
    return {{}, qstr(e.what())};
  }
  const auto unreadable = [&file](const std::string& cause) {
    return PortraitRead{{},
                        filled("msg_portrait_unreadable", "'{file}' could not be read as an image: {cause}",
                               {{"file", file}, {"cause", cause}})};
  };
  // The same check that PortraitBox::refresh() makes before drawing, so an image it would not show
  // is not taken in.
  if (const auto refusal = portrait_decode_refusal(read)) return unreadable(*refusal);
  QByteArray data = QByteArray::fromStdString(read);
  QBuffer source(&data);
  source.open(QIODevice::ReadOnly);
  // A static setting: it holds for every QImageReader in the process, not just the one made below.
  QImageReader::setAllocationLimit(PORTRAIT_ALLOCATION_LIMIT_MB);
  QImageReader reader(&source);
  // Turns the photo as its metadata says. The size read next is the one before turning, which does
  // no harm, as the limit is the same for width and height.
  reader.setAutoTransform(true);
  // A large photo is decoded straight at the size kept where its format allows.
  if (const QSize full = reader.size();
      full.isValid() && std::max(full.width(), full.height()) > PORTRAIT_SIDE) {
    reader.setScaledSize(full.scaled(PORTRAIT_SIDE, PORTRAIT_SIDE, Qt::KeepAspectRatio));
  }
  QImage image = reader.read();
  if (image.isNull()) return unreadable(reader.errorString().toStdString());
  // Still needed for a format that could not tell its size beforehand and was therefore decoded in
  // full.
  if (std::max(image.width(), image.height()) > PORTRAIT_SIDE) {
    image = image.scaled(PORTRAIT_SIDE, PORTRAIT_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }

  // A photo keeps small as JPEG; transparency needs PNG, unless that comes out too large.
  std::string bytes;
  if (image.hasAlphaChannel()) {
    bytes = encoded(image, "PNG", -1);
  }
  // Reached in two ways: an image without an alpha channel has no bytes yet, and a PNG may have
  // failed or come out too large. The limit is on the base64 text, which is a third longer: 3000
  // bytes become 4000 characters.
  if (bytes.empty() || base64_size(bytes.size()) > MAX_PORTRAIT_ENCODED) {
    QImage flat(image.size(), QImage::Format_RGB32);
    // JPEG has no transparency, so the image is laid on white first.
    flat.fill(Qt::white);
    // The painter is a temporary and ends with this statement, so drawing is finished before the
    // image is encoded.
    QPainter(&flat).drawImage(0, 0, image);
    bytes = encoded(flat, "JPEG", 90);
  }
  if (bytes.empty() || base64_size(bytes.size()) > MAX_PORTRAIT_ENCODED) {
    return {
        {},
        filled("msg_portrait_encoded_big", "'{file}' is still larger than {size} once scaled to {side} px.",
               {{"file", file}, {"size", "1 MB"}, {"side", std::to_string(PORTRAIT_SIDE)}})};
  }
  return {std::move(bytes), {}};
}

}  // namespace rolk
