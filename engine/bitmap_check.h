#pragma once

// Tells a Windows bitmap (BMP) from a file that is something else under a .bmp name, or one whose
// header is damaged or cut short, before it is added to the ball folder. Only the headers are
// looked at, with the sizes that they give; the pixels are left to whoever shows them, so any
// bit depth is accepted, but only plain rows (no compression, or bit fields): the FSH tool and
// the game take nothing else. Not part of the engine's interface.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova {

/// What a look at a bitmap found.
struct BitmapCheck {
  bool whole = false;
  /// When not whole: what is wrong, as a clause that follows the file's name in a sentence, e.g.
  /// "is empty", "is a PNG picture, not a Windows bitmap", "is not a Windows bitmap (it does not
  /// start with \"BM\")", "is cut short (its header gives 4096 bytes, the file has 1200)",
  /// "has a damaged header (a width of 0)", "could not be read: <reason>". Empty when whole.
  std::string problem;
};

/// Checks the first bytes of a file (`head`, at least the file header and the info header when
/// the file has them) of a file of `fileSize` bytes. Whole when: the 14-byte file header starts
/// with "BM"; the info header that follows has one of the sizes that Windows and OS/2 bitmaps
/// use (12, 16 to 64 in steps of 4 for OS/2, 40, 52, 56, 108, 124) and is all there; the width
/// is above 0, the height not 0, the planes 1; the compression is none (0) or, in a Windows
/// header, bit fields (3): RLE, JPEG, PNG inside, Huffman and unknown kinds are refused with
/// "is compressed (...)"; the bit count is 1, 2, 4, 8, 16, 24 or 32; the size that the file
/// header gives is not above the file's; the pixels begin after the headers, and all of them
/// (rows padded to 4 bytes) lie within the file. Never throws.
BitmapCheck CheckBitmapBytes(std::string_view head, std::uint64_t fileSize);

/// Reads the headers of `file` and checks them as CheckBitmapBytes does. Never throws.
BitmapCheck CheckBitmap(const std::filesystem::path& file);

}  // namespace kestrova
