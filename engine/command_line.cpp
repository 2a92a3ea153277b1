/*
 * Converts wide text to strict UTF-8 and reads the data folder option from a list of words. The
 * conversion rejects the whole text when one unit is not valid Unicode, so no replacement
 * character slips into a path. The option reader leaves the caller's position and folder alone
 * unless it returns Read.
 */
#include "command_line.h"

#include <cstdint>

namespace kestrova {

namespace {

void AppendUtf8(char32_t code, std::string& text) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsHighSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<std::string> StrictUtf8(std::wstring_view wide) {
  std::string text;
  text.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto unit = static_cast<std::uint32_t>(wide[i]);
    char32_t code = unit;
    if (IsHighSurrogate(unit)) {
      if (i + 1 == wide.size() || !IsLowSurrogate(static_cast<std::uint32_t>(wide[i + 1])))
        return std::nullopt;
      const auto low = static_cast<std::uint32_t>(wide[++i]);
      // Each half carries 10 bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which
      // AppendUtf8 writes as F0 9F 98 80.
      code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    } else if (IsLowSurrogate(unit) || unit > 0x10FFFF) {
      return std::nullopt;
    }
    AppendUtf8(code, text);
  }
  return text;
}

// `*at` must index an existing word. The folder is either the next word or the text after '='; on
// Read `*at` has moved past one or two words.
DataDirWord ReadDataDir(std::span<const std::string> words, std::size_t* at,
                        std::optional<std::string>* folder) {
  const std::string& word = words[*at];
  std::string given;
  std::size_t next = *at + 1;
  if (word == kDataDirOption) {
    if (next < words.size())
      given = words[next++];
  } else if (word.starts_with(kDataDirOption) && word.size() > kDataDirOption.size() &&
             word[kDataDirOption.size()] == '=') {
    given = word.substr(kDataDirOption.size() + 1);
  } else {
    return DataDirWord::Other;
  }
  // Covers an option that ends the list, an empty next word and nothing after '='. It is tested
  // before the repeat, so an empty second option gives NoFolder.
  if (given.empty())
    return DataDirWord::NoFolder;
  if (folder->has_value())
    return DataDirWord::GivenTwice;
  *folder = std::move(given);
  *at = next;
  return DataDirWord::Read;
}

}  // namespace kestrova
