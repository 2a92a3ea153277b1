#include "catalogue.h"

#include <algorithm>
#include <optional>

#include "cmdUtils.h"
#include "files.h"
#include "layout.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// The name ends up inside a file name of the screens folder; a separator would lead elsewhere.
bool CanNameAFile(std::string_view ballName) {
  return ballName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A name with a line break (or any control character) in it would show as two items, or as
// something else than it is; such a file is left out of the list.
bool HoldsControlCharacter(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f')
      return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ListBallNames(const fs::path& dataFolder, std::string_view pattern,
                                       std::string_view folderText) {
  const fs::path folder = ResolvePath(dataFolder, PathFromWindowsText(AsciiLower(folderText)));
  std::optional<std::vector<std::string>> listed = ListFolder(folder);
  if (!listed)
    return {};
  const std::string lowerPattern = AsciiLower(pattern);

  std::vector<std::string>& names = *listed;
  size_t kept = 0;
  for (std::string& name : names) {
    AsciiLowerInPlace(name);
    if (HoldsControlCharacter(name) || !WildcardMatch(name, lowerPattern))
      continue;
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    if (&names[kept] != &name)
      names[kept] = std::move(name);
    ++kept;
  }
  names.resize(kept);
  // Every item is lower-case already, so plain byte order is the order that ignores case, and
  // names equal ignoring case are equal bytes: the result does not depend on the listing order.
  std::sort(names.begin(), names.end());
  return std::move(names);
}

fs::path PreviewFileFor(const fs::path& dataFolder, std::string_view ballName) {
  if (CanNameAFile(ballName)) {
    const fs::path screenshot = ResolvePath(dataFolder, ScreenshotPath(ballName));
    if (FileExists(screenshot))
      return screenshot;
  }
  return ResolvePath(dataFolder, PlaceholderPreview());
}

}  // namespace kestrova
