#include "bitmap_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "regular_file.h"

namespace kestrova {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kLargestInfoHeader = 124;        // BITMAPV5HEADER
constexpr std::uint64_t kMostBytes = UINT64_MAX;  // where sizes that overflow are held

std::uint32_t U32(std::string_view bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t U16(std::string_view bytes, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

bool KnownInfoHeaderSize(std::uint32_t size) {
  if (size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124)
    return true;
  return size >= 16 && size <= 64 && size % 4 == 0;  // OS/2 2.x, often cut after any field
}

bool KnownBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// OS/2 2.x info headers: any size from 16 to 64 but the Windows ones (40, 52, 56), whose
// compression 3 is Huffman coding, not bit fields.
bool Os2InfoHeader(std::uint32_t size) {
  return size != 12 && size != 40 && size != 52 && size != 56 && size != 108 && size != 124;
}

using What = BitmapProblem::What;
using Compression = BitmapProblem::Compression;

// The compressions whose pixels are plain rows that the FSH tool and the game can take: none
// (BI_RGB) and, in a Windows header, bit fields (BI_RGB's rows with colour masks). What the
// others are, or nothing for these two.
std::optional<Compression> UntakenCompression(std::uint32_t compression, std::uint32_t infoSize) {
  if (compression == 0 || (compression == 3 && !Os2InfoHeader(infoSize)))
    return std::nullopt;
  switch (compression) {
    case 1:
      return Compression::Rle8;
    case 2:
      return Compression::Rle4;
    case 3:
      return Compression::Huffman;
    case 4:
      return Os2InfoHeader(infoSize) ? Compression::Rle24 : Compression::Jpeg;
    case 5:
      return Compression::Png;
    case 6:
      return Compression::AlphaBitFields;
    default:
      return Compression::Unknown;
  }
}

// What a file that does not start with "BM" is.
What NotABitmap(std::string_view head) {
  if (head.starts_with("\x89PNG"))
    return What::Png;
  if (head.starts_with("\xFF\xD8\xFF"))
    return What::Jpeg;
  if (head.starts_with("GIF8"))
    return What::Gif;
  return What::NoMark;
}

BitmapCheck Problem(What what, std::int64_t field = 0) {
  return {false, {.what = what, .field = field}};
}

BitmapCheck CutShort(What what, std::uint64_t end, std::uint64_t fileSize) {
  return {false, {.what = what, .end = end, .fileSize = fileSize}};
}

BitmapCheck Unreadable(FileReason reason) {
  return {false, {.what = What::Unreadable, .reason = std::move(reason)}};
}

}  // namespace

BitmapCheck CheckBitmapBytes(std::string_view head, std::uint64_t fileSize) {
  if (fileSize == 0)
    return Problem(What::Empty);
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
    return Problem(NotABitmap(head));
  if (fileSize < kFileHeaderBytes + 4 || head.size() < kFileHeaderBytes + 4)
    return Problem(What::HeaderCut);
  const std::uint32_t declaredSize = U32(head, 2);
  const std::uint32_t pixelsAt = U32(head, 10);
  const std::uint32_t infoSize = U32(head, 14);
  if (!KnownInfoHeaderSize(infoSize))
    return Problem(What::InfoHeaderSize, infoSize);
  const std::uint64_t headersEnd = kFileHeaderBytes + infoSize;
  if (fileSize < headersEnd || head.size() < headersEnd)
    return Problem(What::HeaderCut);

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bits = 0;
  std::uint32_t compression = 0;
  if (infoSize == 12) {  // BITMAPCOREHEADER: unsigned 16-bit sizes
    width = U16(head, 18);
    height = U16(head, 20);
    planes = U16(head, 22);
    bits = U16(head, 24);
  } else {
    width = static_cast<std::int32_t>(U32(head, 18));
    height = static_cast<std::int32_t>(U32(head, 22));
    planes = U16(head, 26);
    bits = U16(head, 28);
    if (infoSize >= 20)
      compression = U32(head, 30);
  }
  if (width <= 0)
    return Problem(What::Width, width);
  if (height == 0)
    return Problem(What::Height);
  if (planes != 1)
    return Problem(What::Planes, planes);
  if (const std::optional<Compression> untaken = UntakenCompression(compression, infoSize))
    return {false, {.what = What::Compressed, .field = compression, .compression = *untaken}};
  if (!KnownBitCount(bits))
    return Problem(What::BitCount, bits);
  if (declaredSize > fileSize)
    return CutShort(What::SizeBeyondFile, declaredSize, fileSize);
  if (pixelsAt < headersEnd)
    return Problem(What::PixelsInHeaders, pixelsAt);

  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const std::uint64_t pixelBytes = rows > kMostBytes / rowBytes ? kMostBytes : rowBytes * rows;
  const std::uint64_t pixelsEnd =
      pixelBytes > kMostBytes - pixelsAt ? kMostBytes : pixelsAt + pixelBytes;
  if (pixelsEnd > fileSize)
    return CutShort(What::PixelsBeyondFile, pixelsEnd, fileSize);
  return {true, {}};
}

BitmapCheck CheckBitmap(const std::filesystem::path& file) {
  InputFile in(file);  // a named pipe or a device is no bitmap, and would block or never end
  if (!in.ok()) {
    if (in.reason().notAFile == NotAFile::Folder)
      return Problem(What::Folder);
    return Unreadable(in.reason());
  }
  std::string head(kFileHeaderBytes + kLargestInfoHeader, '\0');
  size_t filled = 0;
  std::error_code error;
  while (filled < head.size()) {
    const std::ptrdiff_t got = in.Read(head.data() + filled, head.size() - filled, &error);
    if (got < 0)
      return Unreadable(error);
    if (got == 0)
      break;
    filled += static_cast<size_t>(got);
  }
  head.resize(filled);
  return CheckBitmapBytes(head, in.size());
}

}  // namespace kestrova
