#pragma once

// The game archive that the archive tool writes ("balls.big"): a plain container of named
// files.
//
//   "KBIG", u32 version (1), u32 entry count,
//   per entry: u32 name length, the name, u64 content length, the content.
//
// All integers little-endian. Names are compared without regard to ASCII case.

#include <string>
#include <string_view>
#include <vector>

namespace kestrova::fifafs {

struct ArchiveEntry {
  std::string name;
  std::string content;
};

struct GameArchive {
  std::vector<ArchiveEntry> entries;
};

/// Decodes the archive file held in `data`. False with one sentence naming `displayName` in
/// *error when it is not such an archive or is damaged.
bool DecodeGameArchive(std::string_view data, std::string_view displayName, GameArchive* archive,
                       std::string* error);

/// The archive file of `archive`.
std::string EncodeGameArchive(const GameArchive& archive);

/// Puts `entry` into `archive`: it replaces an entry of the same name (ignoring ASCII case,
/// keeping its place), or is added at the end.
void PutEntry(GameArchive* archive, ArchiveEntry entry);

}  // namespace kestrova::fifafs
