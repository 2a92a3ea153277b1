#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "locked_file.h"
#include "mount_namespace.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

namespace {

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Sets or clears the immutable attribute; the reason when it cannot.
std::string SetImmutable(const fs::path& file, bool immutable) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return SystemError("cannot open " + file.string());
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  std::string why;
  if (!done)
    why = SystemError("cannot change the attributes of " + file.string());
  ::close(fd);
  return why;
}

std::string BindReadOnly(const fs::path& file) {
  std::string why;
  if (!EnterPrivateMountNamespace(&why))
    return why;
  if (::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return SystemError("cannot bind " + file.string());
  if (::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    why = SystemError("cannot make " + file.string() + " read-only");
    ::umount2(file.c_str(), MNT_DETACH);
  }
  return why;
}

}  // namespace

FileLock RenameRefusingLock() {
  return FileLock::Immutable;
}

LockedFile::LockedFile(const fs::path& file, FileLock how) : file_(file), how_(how) {
  if (how == FileLock::HeldOpen) {
    whyNot_ = "a file held open does not stop a rename over it here";
    return;
  }
  if (::geteuid() != 0) {
    whyNot_ = "locking a file against root needs root";
    return;
  }
  whyNot_ = how == FileLock::Immutable ? SetImmutable(file, true) : BindReadOnly(file);
  locked_ = whyNot_.empty();
}

LockedFile::~LockedFile() {
  Unlock();
}

void LockedFile::Unlock() {
  if (!locked_)
    return;
  locked_ = false;
  if (how_ == FileLock::Immutable) {
    const std::string why = SetImmutable(file_, false);
    EXPECT_TRUE(why.empty()) << why;
  } else {
    EXPECT_EQ(::umount2(file_.c_str(), MNT_DETACH), 0)
        << SystemError("cannot unmount " + file_.string());
  }
}

}  // namespace kestrova::testing
