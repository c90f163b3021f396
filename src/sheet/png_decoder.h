#pragma once
// Reading a PNG file into plain colour and transparency samples for the PDF library.
// libharu's own PNG reader ends the process on a damaged file; libpng's simplified reader
// reports the damage instead, in its own words.
#include <cstdint>
#include <string>

namespace rolk::sheet {

struct DecodedPng {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string rgb;    // 8-bit sRGB, three bytes a pixel, rows top to bottom
  std::string alpha;  // 8-bit coverage, a byte a pixel; empty when the image is fully opaque
};

// Throws SheetError (kind Other) naming `source` with libpng's message.
DecodedPng decode_png(const std::string& bytes, const std::string& source);

}  // namespace rolk::sheet
