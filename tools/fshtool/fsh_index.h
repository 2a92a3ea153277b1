#pragma once

// The index that the FSH tool writes beside the unpacked bitmaps ("index.fsh"), enough to
// rebuild the archive. It is text, one item a line:
//
//   FSHINDEX 1
//   directory G264
//   entry 0000 0000.BMP 0000-a.BMP 256 256 0 0 0 0
//   entry shad 0001.BMP - 64 64 0 0 0 0
//
// Each entry line gives the entry's four-character name, its picture in the index's folder, its
// alpha picture there ("-" for none), the width and height the entry had when it was unpacked and
// the entry's four placement values, in the archive's order. Blank lines and lines starting
// with '#' are skipped.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::fshtool {

inline constexpr std::string_view kIndexMagic = "FSHINDEX 1";

struct IndexEntry {
  std::string name;
  std::string bitmap;  // a plain file name in the index's folder
  std::string alpha;   // the alpha picture's file name there; empty for none
  uint16_t width = 0;
  uint16_t height = 0;
  std::array<uint16_t, 4> misc = {};
};

struct Index {
  std::string directoryId;
  std::vector<IndexEntry> entries;
};

/// True when `data` starts like an index written by FormatIndex.
bool LooksLikeIndex(std::string_view data);

/// The text of `index`.
std::string FormatIndex(const Index& index);

/// Parses the index text in `data`. False with one sentence naming `displayName` and the line in
/// *error when a line is not understood, a name is not four characters, a bitmap is not a plain
/// file name, a size is not a number, or no entry is given.
bool ParseIndex(std::string_view data, std::string_view displayName, Index* index,
                std::string* error);

}  // namespace kestrova::fshtool
