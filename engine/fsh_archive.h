#pragma once

// Tells a whole FSH texture archive from a file that is cut short, overlong, damaged or something
// else, before the import hands it to the game. Only the frame is looked at: the header's
// signature, length and entry count, and for an archive compressed as a whole with RefPack (QFS)
// the compressed stream. What the archive holds inside is left to the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fsh_picture.h"

namespace kestrova {

/// What a look at an FSH archive found.
struct FshArchiveCheck {
  bool whole = false;         // a whole archive: see CheckFshArchiveBytes
  std::uint32_t entries = 0;  // the number of entries its header gives (when whole)
  bool compressed = false;    // it was compressed as a whole (RefPack/QFS), whole or not
  /// When not whole: what is wrong (the frame's kinds of FshProblem, or reading the file's).
  std::optional<FshProblem> problem;
};

/// Checks `bytes`, the content of a file. They are a whole archive when they are at least the
/// 16-byte header, start with "SHPI", and the little-endian length at offset 4 equals their
/// number; `entries` is then the little-endian count at offset 8. Bytes that start with 0x10 or
/// 0x11, then 0xFB, are a RefPack stream (the 3-byte big-endian size of the unpacked data, then
/// the commands): they are whole when the stream unpacks, within its own bytes and up to its stop
/// command, to exactly that many bytes, every back-reference points into what was already
/// unpacked, and the unpacked content is a whole archive as above. Bytes after the stop command
/// are not looked at. Bytes that start with another byte, then 0xFB, are an archive compressed
/// with one of EA's other methods, which is not read: not whole, `compressed`. Never throws.
FshArchiveCheck CheckFshArchiveBytes(std::string_view bytes);

/// Checks `bytes` as CheckFshArchiveBytes does and, when they are whole, puts the archive itself
/// in *content: `bytes` as they are, or what they unpack to. *content is empty otherwise.
FshArchiveCheck CheckFshArchiveContent(std::string bytes, std::string* content);

/// Reads `file` whole into *bytes as CheckFshArchive does, with no look at what they hold.
/// Returns what is wrong as CheckFshArchive's `problem` gives it (Unreadable, TooLarge, ...),
/// nothing when read. Never throws.
std::optional<FshProblem> ReadFshArchiveFile(const std::filesystem::path& file, std::string* bytes);

/// Reads `file` whole and checks it as CheckFshArchiveBytes does. A file that cannot be read
/// (missing, a folder, no permission) is not whole, nor is one larger than 64 MiB, which is
/// refused without being read. Never throws.
FshArchiveCheck CheckFshArchive(const std::filesystem::path& file);

}  // namespace kestrova
