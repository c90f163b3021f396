#pragma once
// The fixed design of the character sheet: an A4 portrait page measured in points (origin at
// the bottom-left corner, text placed by its baseline), lengths taken from millimetre
// constants, and the sheet's colours.
#include <cstddef>
#include <cstdint>

namespace rolk::sheet {

constexpr double mm(double v) { return v * 72.0 / 25.4; }

inline constexpr double PW = mm(210);
inline constexpr double PH = mm(297);
inline constexpr double M = mm(12);  // side and bottom margins; only the page number is below
inline constexpr double GR = mm(4);  // gutter between the two columns
inline constexpr double HEADER_H = mm(18);
inline constexpr double LOGO_W = mm(36);
inline constexpr double LOGO_H = LOGO_W / 2.5;
inline constexpr double LOGO_PAD = (HEADER_H - LOGO_H) / 2;
inline constexpr double CONTENT_TOP = PH - HEADER_H - mm(2);
inline constexpr double DET_H = mm(14);
inline constexpr double EQUIP_H = mm(22);
inline constexpr double MECHA_DET_H = mm(12);
inline constexpr double SECT_H = mm(6);  // a section bar (5 mm) and its gap (1 mm)
inline constexpr double COL_W = (PW - 2 * M - GR) / 2;
inline constexpr double COL2_X = M + COL_W + GR;
inline constexpr double FULL_W = PW - 2 * M;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

constexpr Rgb rgb_hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

inline constexpr Rgb C_YELLOW = rgb_hex(0xfffcd6);
inline constexpr Rgb C_BLUE = rgb_hex(0xc7ebfc);
inline constexpr Rgb C_GREEN = rgb_hex(0xd8e8d8);
inline constexpr Rgb C_DIM = rgb_hex(0x555555);
inline constexpr Rgb C_RULE = rgb_hex(0x999999);
inline constexpr Rgb C_ROWALT = rgb_hex(0xf0f0f0);
inline constexpr Rgb C_HDRBG = rgb_hex(0x1a1a2e);
inline constexpr Rgb C_SECTBG = rgb_hex(0x344060);
inline constexpr Rgb C_ACCENT = rgb_hex(0xc0392b);
inline constexpr Rgb C_GREY2 = rgb_hex(0xdddddd);
inline constexpr Rgb C_GREY3 = rgb_hex(0x888888);
inline constexpr Rgb C_MECHA_STAT = rgb_hex(0xaaaaaa);
inline constexpr Rgb C_WHITE = rgb_hex(0xffffff);
inline constexpr Rgb C_BLACK = rgb_hex(0x000000);

// Row stripes: even rows white, odd rows grey.
constexpr Rgb stripe(std::size_t i) { return i % 2 == 0 ? C_WHITE : C_ROWALT; }

}  // namespace rolk::sheet
