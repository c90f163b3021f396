/*
 * Estimates what decoding a JPEG would cost by walking its marker segments, without decoding any
 * pixels. The frame header gives the number of 8 x 8 blocks in each component, and each later scan
 * header adds the blocks of the components it covers. portrait_decode_refusal compares the sum
 * with the limit and words the refusal.
 */
#include "model/portrait_cost.h"

#include <algorithm>
#include <array>

#include "model/portrait.h"

namespace rolk {
namespace {

struct Component {
  unsigned id = 0;
  std::uint64_t blocks = 0;
};

// Goes through unsigned char, since a plain char may be signed and 0xFF would then not compare
// equal. No bounds check: callers test the size first.
unsigned u8(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t be16(std::string_view bytes, std::size_t at) { return u8(bytes, at) << 8 | u8(bytes, at + 1); }

bool is_frame_marker(unsigned marker) {
  // SOF0..SOF15 but for DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

}  // namespace

// Malformed or truncated input ends the walk, and the work counted up to there is returned.
JpegWork jpeg_work(std::string_view bytes) {
  JpegWork work;
  std::array<Component, 10> components{};  // libjpeg's limit
  std::size_t component_count = 0;
  bool framed = false;
  const std::size_t n = bytes.size();
  std::size_t i = 2;  // past the start of image
  while (i + 1 < n) {
    // Entropy-coded data, stuffed and fill bytes, and garbage are passed over, as decoders do.
    if (u8(bytes, i) != 0xFF || u8(bytes, i + 1) == 0x00 || u8(bytes, i + 1) == 0xFF) {
      // Moves one byte at a time, so in FF FF DA the fill byte is dropped and the marker FF DA is
      // still found.
      ++i;
      continue;
    }
    const unsigned marker = u8(bytes, i + 1);
    i += 2;
    if (marker == 0xD9) break;                                           // end of image
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no segment
    if (i + 2 > n) break;
    const std::size_t length = be16(bytes, i);
    // The length counts its own two bytes, so less than 2 is invalid, and the contents are length
    // - 2 bytes long.
    if (length < 2 || i + length > n) break;
    const std::string_view segment = bytes.substr(i + 2, length - 2);
    i += length;
    if (is_frame_marker(marker)) {
      // Precision, height, width, then per component its id, sampling factors and table.
      if (framed || segment.size() < 6) break;
      framed = true;
      work.height = be16(segment, 1);
      work.width = be16(segment, 3);
      component_count = std::min<std::size_t>(u8(segment, 5), components.size());
      if (segment.size() < 6 + 3 * component_count) break;
      // Starting at 1 keeps the divisors below from being zero.
      unsigned h_max = 1, v_max = 1;
      for (std::size_t c = 0; c < component_count; ++c) {
        h_max = std::max(h_max, u8(segment, 7 + 3 * c) >> 4);
        v_max = std::max(v_max, u8(segment, 7 + 3 * c) & 0xF);
      }
      for (std::size_t c = 0; c < component_count; ++c) {
        const unsigned h = u8(segment, 7 + 3 * c) >> 4, v = u8(segment, 7 + 3 * c) & 0xF;
        // At 600 x 400 with factors 2x2, 1x1 and 1x1, the first component has 75 x 50 = 3750
        // blocks and the others 38 x 25 = 950 each, so a scan over all three adds 5650.
        const std::uint64_t columns = ceil_div(ceil_div(std::uint64_t{work.width} * h, h_max), 8);
        const std::uint64_t rows = ceil_div(ceil_div(std::uint64_t{work.height} * v, v_max), 8);
        components[c] = {u8(segment, 6 + 3 * c), columns * rows};
      }
    } else if (marker == 0xDA) {
      // The components the scan covers, each by its id.
      if (!framed || segment.empty()) break;
      ++work.scans;
      // A count byte is followed by two bytes per component, the id first; the segment's real size
      // caps the count.
      const std::size_t covered = std::min<std::size_t>(u8(segment, 0), (segment.size() - 1) / 2);
      for (std::size_t s = 0; s < covered; ++s)
        for (std::size_t c = 0; c < component_count; ++c)
          if (components[c].id == u8(segment, 1 + 2 * s)) work.blocks += components[c].blocks;
    }
  }
  return work;
}

std::optional<std::string> portrait_decode_refusal(std::string_view bytes) {
  if (portrait_kind(bytes) != PortraitKind::Jpeg) return std::nullopt;
  const JpegWork work = jpeg_work(bytes);
  // A sum equal to the limit still passes.
  if (work.blocks <= MAX_PORTRAIT_DECODE_BLOCKS) return std::nullopt;
  return "decoding the JPEG image would take too long (" + std::to_string(work.scans) + " scans over " +
         std::to_string(work.width) + " x " + std::to_string(work.height) + " pixels)";
}

}  // namespace rolk
