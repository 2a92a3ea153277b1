#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "find_on_path.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

std::optional<fs::path> FindOnPath(std::string_view name) {
  const char* path = ::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

}  // namespace kestrova::testing
