#include "fsh.h"

#include "bytes.h"

namespace kestrova::formats {

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kRecordHeaderSize = 16;
constexpr uint8_t kRecord32Bit = 0x7D;
constexpr uint32_t kLargestBlockSize = 0xFFFFFF;

bool Fail(std::string_view name, std::string_view what, std::string* error) {
  *error = "'" + std::string(name) + "' " + std::string(what);
  return false;
}

std::string Hex(unsigned value) {
  const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

}  // namespace

bool IsFshName(std::string_view name) {
  if (name.size() != 4)
    return false;
  for (char c : name) {
    if (c <= ' ' || c > '~')
      return false;
  }
  return true;
}

bool DecodeFsh(std::string_view data, std::string_view displayName, FshArchive* archive,
               std::string* error) {
  if (data.size() < kHeaderSize || data.substr(0, 4) != "SHPI")
    return Fail(displayName, "is not an FSH texture archive", error);
  const uint32_t declaredSize = ReadU32(data, 4);
  if (declaredSize != data.size()) {
    return Fail(displayName,
                "is damaged: its header gives " + std::to_string(declaredSize) +
                    " bytes but the file holds " + std::to_string(data.size()),
                error);
  }
  const uint32_t count = ReadU32(data, 8);
  FshArchive decoded;
  decoded.directoryId = std::string(data.substr(12, 4));
  if (!IsFshName(decoded.directoryId))
    return Fail(displayName, "is damaged: its directory id is not four letters", error);
  if (count == 0)
    return Fail(displayName, "holds no texture", error);
  const uint64_t directoryEnd = kHeaderSize + static_cast<uint64_t>(count) * kDirectoryEntrySize;
  if (directoryEnd > data.size())
    return Fail(displayName, "is damaged: its directory runs past the end of the file", error);

  decoded.entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + static_cast<size_t>(i) * kDirectoryEntrySize;
    FshEntry entry;
    entry.name = std::string(data.substr(at, 4));
    const uint32_t offset = ReadU32(data, at + 4);
    const std::string which = "entry " + std::to_string(i + 1);
    if (!IsFshName(entry.name))
      return Fail(displayName, "is damaged: " + which + " has no four-letter name", error);
    const std::string named = "entry '" + entry.name + "'";
    if (offset < directoryEnd || offset > data.size() || data.size() - offset < kRecordHeaderSize) {
      return Fail(displayName, "is damaged: " + named + " lies outside the file", error);
    }
    const uint8_t record = static_cast<uint8_t>(data[offset]);
    if (record != kRecord32Bit) {
      return Fail(displayName,
                  "has " + named + " of record type " + Hex(record) +
                      "; only uncompressed 32-bit entries (0x7D) are supported",
                  error);
    }
    const uint32_t blockSize = static_cast<uint32_t>(ReadLittle(data, offset + 1, 3));
    const uint16_t width = ReadU16(data, offset + 4);
    const uint16_t height = ReadU16(data, offset + 6);
    for (size_t m = 0; m < entry.misc.size(); ++m)
      entry.misc[m] = ReadU16(data, offset + 8 + 2 * m);
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * height * 4;
    if (width == 0 || height == 0)
      return Fail(displayName, "is damaged: " + named + " has no pixels", error);
    if (pixelBytes > data.size() - offset - kRecordHeaderSize)
      return Fail(displayName, "is damaged: " + named + " runs past the end of the file", error);
    if (blockSize != 0 && blockSize < kRecordHeaderSize + pixelBytes)
      return Fail(displayName, "is damaged: " + named + " has a block size too small", error);
    entry.image.width = width;
    entry.image.height = height;
    const char* pixels = data.data() + offset + kRecordHeaderSize;
    entry.image.bgra.assign(reinterpret_cast<const uint8_t*>(pixels),
                            reinterpret_cast<const uint8_t*>(pixels) + pixelBytes);
    decoded.entries.push_back(std::move(entry));
  }
  *archive = std::move(decoded);
  return true;
}

std::string EncodeFsh(const FshArchive& archive) {
  const size_t count = archive.entries.size();
  std::string records;
  std::string directory;
  size_t offset = kHeaderSize + count * kDirectoryEntrySize;
  for (const FshEntry& entry : archive.entries) {
    directory += entry.name.substr(0, 4);
    AppendLittle(&directory, offset, 4);
    const size_t pixelBytes = entry.image.bgra.size();
    const size_t blockSize = kRecordHeaderSize + pixelBytes;
    records.push_back(static_cast<char>(kRecord32Bit));
    AppendLittle(&records, blockSize <= kLargestBlockSize ? blockSize : 0, 3);
    AppendLittle(&records, static_cast<uint16_t>(entry.image.width), 2);
    AppendLittle(&records, static_cast<uint16_t>(entry.image.height), 2);
    for (uint16_t value : entry.misc)
      AppendLittle(&records, value, 2);
    records.append(reinterpret_cast<const char*>(entry.image.bgra.data()), pixelBytes);
    offset += blockSize;
  }
  std::string out = "SHPI";
  AppendLittle(&out, kHeaderSize + directory.size() + records.size(), 4);
  AppendLittle(&out, count, 4);
  out += archive.directoryId.substr(0, 4);
  out += directory;
  out += records;
  return out;
}

}  // namespace kestrova::formats
