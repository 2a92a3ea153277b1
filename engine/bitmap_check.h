#pragma once

// Tells a Windows bitmap (BMP) from a file that is something else under a .bmp name, or one whose
// header is damaged or cut short, before it is added to the ball folder. Only the headers are
// looked at, with the sizes that they give; the pixels are left to whoever shows them, so any
// bit depth is accepted, but only plain rows (no compression, or bit fields): the FSH tool and
// the game take nothing else. Not part of the engine's interface.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "files.h"

namespace kestrova {

/// What is wrong with a file that is not a whole bitmap, with the values that its clause
/// (BitmapClause, sentences.h) quotes after the file's name:
struct BitmapProblem {
  enum class What {
    Empty,             // "is empty"
    Png,               // "is a PNG picture, not a Windows bitmap"
    Jpeg,              // "is a JPEG picture, not a Windows bitmap"
    Gif,               // "is a GIF picture, not a Windows bitmap"
    NoMark,            // "is not a Windows bitmap (it does not start with \"BM\")"
    HeaderCut,         // "is cut short (it ends inside its header)"
    InfoHeaderSize,    // "has a damaged header (an info header of `field` bytes, which no kind of
                       // bitmap has)"
    Width,             // "has a damaged header (a width of `field`)"
    Height,            // "has a damaged header (a height of 0)"
    Planes,            // "has a damaged header (`field` colour planes where a bitmap has 1)"
    Compressed,        // "is compressed (`compression`, compression `field`), but a ball's bitmap
                       // must be uncompressed or bit fields"
    BitCount,          // "has a damaged header (`field` bits a pixel)"
    SizeBeyondFile,    // "is cut short (its header gives `end` bytes, the file has `fileSize`)"
    PixelsInHeaders,   // "has a damaged header (its pixels begin at byte `field`, inside its
                       // headers)"
    PixelsBeyondFile,  // "is cut short (its pixels end at byte `end`, the file has `fileSize`)"
    Folder,            // "is a folder"
    Unreadable,        // UnreadableClause of `reason`
  };
  /// A compression that the FSH tool and the game do not take.
  enum class Compression {
    Rle8,            // "run-length coded (RLE8)"
    Rle4,            // "run-length coded (RLE4)"
    Huffman,         // "Huffman coded"
    Rle24,           // "run-length coded (RLE24)"
    Jpeg,            // "a JPEG picture inside"
    Png,             // "a PNG picture inside"
    AlphaBitFields,  // "bit fields with alpha"
    Unknown,         // "of an unknown kind"
  };
  What what = What::Empty;
  std::int64_t field = 0;  // the header's value that is wrong
  Compression compression = Compression::Unknown;
  std::uint64_t end = 0;  // SizeBeyondFile, PixelsBeyondFile: where the header says the file ends
  std::uint64_t fileSize = 0;
  FileReason reason{};  // Unreadable
};

/// What a look at a bitmap found: whole, or the problem.
struct BitmapCheck {
  bool whole = false;
  BitmapProblem problem{};  // when not whole
};

/// Checks the first bytes of a file (`head`, at least the file header and the info header when
/// the file has them) of a file of `fileSize` bytes. Whole when: the 14-byte file header starts
/// with "BM"; the info header that follows has one of the sizes that Windows and OS/2 bitmaps
/// use (12, 16 to 64 in steps of 4 for OS/2, 40, 52, 56, 108, 124) and is all there; the width
/// is above 0, the height not 0, the planes 1; the compression is none (0) or, in a Windows
/// header, bit fields (3): RLE, JPEG, PNG inside, Huffman and unknown kinds are refused with
/// BitmapProblem::What::Compressed; the bit count is 1, 2, 4, 8, 16, 24 or 32; the size that the
/// file header gives is not above the file's; the pixels begin after the headers, and all of them
/// (rows padded to 4 bytes) lie within the file. Never throws.
BitmapCheck CheckBitmapBytes(std::string_view head, std::uint64_t fileSize);

/// Reads the headers of `file` and checks them as CheckBitmapBytes does. Never throws.
BitmapCheck CheckBitmap(const std::filesystem::path& file);

}  // namespace kestrova
