#include <unistd.h>

#include <cerrno>

#include "folder_entry.h"

namespace kestrova::window {

std::error_code EnterError(const std::filesystem::path& folder) {
  // chdir asks for search permission, as access(X_OK) does.
  if (::access(folder.c_str(), X_OK) != 0)
    return std::error_code(errno, std::generic_category());
  return {};
}

}  // namespace kestrova::window
