#include "bmp.h"

#include <algorithm>
#include <cstdint>

#include "bytes.h"

namespace kestrova::formats {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr uint32_t kBitFields = 3;     // BI_BITFIELDS

std::string Quote(std::string_view name) {
  return "'" + std::string(name) + "'";
}

bool NotABitmap(std::string_view name, std::string* error) {
  *error = Quote(name) + " is not an uncompressed 24- or 32-bit bitmap";
  return false;
}

bool Damaged(std::string_view name, std::string_view what, std::string* error) {
  *error = Quote(name) + " is a damaged bitmap: " + std::string(what);
  return false;
}

bool KnownInfoHeaderSize(uint32_t size) {
  // BITMAPINFOHEADER and its later extensions (V2, V3, V4, V5) share the first 40 bytes.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

size_t RowStride(int width, int bitsPerPixel) {
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

// The file header and a 40-byte info header of an uncompressed bottom-up bitmap of `image`'s size
// at `bitsPerPixel`, whose pixels (`pixelBytes` of them) start at `pixelOffset`, with room
// reserved for them.
std::string Headers(const Image& image, int bitsPerPixel, size_t pixelOffset, size_t pixelBytes,
                    uint32_t coloursUsed) {
  std::string out;
  out.reserve(pixelOffset + pixelBytes);
  out += "BM";
  AppendLittle(&out, pixelOffset + pixelBytes, 4);
  AppendLittle(&out, 0, 4);  // reserved
  AppendLittle(&out, pixelOffset, 4);
  AppendLittle(&out, 40, 4);
  AppendLittle(&out, static_cast<uint32_t>(image.width), 4);
  AppendLittle(&out, static_cast<uint32_t>(image.height), 4);  // positive: bottom-up rows
  AppendLittle(&out, 1, 2);
  AppendLittle(&out, static_cast<uint32_t>(bitsPerPixel), 2);
  AppendLittle(&out, kUncompressed, 4);
  AppendLittle(&out, pixelBytes, 4);
  AppendLittle(&out, 2835, 4);  // 72 dots an inch
  AppendLittle(&out, 2835, 4);
  AppendLittle(&out, coloursUsed, 4);
  AppendLittle(&out, 0, 4);  // important colours
  return out;
}

// The header fields that both decoders check first.
struct Header {
  uint32_t pixelOffset = 0;
  uint32_t infoSize = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
};

bool ReadHeader(std::string_view data, Header* header) {
  if (data.size() < kFileHeaderSize + 40 || data.substr(0, 2) != "BM")
    return false;
  header->pixelOffset = ReadU32(data, 10);
  header->infoSize = ReadU32(data, 14);
  header->width = ReadI32(data, 18);
  header->height = ReadI32(data, 22);
  header->planes = ReadU16(data, 26);
  header->bits = ReadU16(data, 28);
  header->compression = ReadU32(data, 30);
  header->coloursUsed = ReadU32(data, 46);
  return true;
}

}  // namespace

bool DecodeBmp(std::string_view data, std::string_view displayName, Image* image, int* bitsPerPixel,
               std::string* error) {
  if (data.size() < kFileHeaderSize + 40 || data.substr(0, 2) != "BM")
    return NotABitmap(displayName, error);
  const uint32_t pixelOffset = ReadU32(data, 10);
  const uint32_t infoSize = ReadU32(data, 14);
  if (!KnownInfoHeaderSize(infoSize))
    return NotABitmap(displayName, error);
  const int32_t width = ReadI32(data, 18);
  const int32_t height = ReadI32(data, 22);
  const uint16_t planes = ReadU16(data, 26);
  const uint16_t bits = ReadU16(data, 28);
  const uint32_t compression = ReadU32(data, 30);
  if (planes != 1 || (bits != 24 && bits != 32))
    return NotABitmap(displayName, error);
  if (compression == kBitFields && bits == 32) {
    // Bit fields are accepted only when they name the plain layout: blue, green, red bytes.
    if (data.size() < kFileHeaderSize + 40 + 12 || ReadU32(data, 54) != 0x00FF0000u ||
        ReadU32(data, 58) != 0x0000FF00u || ReadU32(data, 62) != 0x000000FFu) {
      return NotABitmap(displayName, error);
    }
  } else if (compression != kUncompressed) {
    return NotABitmap(displayName, error);
  }
  if (width <= 0 || height == 0 || height == INT32_MIN)
    return Damaged(displayName, "its width or height is not valid", error);
  const bool topDown = height < 0;
  const int rows = topDown ? -height : height;
  const size_t stride = RowStride(width, bits);
  const uint64_t pixelBytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows);
  if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset > data.size() ||
      pixelBytes > data.size() - pixelOffset) {
    return Damaged(displayName, "its pixels run past the end of the file", error);
  }

  const size_t bytesPerPixel = bits / 8;
  Image decoded;
  decoded.width = width;
  decoded.height = rows;
  decoded.bgra.resize(static_cast<size_t>(width) * static_cast<size_t>(rows) * 4);
  for (int y = 0; y < rows; ++y) {
    const size_t sourceRow = static_cast<size_t>(topDown ? y : rows - 1 - y);
    const size_t source = pixelOffset + sourceRow * stride;
    uint8_t* target = decoded.bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      const size_t at = source + static_cast<size_t>(x) * bytesPerPixel;
      target[0] = static_cast<uint8_t>(data[at]);
      target[1] = static_cast<uint8_t>(data[at + 1]);
      target[2] = static_cast<uint8_t>(data[at + 2]);
      target[3] = bits == 32 ? static_cast<uint8_t>(data[at + 3]) : 255;
      target += 4;
    }
  }
  *image = std::move(decoded);
  if (bitsPerPixel != nullptr)
    *bitsPerPixel = bits;
  return true;
}

std::string EncodeBmp(const Image& image, int bitsPerPixel) {
  const size_t stride = RowStride(image.width, bitsPerPixel);
  const size_t pixelBytes = stride * static_cast<size_t>(image.height);
  const size_t pixelOffset = kFileHeaderSize + 40;
  std::string out = Headers(image, bitsPerPixel, pixelOffset, pixelBytes, 0);

  const size_t bytesPerPixel = static_cast<size_t>(bitsPerPixel) / 8;
  const size_t padding = stride - static_cast<size_t>(image.width) * bytesPerPixel;
  for (int y = image.height; y-- > 0;) {
    const uint8_t* row =
        image.bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4;
    for (int x = 0; x < image.width; ++x) {
      out.append(reinterpret_cast<const char*>(row + static_cast<size_t>(x) * 4), bytesPerPixel);
    }
    out.append(padding, '\0');
  }
  return out;
}

}  // namespace kestrova::formats

namespace kestrova::formats {

std::string EncodeAlphaBmp(const Image& image) {
  const size_t stride = RowStride(image.width, 8);
  const size_t pixelBytes = stride * static_cast<size_t>(image.height);
  const size_t pixelOffset = kFileHeaderSize + 40 + 256 * 4;
  std::string out = Headers(image, 8, pixelOffset, pixelBytes, 256);
  for (uint32_t grey = 0; grey < 256; ++grey)
    AppendLittle(&out, grey | (grey << 8) | (grey << 16), 4);
  const size_t padding = stride - static_cast<size_t>(image.width);
  for (int y = image.height; y-- > 0;) {
    const uint8_t* row =
        image.bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4;
    for (int x = 0; x < image.width; ++x)
      out.push_back(static_cast<char>(row[static_cast<size_t>(x) * 4 + 3]));
    out.append(padding, '\0');
  }
  return out;
}

bool DecodeAlphaBmp(std::string_view data, std::string_view displayName, Image* image,
                    int* bitsPerPixel, std::string* error) {
  Header header;
  if (!ReadHeader(data, &header) || !KnownInfoHeaderSize(header.infoSize) || header.planes != 1) {
    *error = Quote(displayName) + " is not an uncompressed 8-bit bitmap";
    return false;
  }
  if (bitsPerPixel != nullptr)
    *bitsPerPixel = header.bits;
  if (header.bits != 8 || header.compression != kUncompressed) {
    *error = Quote(displayName) + " is not an uncompressed 8-bit bitmap";
    return false;
  }
  if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN)
    return Damaged(displayName, "its width or height is not valid", error);
  const bool topDown = header.height < 0;
  const int rows = topDown ? -header.height : header.height;
  if (header.width != image->width || rows != image->height) {
    *error = Quote(displayName) + " is " + std::to_string(header.width) + "x" +
             std::to_string(rows) + " pixels, not " + std::to_string(image->width) + "x" +
             std::to_string(image->height);
    return false;
  }
  const uint32_t colours =
      header.coloursUsed == 0 ? 256 : std::min<uint32_t>(header.coloursUsed, 256);
  const uint64_t paletteEnd =
      kFileHeaderSize + static_cast<uint64_t>(header.infoSize) + colours * 4;
  const size_t stride = RowStride(header.width, 8);
  const uint64_t pixelBytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows);
  if (paletteEnd > data.size() || header.pixelOffset < paletteEnd ||
      header.pixelOffset > data.size() || pixelBytes > data.size() - header.pixelOffset)
    return Damaged(displayName, "its pixels run past the end of the file", error);
  const size_t palette = kFileHeaderSize + header.infoSize;
  for (int y = 0; y < rows; ++y) {
    const size_t sourceRow = static_cast<size_t>(topDown ? y : rows - 1 - y);
    const size_t source = header.pixelOffset + sourceRow * stride;
    uint8_t* target =
        image->bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(header.width) * 4;
    for (int x = 0; x < header.width; ++x) {
      const uint8_t index = static_cast<uint8_t>(data[source + static_cast<size_t>(x)]);
      // An index past the palette reads as its own grey level.
      target[3] = index < colours ? static_cast<uint8_t>(data[palette + index * 4u + 2]) : index;
      target += 4;
    }
  }
  return true;
}

}  // namespace kestrova::formats
