#include "files.h"

// Placeholder until the file layer lands.

namespace kestrova {
bool FolderExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}
}  // namespace kestrova
