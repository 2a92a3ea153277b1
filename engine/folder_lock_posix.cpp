#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "folder_lock.h"
#include "layout.h"
#include "posix_fd.h"
#include "text.h"

namespace kestrova {

// flock() rather than fcntl() locks: an flock lock belongs to the open file, so a second open in
// the same process (the window's worker and a test alike) is refused too, and closing some other
// descriptor of the file does not drop it.
FolderLock::FolderLock(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / LockFile();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    problem_ = "the lock file " + Quoted(file) + " could not be opened: " + posix::ErrorText(error);
    return;
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::Held;
    handle_ = fd;
    return;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) {
    state_ = State::Busy;
    return;
  }
  problem_ = "the lock file " + Quoted(file) + " could not be locked: " + posix::ErrorText(error);
}

FolderLock::~FolderLock() {
  if (handle_ >= 0)
    ::close(static_cast<int>(handle_));  // closing the only descriptor releases the lock
}

}  // namespace kestrova
