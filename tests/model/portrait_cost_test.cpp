// The decoding work of a JPEG portrait, judged from its markers before anything is decoded.
#include "model/portrait_cost.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "jpeg_bomb.h"

namespace rolk {
namespace {

std::string progressive() { return read_file(std::string(ROLK_FIXTURES_DIR) + "/portrait_progressive.jpg"); }

TEST(PortraitCost, CountsTheBlocksEveryScanGoesOver) {
  // 1200 x 800 in 4:2:0: 15,000 luma and 3,750 blocks of each chroma component. Two scans of
  // all three (the DC passes), four of luma and four of one chroma component each.
  const JpegWork plain = jpeg_work(progressive());
  EXPECT_EQ(plain.width, 1200u);
  EXPECT_EQ(plain.height, 800u);
  EXPECT_EQ(plain.scans, 10u);
  EXPECT_EQ(plain.blocks, 2u * 22'500 + 4u * 15'000 + 4u * 3'750);
  EXPECT_EQ(portrait_decode_refusal(progressive()), std::nullopt);

  // The last scan, of luma, repeated.
  const std::string bomb = test::with_last_scan_repeated(progressive(), test::BOMB_REPEATS);
  const JpegWork repeated = jpeg_work(bomb);
  EXPECT_EQ(repeated.scans, 10u + test::BOMB_REPEATS);
  EXPECT_EQ(repeated.blocks, plain.blocks + std::uint64_t{15'000} * test::BOMB_REPEATS);
  EXPECT_EQ(portrait_decode_refusal(bomb),
            "decoding the JPEG image would take too long (19224 scans over 1200 x 800 pixels)");
  // Just within the bound, and just beyond it.
  const auto repeats_to = [&](std::uint64_t blocks) {
    return static_cast<int>((blocks - plain.blocks) / 15'000);
  };
  EXPECT_EQ(portrait_decode_refusal(
                test::with_last_scan_repeated(progressive(), repeats_to(MAX_PORTRAIT_DECODE_BLOCKS))),
            std::nullopt);
  EXPECT_NE(portrait_decode_refusal(
                test::with_last_scan_repeated(progressive(), repeats_to(MAX_PORTRAIT_DECODE_BLOCKS) + 1)),
            std::nullopt);
}

TEST(PortraitCost, DamagedOrForeignBytesEndTheWalk) {
  const std::string jpeg = progressive();
  const std::string rows[] = {
      "",
      "\xFF\xD8\xFF",
      jpeg.substr(0, 300),                                 // cut inside a segment
      "\xFF\xD8" + std::string(4096, '\xFF'),              // nothing but fill bytes
      "\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3f\x00",  // a scan before any frame
      "\x89PNG\r\n\x1a\n",
  };
  for (const std::string& bytes : rows) {
    SCOPED_TRACE(bytes.size());
    EXPECT_LE(jpeg_work(bytes).blocks, jpeg_work(jpeg).blocks);
    EXPECT_EQ(portrait_decode_refusal(bytes), std::nullopt);
  }
}

}  // namespace
}  // namespace rolk
