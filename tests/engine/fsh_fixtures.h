#pragma once

// FSH archives made from the documented layout, for what no sample has: a record is its code,
// the 3-byte offset of the next record, width, height and four 16-bit placement words, then its
// data; an archive is "SHPI", its length, its entry count, "GIMX", a directory of a name and an
// offset per entry, then the entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fsh_picture.h"

namespace kestrova {

// A reader's problem in a test's failure message, by its clause.
inline void PrintTo(const FshProblem& problem, std::ostream* out) {
  *out << FshProblemClause(problem);
}

}  // namespace kestrova

namespace kestrova::fsh_fixtures {

inline std::string Little(std::uint64_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i)
    text += static_cast<char>((value >> (8 * i)) & 0xFF);
  return text;
}

/// One record, the last of its entry (next offset 0); `last` is the fourth placement word, whose
/// top 4 bits give the number of mipmaps.
inline std::string Record(std::uint8_t code, std::uint16_t width, std::uint16_t height,
                          std::string_view data, std::uint16_t last = 0) {
  return static_cast<char>(code) + Little(0, 3) + Little(width, 2) + Little(height, 2) +
         Little(0, 6) + Little(last, 2) + std::string(data);
}

/// Records chained into one entry: each but the last gives its own size as the next offset.
inline std::string Records(const std::vector<std::string>& records) {
  std::string entry;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string record = records[i];
    if (i + 1 < records.size())
      record.replace(1, 3, Little(static_cast<std::uint32_t>(record.size()), 3));
    entry += record;
  }
  return entry;
}

/// An archive of the named entries, in their order.
inline std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string directory;
  std::string body;
  std::size_t offset = 16 + 8 * entries.size();
  for (const auto& [name, entry] : entries) {
    directory += name + Little(static_cast<std::uint32_t>(offset + body.size()), 4);
    body += entry;
  }
  const std::size_t size = 16 + directory.size() + body.size();
  return "SHPI" + Little(static_cast<std::uint32_t>(size), 4) +
         Little(static_cast<std::uint32_t>(entries.size()), 4) + "GIMX" + directory + body;
}

/// `data` as a RefPack stream of literal commands only.
inline std::string Packed(std::string_view data) {
  std::string stream = {'\x10', '\xFB'};
  for (int shift = 16; shift >= 0; shift -= 8)
    stream += static_cast<char>((data.size() >> shift) & 0xFF);
  std::size_t at = 0;
  while (data.size() - at >= 4) {
    const std::size_t run = std::min<std::size_t>((data.size() - at) / 4 * 4, 112);
    stream += static_cast<char>(0xE0 | (run / 4 - 1));
    stream += data.substr(at, run);
    at += run;
  }
  stream += static_cast<char>(0xFC | (data.size() - at));
  stream += data.substr(at);
  return stream;
}

}  // namespace kestrova::fsh_fixtures
