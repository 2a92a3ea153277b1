// Whether a rebuilt template's picture shows the ball: DXT pictures made by a real encoder
// (libsquish), of a ball with flat colours, sharp edges and blocks of colours off one line.

#include <gtest/gtest.h>

#include <squish.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "picture_match.h"

namespace kestrova {
namespace {

constexpr int kSize = 64;

// A ball's surface: a red disc with a black rim on white, a band of three colours, and a
// checker of red, green, blue and yellow pixels whose blocks no two DXT endpoints can hold.
BallPicture Ball(bool otherColours = false) {
  BallPicture ball;
  ball.width = ball.height = kSize;
  ball.rgb.resize(kSize * kSize * 3);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t rgb[3] = {255, 255, 255};
      const double r = std::hypot(x - 24.0, y - 24.0);
      if (r < 14)
        rgb[0] = 220, rgb[1] = 20, rgb[2] = 30;
      else if (r < 17)
        rgb[0] = rgb[1] = rgb[2] = 0;
      if (y >= 44 && y < 52)
        rgb[0] = static_cast<std::uint8_t>(x * 4), rgb[1] = 120, rgb[2] = 200;
      if (y >= 56 && x < 16) {
        static constexpr std::uint8_t kChecker[4][3] = {
            {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
        const auto& c = kChecker[(x + y) % 4];
        rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
      }
      if (otherColours)
        rgb[0] = static_cast<std::uint8_t>(255 - rgb[0]),
        rgb[2] = static_cast<std::uint8_t>(255 - rgb[2]);
      for (int c = 0; c < 3; ++c)
        ball.rgb[(y * kSize + x) * 3 + c] = rgb[c];
    }
  }
  return ball;
}

// `ball` stored as `code` by libsquish and decoded again, as the reader gives it.
FshPicture StoredAs(const BallPicture& ball, int squishFlags) {
  std::vector<squish::u8> rgba(kSize * kSize * 4, 255);
  for (int i = 0; i < kSize * kSize; ++i)
    for (int c = 0; c < 3; ++c)
      rgba[i * 4 + c] = ball.rgb[i * 3 + c];
  std::vector<squish::u8> blocks(
      static_cast<size_t>(squish::GetStorageRequirements(kSize, kSize, squishFlags)));
  squish::CompressImage(rgba.data(), kSize, kSize, blocks.data(), squishFlags);
  FshPicture picture;
  picture.width = picture.height = kSize;
  picture.rgba.resize(rgba.size());
  squish::DecompressImage(picture.rgba.data(), kSize, kSize, blocks.data(), squishFlags);
  return picture;
}

TEST(ShowsBall, ADxtPictureOfTheBallShowsItAndOneOfAnotherPictureDoesNot) {
  const struct {
    std::uint8_t code;
    int flags;
  } formats[] = {{fsh_code::kDxt1, squish::kDxt1},
                 {fsh_code::kDxt3, squish::kDxt3},
                 {fsh_code::kDxt5, squish::kDxt5}};
  const BallPicture ball = Ball();
  for (const auto& format : formats) {
    FshEntry entry;
    entry.code = format.code;
    entry.width = entry.height = kSize;
    EXPECT_TRUE(ShowsBall(entry, StoredAs(ball, format.flags), ball)) << int{format.code};
    EXPECT_FALSE(ShowsBall(entry, StoredAs(Ball(true), format.flags), ball)) << int{format.code};
  }
}

TEST(ShowsBall, A32BitPictureMustBeTheBallExactly) {
  const BallPicture ball = Ball();
  FshEntry entry;
  entry.code = fsh_code::kArgb8888;
  FshPicture picture;
  picture.width = picture.height = kSize;
  picture.rgba.assign(kSize * kSize * 4, 255);
  for (int i = 0; i < kSize * kSize; ++i)
    for (int c = 0; c < 3; ++c)
      picture.rgba[i * 4 + c] = ball.rgb[i * 3 + c];
  EXPECT_TRUE(ShowsBall(entry, picture, ball));
  picture.rgba[4 * 100] ^= 1;
  EXPECT_FALSE(ShowsBall(entry, picture, ball));
}

}  // namespace
}  // namespace kestrova
