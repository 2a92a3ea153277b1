#pragma once

// The lines of the engine's own small text files (the journal, the install record): words
// separated by single blanks, the last field taking the rest of the line.

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrova {

/// The lines of `text`, each without its "\n" or "\r\n"; a last line without an end counts too.
std::vector<std::string_view> Lines(std::string_view text);

/// `line` cut at its first `count` blanks: `count` words and the rest (which may hold blanks).
/// Fewer fields when the line has fewer blanks.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count);

}  // namespace kestrova
