#pragma once

// A picture that `add` turns into a ball: PNG, JPEG or a Windows bitmap of any depth, decoded with
// stb_image and scaled with stb_image_resize, and written as the 24-bit bitmap that the FSH tool
// takes. Not part of the engine's interface.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

/// What kind of picture a file is, by its first bytes, with a bitmap's bit count.
struct PictureKind {
  enum class Format {
    Unknown,  // none of the three
    Png,      // "PNG picture"
    Jpeg,     // "JPEG picture"
    Bitmap,   // "8-bit bitmap", "24-bit bitmap"… with `bitsPerPixel`
  };
  Format format = Format::Unknown;
  int bitsPerPixel = 0;  // for a bitmap: its bit count
};

/// Why a picture could not be decoded, with the values that its clause (PictureClause,
/// sentences.h) quotes after the file's name:
struct PictureProblem {
  enum class What {
    Unreadable,   // "could not be read, or is larger than 256 MiB"
    NotAPicture,  // "is not a PNG, JPEG or BMP picture"
    Damaged,      // "is a damaged " and `kind`, then " (`reason`)", the decoder's words
    TooLarge,     // "is too large a picture (`width` × `height` pixels; at most 16 million)"
    NoMemory,     // "could not be decoded: there is not enough memory"
  };
  What what = What::Unreadable;
  PictureKind kind{};
  std::string reason{};
  int width = 0;
  int height = 0;
};

/// A decoded picture: 8-bit red, green and blue, rows top-down.
struct BallPicture {
  std::optional<PictureProblem> problem;  // what is wrong; none when decoded
  PictureKind kind{};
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
