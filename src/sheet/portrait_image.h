#pragma once
// A character's portrait decoded for the sheet. The bytes come from a document, which anyone may
// have written: the image's size is checked before any pixel is decoded, and a damaged image is
// an error with the decoder's own words, never a crash.
#include <cstdint>
#include <string>

#include "sheet/png_decoder.h"

namespace rolk::sheet {

// The program stores portraits of at most 600 px a side; a document made elsewhere may hold a
// larger one, up to this.
inline constexpr std::uint32_t MAX_PORTRAIT_PIXELS_SIDE = 4096;

// Decodes a PNG or JPEG portrait. Throws SheetError (kind Other) saying why it cannot.
DecodedPng decode_portrait(const std::string& bytes);

}  // namespace rolk::sheet
