#include "picture_match.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace kestrova {

namespace {

// The largest difference per channel (red, green, blue) that storing a picture in `code` may
// give, or nothing for a code that is no picture.
std::array<int, 3> Bound(std::uint8_t code) {
  // A channel kept in n bits is one of 2^n - 1 steps of 255 / (2^n - 1); whichever way the
  // encoder rounds and the reader widens, a value moves by at most one step.
  constexpr int k5Bits = 9;   // 255 / 31, rounded up
  constexpr int k6Bits = 5;   // 255 / 63, rounded up
  constexpr int k4Bits = 17;  // 255 / 15
  // DXT: a 4×4 block keeps two 565 endpoints (at most one 5- or 6-bit step off), and each pixel
  // is one of the points between them (two thirds and one third, or the midpoint): with the
  // endpoints as far apart as they can be, a pixel lies at most half the gap between two of
  // those points, 255 / 6 rounded up to 43, from the nearest. Both together bound a pixel of a
  // block whose colours lie along one line; the bound is taken for every block, which leaves
  // room for blocks that do not, and is still far below what another picture differs by.
  constexpr int kDxtBetween = 43;
  // A palette of 256 colours chosen for the picture: bounded as generously as DXT.
  switch (code) {
    case fsh_code::kArgb8888:
    case fsh_code::kRgb888:
      return {0, 0, 0};
    case fsh_code::kRgb565:
      return {k5Bits, k6Bits, k5Bits};
    case fsh_code::kArgb1555:
      return {k5Bits, k5Bits, k5Bits};
    case fsh_code::kArgb4444:
      return {k4Bits, k4Bits, k4Bits};
    default:  // kIndexed8, kDxt1, kDxt3, kDxt5
      return {k5Bits + kDxtBetween, k6Bits + kDxtBetween, k5Bits + kDxtBetween};
  }
}

}  // namespace

bool ShowsBall(const FshEntry& entry, const FshPicture& picture, const BallPicture& ball) {
  if (!picture.problem.empty() || ball.width <= 0 || ball.height <= 0 ||
      picture.width != static_cast<std::uint32_t>(ball.width) ||
      picture.height != static_cast<std::uint32_t>(ball.height))
    return false;
  const std::size_t pixels = std::size_t{picture.width} * picture.height;
  if (picture.rgba.size() != pixels * 4 || ball.rgb.size() != pixels * 3)
    return false;
  const std::array<int, 3> bound = Bound(entry.code);
  for (std::size_t i = 0; i < pixels; ++i)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int{picture.rgba[i * 4 + c]} - int{ball.rgb[i * 3 + c]}) > bound[c])
        return false;
  return true;
}

}  // namespace kestrova
