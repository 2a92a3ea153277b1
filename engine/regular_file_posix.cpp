/*
 * Opens the path first and judges it afterwards by fstat on the open descriptor, so the type
 * checked is that of the very file that gets read. When the open fails, WhatIsAt looks at the path
 * itself to find out what is there. The descriptor reaches handle_ only after the checks have
 * passed, so ok() holds only for a plain file, and Read needs that.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "posix_fd.h"
#include "regular_file.h"

namespace kestrova {

namespace {

// What a file of `mode` is when it is not a plain file.
std::optional<NotAFile> KindOf(mode_t mode) {
  if (S_ISREG(mode))
    return std::nullopt;
  if (S_ISDIR(mode))
    return NotAFile::Folder;
  if (S_ISFIFO(mode))
    return NotAFile::NamedPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return NotAFile::Device;
  if (S_ISSOCK(mode))
    return NotAFile::Socket;
  if (S_ISLNK(mode))
    return NotAFile::SymbolicLink;
  return NotAFile::Other;
}

}  // namespace

std::optional<NotAFile> WhatIsAt(const std::filesystem::path& path, bool followLinks) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0)
    return NotAFile::Nothing;
  if (!followLinks || !S_ISLNK(link.st_mode))
    return KindOf(link.st_mode);
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0)
    return NotAFile::LinkToNothing;
  return KindOf(target.st_mode);
}

InputFile::InputFile(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a named pipe for reading waits for a writer otherwise.
  posix::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    // Saved first, since the calls below may overwrite errno.
    const int error = errno;
    reason_.system = posix::ErrorCode(error);
    // WhatIsAt answers Nothing whenever lstat fails, also when a folder on the way may not be
    // searched, so only ENOENT is taken to mean that nothing is there.
    if (const std::optional<NotAFile> what = WhatIsAt(path); what && what != NotAFile::Nothing)
      reason_.notAFile = what;
    else if (error == ENOENT)
      reason_.notAFile = NotAFile::Nothing;
    return;
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) {
    reason_.system = posix::ErrorCode(errno);
    return;
  }
  if (const std::optional<NotAFile> what = KindOf(opened.st_mode)) {
    reason_.notAFile = what;
    return;
  }
  // A plain file never blocks; the flag goes so that reads behave as they always do.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0)
    ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  size_ = static_cast<std::uint64_t>(opened.st_size);
  // Ownership passes to this object last; the early returns above leave handle_ at kNoHandle.
  handle_ = fd.Release();
}

InputFile::~InputFile() {
  if (handle_ >= 0)
    ::close(static_cast<int>(handle_));
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t count, std::error_code* error) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, count);
    if (got >= 0)
      return got;
    if (errno == EINTR)
      continue;
    *error = posix::ErrorCode(errno);
    return -1;
  }
}

}  // namespace kestrova
