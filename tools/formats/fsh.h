#pragma once

// FSH texture archives ("SHPI"): a header, a directory of named entries, then each entry's
// 16-byte record header and its pixels. Only uncompressed 32-bit entries (record 0x7D) are read
// and written.
//
// Header: "SHPI", u32 file size, u32 entry count, 4-character directory id ("G264").
// Directory: per entry a 4-character name and the u32 offset of its record from the file start.
// Record: u8 0x7D, u24 block size (16 + pixel bytes, or 0 when that does not fit), u16 width,
// u16 height, 4 x u16 placement values, then width * height pixels, blue green red alpha, top row
// first. All integers little-endian.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image.h"

namespace kestrova::formats {

struct FshEntry {
  std::string name;                   // four characters
  std::array<uint16_t, 4> misc = {};  // placement values, carried over unchanged
  Image image;
};

struct FshArchive {
  std::string directoryId = "G264";  // four characters
  std::vector<FshEntry> entries;
};

/// True for a name or directory id of exactly four printable ASCII characters other than space.
bool IsFshName(std::string_view name);

/// Decodes the FSH file held in `data`. Returns false with one sentence naming `displayName` in
/// *error when it is not an FSH archive, is truncated or damaged, or holds an entry other than
/// an uncompressed 32-bit one. Every size and offset is checked against the data first.
bool DecodeFsh(std::string_view data, std::string_view displayName, FshArchive* archive,
               std::string* error);

/// The FSH file of `archive`: entries in their order, each record right after the previous one.
/// Names and the directory id must satisfy IsFshName; images at most 65535 pixels a side.
std::string EncodeFsh(const FshArchive& archive);

}  // namespace kestrova::formats
