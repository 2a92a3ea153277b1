#pragma once

// A picture that `add` turns into a ball: PNG, JPEG or a Windows bitmap of any depth, decoded with
// stb_image and scaled with stb_image_resize, and written as the 24-bit bitmap that the FSH tool
// takes. Not part of the engine's interface.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {

/// A decoded picture: 8-bit red, green and blue, rows top-down.
struct BallPicture {
  /// What is wrong, as a clause that follows the file's name in a sentence ("is not a PNG, JPEG
  /// or BMP picture", "is a damaged PNG picture (bad zlib header)"); empty when decoded.
  std::string problem;
  std::string kind;  // "PNG picture", "JPEG picture", "8-bit bitmap", "24-bit bitmap"…
  bool isBitmap = false;
  int bitsPerPixel = 0;  // for a bitmap: its bit count
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

/// The largest picture decoded: 16 Mi pixels, in a file of at most 256 MiB.
inline constexpr std::uint64_t kLargestBallPicture = std::uint64_t{1} << 24;

/// Reads and decodes `file`. Never throws.
BallPicture ReadBallPicture(const std::filesystem::path& file);

/// `picture` scaled to `width` × `height` (its proportions not kept), as rows of red, green and
/// blue.
std::vector<std::uint8_t> ScaledRgb(const BallPicture& picture, int width, int height);

/// The file of an uncompressed 24-bit Windows bitmap of `rgb` (rows top-down), rows bottom-up.
std::string Bitmap24(int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace kestrova
