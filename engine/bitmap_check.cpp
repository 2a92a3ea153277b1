#include "bitmap_check.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include "regular_file.h"
#include "sentences.h"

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

// The compressions whose pixels are plain rows that the FSH tool and the game can take: none
// (BI_RGB) and, in a Windows header, bit fields (BI_RGB's rows with colour masks). What the
// others are, as a clause, or an empty text for these two.
std::string CompressionProblem(std::uint32_t compression, std::uint32_t infoSize) {
  if (compression == 0 || (compression == 3 && !Os2InfoHeader(infoSize)))
    return {};
  std::string kind;
  switch (compression) {
    case 1:
      kind = "run-length coded (RLE8)";
      break;
    case 2:
      kind = "run-length coded (RLE4)";
      break;
    case 3:
      kind = "Huffman coded";
      break;
    case 4:
      kind = Os2InfoHeader(infoSize) ? "run-length coded (RLE24)" : "a JPEG picture inside";
      break;
    case 5:
      kind = "a PNG picture inside";
      break;
    case 6:
      kind = "bit fields with alpha";
      break;
    default:
      kind = "of an unknown kind";
      break;
  }
  return "is compressed (" + kind + ", compression " + std::to_string(compression) +
         "), but a ball's bitmap must be uncompressed or bit fields";
}

// What a file that does not start with "BM" is, as a clause.
std::string NotABitmap(std::string_view head) {
  if (head.starts_with("\x89PNG"))
    return "is a PNG picture, not a Windows bitmap";
  if (head.starts_with("\xFF\xD8\xFF"))
    return "is a JPEG picture, not a Windows bitmap";
  if (head.starts_with("GIF8"))
    return "is a GIF picture, not a Windows bitmap";
  return "is not a Windows bitmap (it does not start with \"BM\")";
}

BitmapCheck Damaged(std::string why) {
  return {false, "has a damaged header (" + why + ")"};
}

}  // namespace

BitmapCheck CheckBitmapBytes(std::string_view head, std::uint64_t fileSize) {
  if (fileSize == 0)
    return {false, "is empty"};
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
    return {false, NotABitmap(head)};
  if (fileSize < kFileHeaderBytes + 4 || head.size() < kFileHeaderBytes + 4)
    return {false, "is cut short (it ends inside its header)"};
  const std::uint32_t declaredSize = U32(head, 2);
  const std::uint32_t pixelsAt = U32(head, 10);
  const std::uint32_t infoSize = U32(head, 14);
  if (!KnownInfoHeaderSize(infoSize))
    return Damaged("an info header of " + std::to_string(infoSize) +
                   " bytes, which no kind of bitmap has");
  const std::uint64_t headersEnd = kFileHeaderBytes + infoSize;
  if (fileSize < headersEnd || head.size() < headersEnd)
    return {false, "is cut short (it ends inside its header)"};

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
    return Damaged("a width of " + std::to_string(width));
  if (height == 0)
    return Damaged("a height of 0");
  if (planes != 1)
    return Damaged(std::to_string(planes) + " colour planes where a bitmap has 1");
  if (std::string problem = CompressionProblem(compression, infoSize); !problem.empty())
    return {false, std::move(problem)};
  if (!KnownBitCount(bits))
    return Damaged(std::to_string(bits) + " bits a pixel");
  if (declaredSize > fileSize)
    return {false, "is cut short (its header gives " + std::to_string(declaredSize) +
                       " bytes, the file has " + std::to_string(fileSize) + ")"};
  if (pixelsAt < headersEnd)
    return Damaged("its pixels begin at byte " + std::to_string(pixelsAt) + ", inside its headers");

  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const std::uint64_t pixelBytes = rows > kMostBytes / rowBytes ? kMostBytes : rowBytes * rows;
  const std::uint64_t pixelsEnd =
      pixelBytes > kMostBytes - pixelsAt ? kMostBytes : pixelsAt + pixelBytes;
  if (pixelsEnd > fileSize)
    return {false, "is cut short (its pixels end at byte " + std::to_string(pixelsEnd) +
                       ", the file has " + std::to_string(fileSize) + ")"};
  return {true, {}};
}

BitmapCheck CheckBitmap(const std::filesystem::path& file) {
  InputFile in(file);  // a named pipe or a device is no bitmap, and would block or never end
  if (!in.ok()) {
    if (in.reason().notAFile == NotAFile::Folder)
      return {false, "is a folder"};
    return {false, UnreadableClause(in.reason())};
  }
  std::string head(kFileHeaderBytes + kLargestInfoHeader, '\0');
  size_t filled = 0;
  std::error_code error;
  while (filled < head.size()) {
    const std::ptrdiff_t got = in.Read(head.data() + filled, head.size() - filled, &error);
    if (got < 0)
      return {false, UnreadableClause(error)};
    if (got == 0)
      break;
    filled += static_cast<size_t>(got);
  }
  head.resize(filled);
  return CheckBitmapBytes(head, in.size());
}

}  // namespace kestrova
