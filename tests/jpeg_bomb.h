#pragma once
// A decoding bomb made from a small progressive JPEG: its last scan repeated many times over.
// Decoders take the repeats as more refinement of the same picture, going over every block of
// the image again for each; the file stays small.
#include <stdexcept>
#include <string>

namespace rolk::test {

inline std::string with_last_scan_repeated(const std::string& jpeg, int times) {
  // Entropy-coded data never holds FF DA, so the last one starts the last scan; FF D9 ends the file.
  const auto scan = jpeg.rfind("\xFF\xDA");
  if (scan == std::string::npos || jpeg.size() < scan + 4 ||
      jpeg.compare(jpeg.size() - 2, 2, "\xFF\xD9") != 0)
    throw std::logic_error("not a JPEG file with a scan");
  const std::string last = jpeg.substr(scan, jpeg.size() - 2 - scan);
  std::string out = jpeg.substr(0, jpeg.size() - 2);
  out.reserve(out.size() + last.size() * static_cast<std::size_t>(times) + 2);
  for (int i = 0; i < times; ++i) out += last;
  return out + "\xFF\xD9";
}

// The repeats of the scan-bomb portrait: enough for a minute of decoding of a larger image.
inline constexpr int BOMB_REPEATS = 19214;

}  // namespace rolk::test
