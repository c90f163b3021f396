// Fuzzes the sheet's portrait decoders: the bytes a character document holds as its portrait,
// through the PNG reader (libpng) or the JPEG reader (libjpeg), with the size checks before them.
//
// Build and run (from the repository root; needs clang and libclang-rt-14-dev):
//   cmake --preset fuzz && cmake --build --preset fuzz --target portrait_fuzz &&
//   mkdir -p build/fuzz/portrait_corpus && build/fuzz/bin/portrait_fuzz -max_len=65536
//   -max_total_time=600 -timeout=5 -rss_limit_mb=2560 build/fuzz/portrait_corpus
//   fuzz/portrait_corpus data/icons
//
// The input is the image's bytes. Anything other than SheetError, a crash, a sanitizer report,
// a leak or a slow input is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sheet/portrait_image.h"
#include "sheet/sheet_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const rolk::sheet::DecodedPng image = rolk::sheet::decode_portrait(bytes);
    // Every sample the PDF library is handed must be there.
    const std::size_t pixels = std::size_t{image.width} * image.height;
    if (image.rgb.size() != pixels * 3 || (!image.alpha.empty() && image.alpha.size() != pixels))
      __builtin_trap();
  } catch (const rolk::SheetError&) {
  }
  return 0;
}
