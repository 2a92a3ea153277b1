#pragma once

// Reads what an FSH texture archive holds: its entries, and an entry's picture as 8-bit RGBA.
// The archive may be compressed as a whole with RefPack (QFS). Everything is checked against the
// bytes before it is used: a damaged archive gives a problem (FshProblem), never a read outside it.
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
#include <system_error>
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

/// What the reader had under way when memory ran out or an unexpected error stopped it.
enum class FshStep {
  Check,   // "could not be checked: "
  Read,    // "could not be read: "
  Decode,  // "could not be decoded: "
};

/// What is wrong with an FSH archive, or a file taken for one, with the numbers its clause
/// (FshProblemClause) quotes. The fields that a kind does not name are left as they are.
struct FshProblem {
  enum class What {
    // The frame; with `inContent`, of what a file compressed as a whole unpacks to.
    Empty,                 // "is empty"
    NotFsh,                // "is not an FSH archive (it does not start with \"SHPI\")"
    HeaderCutShort,        // "is cut short (the file has `has` bytes, an FSH archive's header alone
                           // has `needs`)"
    CutShort,              // "is cut short (its header gives `gives` bytes, the file has `has`)"
    Longer,                // "is longer than its header says (its header gives `gives` bytes, ...)"
    OtherCompression,      // "is compressed in a way this program does not read (it starts with
                           // `code` 0xFB; only RefPack, 0x10 0xFB, is read)"
    PackedHeaderCutShort,  // "is compressed, but its data is damaged (it ends inside its header)"
    PackedDamaged,         // "is compressed, but its data is damaged (`fault`)"
    // Reading the file.
    ReadFolder,         // "could not be read: it is a folder"
    ReadNamedPipe,      // "could not be read: it is a named pipe, not a file"
    ReadSocket,         // "could not be read: it is a socket, not a file"
    Unreadable,         // "could not be read: " and `system`'s words; with none, "it could not be
                        // opened", or when `opened`, "the system reported a read error"
    TooLarge,           // "is too large to be a texture archive (it has `has` bytes, at most
                        // `needs` are accepted)"
    TooLargeWhileRead,  // "... (it has more than the `needs` bytes that are accepted)"
    OutOfMemory,        // "could not be <step>: there is not enough memory"
    UnexpectedError,    // "could not be <step>: an unexpected error occurred"
    // The directory and the entries' records ("is damaged: ..." unless said otherwise).
    DirectoryTooLarge,      // "its header gives `gives` entries, whose directory does not fit in
                            // its `has` bytes"
    EntryOutside,           // "entry 'x' lies outside the archive (at offset `offset`, the entries
                            // lie from `needs` to `has`)"
    UnknownCode,            // "holds an entry 'x' of a kind this program does not read (its
                            // record code is `code`)"
    RecordHeaderCutShort,   // "entry 'x' is cut short in its record header (`has` bytes, a record
                            // header has `needs`)"
    FirstRecordTooSmall,    // "entry 'x' gives its first record `gives` bytes, less than its
                            // header"
    FirstRecordPastEnd,     // "the first record of entry 'x' runs past the end of the entry (it
                            // gives `gives` bytes, the entry has `has`)"
    ChainedHeaderCutShort,  // "entry 'x' is cut short in the header of its record at offset
                            // `offset`"
    RecordTooSmall,         // "the record at offset `offset` of entry 'x' gives itself `gives`
                            // bytes, less than its header"
    RecordPastEnd,          // "the record at offset `offset` of entry 'x' runs past the end of the
                            // entry (it gives `gives` bytes, the entry has `has` from there)"
    PaletteEntryEmpty,      // "entry 'x' is a palette of no colours"
    PaletteEntryCutShort,   // "the palette of entry 'x' needs `needs` bytes, its record has `has`"
    NoPixels,               // "entry 'x' has a picture of `width` × `height` pixels"
    NotRefPack,             // "entry 'x' is marked as compressed on its own, but its data is not
                            // RefPack"
    PictureCutShort,        // "the `width` × `height` picture of entry 'x' needs `needs` bytes,
                            // its record has `has`" ("unpacks to" when `unpacked`)
    // Decoding a picture.
    RecordPackDamaged,       // "is damaged: entry 'x' is compressed on its own, but its data is
                             // damaged (`fault`)"
    PaletteRecordCutShort,   // "is damaged: the palette record of entry 'x' is cut short in its
                             // header"
    PaletteEmpty,            // "is damaged: the palette of entry 'x' has no colours"
    PaletteColoursCutShort,  // "is damaged: the palette of `gives` colours of entry 'x' needs
                             // `needs` bytes, its record has `has`" ("unpacks to" when `unpacked`)
    NoPalette,               // "is damaged: entry 'x' is an 8-bit picture without a palette (no
                             // palette record follows it and the archive has no '!pal' entry)"
    ColourPastPalette,       // "is damaged: pixel `column`, `row` of entry 'x' uses colour
                             // `colour`, its palette has `has`"
    NoEntry,                 // "has no entry `index` (it has `has`)"
    PaletteNotPicture,       // "holds a palette, not a picture, in entry 'x'"
    TooLargeToShow,          // "holds a picture too large to be shown in entry 'x' (`width` ×
                             // `height` pixels, at most `needs` are shown)"
  };
  What what = What::Empty;
  bool inContent = false;    // the frame: of the unpacked content ("is compressed, but its
                             // unpacked content " and "the content" in place of "the file")
  std::string entry{};       // the entry's 4-character name
  std::uint64_t offset = 0;  // where in the archive
  std::uint64_t gives = 0;   // what the archive's own numbers give
  std::uint64_t has = 0;     // what there is
  std::uint64_t needs = 0;   // what is needed, or the most that is taken
  std::uint64_t index = 0;   // an entry's number, from 1
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t column = 0;
  std::uint32_t row = 0;
  std::uint32_t colour = 0;
  std::uint8_t code = 0;     // a record's code as stored, or a file's first byte
  bool unpacked = false;     // the record was compressed on its own: "unpacks to" for "has"
  bool opened = false;       // Unreadable: the file was opened, reading it failed
  std::string fault{};       // RefPack's words for a stream that does not unpack
  std::error_code system{};  // Unreadable: the system's error
  FshStep step = FshStep::Check;

  bool operator==(const FshProblem&) const = default;
};

/// `problem` as a clause that follows the file's name in a sentence, with no full stop:
///   "is cut short (its header gives 240 bytes, the file has 100)"
std::string FshProblemClause(const FshProblem& problem);

/// An archive's entries, or why it cannot be read.
struct FshListing {
  /// What is wrong, as FshArchiveCheck::problem; nothing when listed.
  std::optional<FshProblem> problem;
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
/// gives a problem of reading it (ReadFolder, Unreadable, TooLarge, ...). Never throws.
FshListing ListFshFile(const std::filesystem::path& file);

/// The index of the first entry that is a picture (not a palette), or nothing.
std::optional<std::size_t> FirstFshPicture(const FshListing& listing);

/// An entry's top-level picture as 8-bit R G B A, rows top-down, or why it cannot be decoded.
struct FshPicture {
  std::optional<FshProblem> problem;  // as FshListing::problem; nothing when decoded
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
/// no full stop: `problem` is the reader's (FshListing::problem, FshPicture::problem), or
/// nothing when the archive holds no picture:
///   "The texture archive 'balltexobj.texobj55__texture56__7.fsh' of ball ID 7 is cut short (...)"
///   "The texture archive 'balltexobj.texobj55__texture56__7.fsh' of ball ID 7 holds no picture"
std::string TextureArchiveClause(BallId id, const std::optional<FshProblem>& problem);

}  // namespace kestrova
