#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files.h"
#include "posix_fd.h"

namespace kestrova {

std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& folder,
                                                   FileError* error) {
  const auto failed = [&](int code) -> std::optional<std::vector<std::string>> {
    if (error != nullptr)
      *error = {FileOperation::List, folder, {}, posix::ErrorCode(code)};
    return std::nullopt;
  };
  // Opened by hand so that the descriptor is close-on-exec whatever opendir() does.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return failed(errno);
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int code = errno;
    ::close(fd);
    return failed(code);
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
  const int code = errno;
  ::closedir(dir);
  if (code != 0)
    return failed(code);
  return names;
}

}  // namespace kestrova
