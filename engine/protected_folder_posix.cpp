#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "protected_folder.h"

namespace kestrova {

bool IsProtectedFolder(const std::filesystem::path& folder) {
  // The effective IDs, as the writes themselves are checked; EROFS is no want of a right.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0)
    return false;
  return errno == EACCES || errno == EPERM;
}

}  // namespace kestrova
