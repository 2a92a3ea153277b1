#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "folder_lock.h"
#include "layout.h"
#include "posix_fd.h"
#include "text.h"

namespace kestrova {

// An open file description lock on the whole file (F_OFD_SETLK): it belongs to the open file, so
// a second open in the same process (the window's worker and a test alike) is refused too, and
// closing some other descriptor of the file does not drop it, as with flock(). Unlike an flock()
// lock it also meets the record locks with which Wine carries out LockFileEx, so that the Windows
// build of this program run under Wine and this one refuse each other in the same folder.
FolderLock::FolderLock(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / LockFile();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    problem_ = "the lock file " + Quoted(file) + " could not be opened: " + posix::ErrorText(error);
    return;
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start, l_len 0: to any length
  int locked;
  do {
    locked = ::fcntl(fd, F_OFD_SETLK, &whole);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = State::Held;
    handle_ = fd;
    return;
  }
  const int error = errno;
  ::close(fd);
  if (error == EAGAIN || error == EACCES) {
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
