#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files.h"

namespace kestrova {

std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& folder) {
  // Opened by hand so that the descriptor is close-on-exec whatever opendir() does.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr)
      break;
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
      continue;
    names.emplace_back(name, std::strlen(name));
  }
  const bool failed = errno != 0;
  ::closedir(dir);
  if (failed)
    return std::nullopt;
  return names;
}

}  // namespace kestrova
