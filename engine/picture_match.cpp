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
  switch (code) {
    case fsh_code::kArgb8888:
    case fsh_code::kRgb888:
      return {0, 0, 0};
    case fsh_code::kRgb565:
      return {k5Bits, k6Bits, k5Bits};
    case fsh_code::kArgb1555:
      return {k5Bits, k5Bits, k5Bits};
    default:  // kArgb4444
      return {k4Bits, k4Bits, k4Bits};
  }
}

// DXT keeps a 4×4 block as two 565 colours and the points between them, and a 256-colour
// palette is chosen for the whole picture: neither bounds a single pixel, since a block of three
// colours off one line, or a picture of more than 256, loses one of them whole. What they bound
// is the picture as a whole: an encoder's mean difference per channel stays a few steps, while
// another picture, or the template as it was, differs by far more. This is the mean allowed.
constexpr double kLossyMeanDifference = 24.0;

bool Lossy(std::uint8_t code) {
  return code == fsh_code::kIndexed8 || code == fsh_code::kDxt1 || code == fsh_code::kDxt3 ||
         code == fsh_code::kDxt5;
}

}  // namespace

bool ShowsBall(const FshEntry& entry, const FshPicture& picture, const BallPicture& ball) {
  if (picture.problem || ball.width <= 0 || ball.height <= 0 ||
      picture.width != static_cast<std::uint32_t>(ball.width) ||
      picture.height != static_cast<std::uint32_t>(ball.height))
    return false;
  const std::size_t pixels = std::size_t{picture.width} * picture.height;
  if (picture.rgba.size() != pixels * 4 || ball.rgb.size() != pixels * 3)
    return false;
  if (Lossy(entry.code)) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < pixels; ++i)
      for (std::size_t c = 0; c < 3; ++c)
        total += static_cast<std::uint64_t>(
            std::abs(int{picture.rgba[i * 4 + c]} - int{ball.rgb[i * 3 + c]}));
    return static_cast<double>(total) <= kLossyMeanDifference * static_cast<double>(pixels * 3);
  }
  const std::array<int, 3> bound = Bound(entry.code);
  for (std::size_t i = 0; i < pixels; ++i)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int{picture.rgba[i * 4 + c]} - int{ball.rgb[i * 3 + c]}) > bound[c])
        return false;
  return true;
}

}  // namespace kestrova
