#pragma once

// Reads what an FSH texture archive holds: its entries, and an entry's picture as 8-bit RGBA.
// The archive may be compressed as a whole with RefPack (QFS). Everything is checked against the
// bytes before it is used: a damaged archive gives a sentence, never a read outside it.
//
// An archive is a 16-byte header ("SHPI", its length, its entry count, a directory id), then a
// directory of a 4-character name and an offset per entry. An entry is a chain of records, each
// starting with a code byte and the 3-byte offset of the next record (0 for the last). The first
// record of a picture entry is its picture: a 16-byte header (code, next offset, width, height,
// four 16-bit placement words, the last of which gives the number of mipmaps in its top 4 bits),
// then the pixels, rows top-down. Records attached after it hold a palette, a name or text.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ball_id.h"

namespace kestrova {

/// The record codes the reader knows, less the bit 0x80 (kFshPacked).
namespace fsh_code {
inline constexpr std::uint8_t kArgb8888 = 0x7D;  // 32-bit, B G R A in memory
inline constexpr std::uint8_t kRgb888 = 0x7F;    // 24-bit, B G R
inline constexpr std::uint8_t kRgb565 = 0x78;    // 16-bit
inline constexpr std::uint8_t kArgb1555 = 0x7E;  // 16-bit, alpha in the top bit
inline constexpr std::uint8_t kArgb4444 = 0x6D;  // 16-bit
inline constexpr std::uint8_t kIndexed8 = 0x7B;  // 8-bit indices into a palette
inline constexpr std::uint8_t kDxt1 = 0x60;
inline constexpr std::uint8_t kDxt3 = 0x61;
inline constexpr std::uint8_t kDxt5 = 0x62;
// Palettes: the record after a 0x7B picture, or the entry "!pal" for every 0x7B picture.
inline constexpr std::uint8_t kPalette666 = 0x22;   // R G B, 6 bits each
inline constexpr std::uint8_t kPalette888 = 0x24;   // R G B
inline constexpr std::uint8_t kPalette8888 = 0x2A;  // B G R A
inline constexpr std::uint8_t kPalette1555 = 0x2D;
inline constexpr std::uint8_t kPalette565 = 0x29;
}  // namespace fsh_code

/// The bit of a record's code that marks its data as compressed on its own with RefPack.
inline constexpr std::uint8_t kFshPacked = 0x80;

/// A record of an entry: its code as stored (kFshPacked included) and where it lies in
/// FshListing::content, from its code byte to the next record or the end of the entry.
struct FshRecord {
  std::uint8_t code = 0;
  std::size_t offset = 0;
  std::size_t end = 0;
};

/// One entry of an archive, as its directory and its first record give it.
struct FshEntry {
  std::string name;                // the directory's 4 characters, e.g. "0000" or "!pal"
  std::uint8_t code = 0;           // the first record's code less kFshPacked, one of fsh_code
  bool packed = false;             // the first record's data is compressed on its own (bit 0x80)
  std::uint32_t width = 0;         // for a palette: its number of colours
  std::uint32_t height = 0;        // for a palette: as its record gives it (usually 1)
  unsigned levels = 1;             // the picture and its mipmaps: 1 + the record's mipmap count
  FshRecord first;                 // the picture's (or palette's) own record
  std::vector<FshRecord> records;  // the records attached after it, in order
};

/// True for the palette codes (0x22, 0x24, 0x2A, 0x2D, 0x29): such an entry is no picture.
bool IsFshPalette(std::uint8_t code);

/// The name of a code's pixel format: "8888", "888", "565", "1555", "4444", "P8", "DXT1",
/// "DXT3", "DXT5"; for a palette the format of its colours ("888" for 0x22 and 0x24, "8888",
/// "1555", "565"). Empty for a code the reader does not know.
std::string_view FshFormatName(std::uint8_t code);

/// An archive's entries, or why it cannot be read.
struct FshListing {
  /// What is wrong, as a clause that follows the file's name in a sentence, as
  /// FshArchiveCheck::problem: "is cut short (...)", "is damaged: entry '0000' ...",
  /// "is compressed in a way this program does not read (...)". Empty when listed.
  std::string problem;
  bool compressed = false;        // the file was compressed as a whole with RefPack
  std::vector<FshEntry> entries;  // in the directory's order
  std::string content;            // the archive, uncompressed
};

/// Lists the entries of the archive `bytes` (RefPack-compressed as a whole or not). Refused,
/// with `problem` and no entries: anything an FshArchiveCheck refuses, an entry outside the
/// archive or running past its end or into a record chain that does, a record of an unknown
/// code, a picture of zero width or height, pixels (or a packed record's header) that do not fit
/// in their record, a palette with no colours or whose colours do not fit. Never throws.
FshListing ListFshEntries(std::string bytes);

/// Reads `file` (at most 64 MiB) and lists it as ListFshEntries does; a file that cannot be read
/// gives "could not be read: <reason>". Never throws.
FshListing ListFshFile(const std::filesystem::path& file);

/// The index of the first entry that is a picture (not a palette), or nothing.
std::optional<std::size_t> FirstFshPicture(const FshListing& listing);

/// An entry's top-level picture as 8-bit R G B A, rows top-down, or why it cannot be decoded.
struct FshPicture {
  std::string problem;  // a clause as FshListing::problem; empty when decoded
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

/// The largest picture decoded: 64 MiB of RGBA (16 Mi pixels).
inline constexpr std::size_t kLargestFshPicture = std::size_t{64} << 20;

/// Decodes the top-level picture of entry `index` of `listing` (which must have been listed).
/// A 0x7B picture takes its colours from the palette record attached to it, else from the
/// entry "!pal". A record compressed on its own is unpacked first. Refused with `problem`: an
/// index past the entries, a palette entry, a picture larger than kLargestFshPicture, a packed
/// record that is damaged or unpacks to fewer bytes than the picture needs, a 0x7B picture
/// without a palette or with an index past its palette's colours. Never throws.
FshPicture DecodeFshPicture(const FshListing& listing, std::size_t index);

/// The clause for the texture archive of ball ID `id` whose first picture cannot be shown, with
/// no full stop: `problem` is the reader's clause (FshListing::problem, FshPicture::problem), or
/// empty when the archive holds no picture:
///   "The texture archive 'balltexobj.texobj55__texture56__7.fsh' of ball ID 7 is cut short (...)"
///   "The texture archive 'balltexobj.texobj55__texture56__7.fsh' of ball ID 7 holds no picture"
std::string TextureArchiveClause(BallId id, std::string_view problem);

}  // namespace kestrova
