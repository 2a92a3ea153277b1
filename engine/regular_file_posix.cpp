#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "posix_fd.h"
#include "regular_file.h"

namespace kestrova {

namespace {

// What a file of `mode` is when it is not a plain file, or an empty text.
std::string KindOf(mode_t mode) {
  if (S_ISREG(mode))
    return {};
  if (S_ISDIR(mode))
    return "is a folder, not a file";
  if (S_ISFIFO(mode))
    return "is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "is a device, not a file";
  if (S_ISSOCK(mode))
    return "is a socket, not a file";
  if (S_ISLNK(mode))
    return "is a symbolic link, not a file";
  return "is not a plain file";
}

}  // namespace

std::string NotAFileProblem(const std::filesystem::path& path, bool followLinks) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0)
    return std::string(kDoesNotExist);
  if (!followLinks || !S_ISLNK(link.st_mode))
    return KindOf(link.st_mode);
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0)
    return "is a symbolic link that leads nowhere";
  return KindOf(target.st_mode);
}

InputFile::InputFile(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a named pipe for reading waits for a writer otherwise.
  posix::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    const int error = errno;
    const std::string what = NotAFileProblem(path);
    if (error == ENOENT || (!what.empty() && what != kDoesNotExist)) {
      problem_ = what.empty() ? std::string(kDoesNotExist) : what;
      reason_ = problem_ == kDoesNotExist ? posix::ErrorText(error) : "it " + problem_;
    } else {
      reason_ = posix::ErrorText(error);
      problem_ = "could not be read: " + reason_;
    }
    return;
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) {
    reason_ = posix::ErrorText(errno);
    problem_ = "could not be read: " + reason_;
    return;
  }
  if (std::string what = KindOf(opened.st_mode); !what.empty()) {
    problem_ = std::move(what);
    reason_ = "it " + problem_;
    return;
  }
  // A plain file never blocks; the flag goes so that reads behave as they always do.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0)
    ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  size_ = static_cast<std::uint64_t>(opened.st_size);
  handle_ = fd.Release();
}

InputFile::~InputFile() {
  if (handle_ >= 0)
    ::close(static_cast<int>(handle_));
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t count, std::string* error) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, count);
    if (got >= 0)
      return got;
    if (errno == EINTR)
      continue;
    *error = posix::ErrorText(errno);
    return -1;
  }
}

}  // namespace kestrova
