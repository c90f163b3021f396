#pragma once
// How much work decoding a portrait takes, judged from the image's structure before any pixel
// is decoded. A progressive JPEG may repeat one small scan thousands of times, and each scan
// goes over every block of its components again: a few hundred kilobytes can keep a decoder
// busy for minutes. Both the window and the sheet refuse such an image instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rolk {

// The most 8 x 8 blocks all scans of a JPEG portrait may go over together: sixteen passes over
// every component of the largest portrait drawn, far beyond what any encoder writes (a baseline
// image is one pass, a progressive one about three).
inline constexpr std::uint64_t MAX_PORTRAIT_DECODE_BLOCKS = std::uint64_t{16} * 3 * 512 * 512;

struct JpegWork {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t scans = 0;
  std::uint64_t blocks = 0;  // summed over the scans: the blocks of the components each covers
};

// The work of decoding the JPEG image `bytes`, walked marker by marker (linear in its size).
// A damaged structure ends the walk: the decoder refuses the image itself.
JpegWork jpeg_work(std::string_view bytes);

// Why decoding the portrait would take too long, or none (also for anything but a JPEG image).
std::optional<std::string> portrait_decode_refusal(std::string_view bytes);

}  // namespace rolk
