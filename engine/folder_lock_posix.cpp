#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "folder_lock.h"
#include "layout.h"
#include "posix_fd.h"
#include "regular_file.h"
#include "sentences.h"

namespace kestrova {

namespace {

// Takes an open file description lock on the whole of `fd` (F_OFD_SETLK): 0 or the error.
int LockWhole(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start, l_len 0: to any length
  int locked;
  do {
    locked = ::fcntl(fd, F_OFD_SETLK, &whole);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 ? 0 : errno;
}

// Takes flock() on the data folder itself: 0, EWOULDBLOCK when another run holds it, or the
// error of a file system that has no such lock on folders (then the lock file alone decides).
int LockFolder(const std::filesystem::path& folder, posix::Fd* held) {
  posix::Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd)
    return errno;
  int locked;
  do {
    locked = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0)
    return errno;
  *held = std::move(fd);
  return 0;
}

}  // namespace

// Two locks, both taken without waiting, both of which go with the process:
// - flock() on the data folder, which no one can delete or replace while the run goes on, so a
//   lock file removed by hand (or by a cleaner) during a run does not let a second run in;
// - an open file description lock on the whole lock file (F_OFD_SETLK): it belongs to the open
//   file, so a second open in the same process (the window's worker and a test alike) is refused
//   too, and it meets the record locks with which Wine carries out LockFileEx, so that the
//   Windows build of this program run under Wine and this one refuse each other in one folder.
// The lock file is opened without following a symbolic link (a link could make the program
// create a file anywhere) and must be a plain file. Once it is locked, the file at the path must
// still be the one locked: a file removed or replaced between the open and the lock is no lock
// at all, and is taken again.
FolderLock::FolderLock(const std::filesystem::path& dataFolder)
    : file_((dataFolder.empty() ? "." : dataFolder) / LockFile()) {
  const std::filesystem::path folder = dataFolder.empty() ? "." : dataFolder;
  const std::filesystem::path file = folder / LockFile();
  posix::Fd folderLock;
  if (const int error = LockFolder(folder, &folderLock); error == EWOULDBLOCK) {
    state_ = State::Busy;
    return;
  }
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    posix::Fd fd(
        ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644));
    if (!fd) {
      const int error = errno;
      const std::optional<NotAFile> what = error == ELOOP || error == EISDIR || error == ENXIO
                                               ? WhatIsAt(file, /*followLinks=*/false)
                                               : std::nullopt;
      if (what && what != NotAFile::Nothing)
        Fail(FileOperation::Open, *what);
      else
        Fail(FileOperation::Open, posix::ErrorCode(error));
      return;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
      Fail(FileOperation::Open, WhatIsAt(file, /*followLinks=*/false).value_or(NotAFile::Other));
      return;
    }
    if (const int error = LockWhole(fd.get()); error != 0) {
      if (error == EAGAIN || error == EACCES) {
        state_ = State::Busy;
        return;
      }
      Fail(FileOperation::Lock, posix::ErrorCode(error));
      return;
    }
    struct stat atPath {};
    if (::lstat(file.c_str(), &atPath) == 0 && atPath.st_dev == opened.st_dev &&
        atPath.st_ino == opened.st_ino) {
      state_ = State::Held;
      handle_ = fd.Release();
      folderHandle_ = folderLock.Release();
      return;
    }
    // Removed or replaced since the open: the file locked is no longer the folder's lock.
  }
  Fail(FileOperation::Lock, {});
}

FolderLock::~FolderLock() {
  // Closing the only descriptors releases the locks.
  if (handle_ >= 0)
    ::close(static_cast<int>(handle_));
  if (folderHandle_ >= 0)
    ::close(static_cast<int>(folderHandle_));
}

}  // namespace kestrova
