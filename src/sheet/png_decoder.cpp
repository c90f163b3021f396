/*
 * Decodes a PNG held in memory with libpng's simplified API. The header is read first, then the
 * pixels as RGBA whatever the file's own format, and these are split into colour and alpha
 * samples. A failure throws SheetError naming the source.
 */
#include "sheet/png_decoder.h"

#include <png.h>

#include <algorithm>

#include "sheet/sheet_error.h"

namespace rolk::sheet {

DecodedPng decode_png(const std::string& bytes, const std::string& source) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  auto fail = [&]() {
    const std::string message = image.message[0] != '\0' ? image.message : "not a readable PNG image";
    png_image_free(&image);
    return SheetError(SheetError::Kind::Other, "Cannot read the image '" + source + "': " + message);
  };
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    throw fail();
  }
  // The format must be set before PNG_IMAGE_SIZE, which depends on it: 2 x 3 pixels take 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::string rgba(PNG_IMAGE_SIZE(image), '\0');
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    throw fail();
  }

  DecodedPng out;
  out.width = image.width;
  out.height = image.height;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  out.rgb.resize(pixels * 3);
  out.alpha.resize(pixels);
  bool opaque = true;
  for (std::size_t i = 0; i < pixels; ++i) {
    std::copy_n(rgba.data() + 4 * i, 3, out.rgb.data() + 3 * i);
    out.alpha[i] = rgba[4 * i + 3];
    opaque = opaque && static_cast<unsigned char>(out.alpha[i]) == 0xFF;
  }
  // An empty alpha tells PdfCanvas::load_image to store no mask.
  if (opaque) {
    out.alpha.clear();
  }
  return out;
}

}  // namespace rolk::sheet
