#include "fsh_index.h"

#include <charconv>

#include "fsh.h"

namespace kestrova::fshtool {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
      ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
      ++end;
    if (end > at)
      words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

bool ParseU16(std::string_view text, uint16_t* value) {
  const char* end = text.data() + text.size();
  const auto [at, code] = std::from_chars(text.data(), end, *value);
  return code == std::errc() && at == end;
}

}  // namespace

bool LooksLikeIndex(std::string_view data) {
  return data.substr(0, kIndexMagic.size()) == kIndexMagic;
}

std::string FormatIndex(const Index& index) {
  std::string text(kIndexMagic);
  text += "\ndirectory " + index.directoryId + "\n";
  text += "# entry name, bitmap, placement values\n";
  for (const IndexEntry& entry : index.entries) {
    text += "entry " + entry.name + " " + entry.bitmap + " " +
            (entry.alpha.empty() ? std::string("-") : entry.alpha) + " " +
            std::to_string(entry.width) + " " + std::to_string(entry.height);
    for (uint16_t value : entry.misc)
      text += " " + std::to_string(value);
    text += "\n";
  }
  return text;
}

bool ParseIndex(std::string_view data, std::string_view displayName, Index* index,
                std::string* error) {
  Index parsed;
  bool sawMagic = false;
  bool sawDirectory = false;
  size_t lineNumber = 0;
  size_t at = 0;
  while (at < data.size()) {
    size_t end = data.find('\n', at);
    if (end == std::string_view::npos)
      end = data.size();
    std::string_view line = data.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    const auto fail = [&](std::string_view what) {
      *error = "'" + std::string(displayName) + "' line " + std::to_string(lineNumber) + ": " +
               std::string(what);
      return false;
    };
    if (!sawMagic) {
      if (line != kIndexMagic)
        return fail("this is not an index written by this tool");
      sawMagic = true;
      continue;
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0].front() == '#')
      continue;
    if (words[0] == "directory") {
      if (words.size() != 2 || !formats::IsFshName(words[1]))
        return fail("the directory id must be four characters");
      parsed.directoryId = std::string(words[1]);
      sawDirectory = true;
    } else if (words[0] == "entry") {
      if (words.size() != 10)
        return fail(
            "an entry needs a name, a picture, an alpha picture, a size and four placement values");
      IndexEntry entry;
      entry.name = std::string(words[1]);
      entry.bitmap = std::string(words[2]);
      if (words[3] != "-")
        entry.alpha = std::string(words[3]);
      if (!formats::IsFshName(entry.name))
        return fail("the entry name '" + entry.name + "' is not four characters");
      if (!IsPlainFileName(entry.bitmap))
        return fail("the bitmap '" + entry.bitmap + "' is not a file name in the index's folder");
      if (!entry.alpha.empty() && !IsPlainFileName(entry.alpha))
        return fail("the alpha picture '" + entry.alpha +
                    "' is not a file name in the index's folder");
      if (!ParseU16(words[4], &entry.width) || !ParseU16(words[5], &entry.height) ||
          entry.width == 0 || entry.height == 0)
        return fail("a width or height is not a number from 1 to 65535");
      for (size_t m = 0; m < entry.misc.size(); ++m) {
        if (!ParseU16(words[6 + m], &entry.misc[m]))
          return fail("a placement value is not a number from 0 to 65535");
      }
      parsed.entries.push_back(std::move(entry));
    } else {
      return fail("'" + std::string(words[0]) + "' is not understood");
    }
  }
  if (!sawMagic) {
    *error = "'" + std::string(displayName) + "' is empty";
    return false;
  }
  if (!sawDirectory || parsed.entries.empty()) {
    *error = "'" + std::string(displayName) + "' names no directory id or no entry";
    return false;
  }
  *index = std::move(parsed);
  return true;
}

}  // namespace kestrova::fshtool
