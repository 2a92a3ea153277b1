#include "mounts.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace kestrova::fault {

namespace fs = std::filesystem;

namespace {

std::string SystemError(const std::string& what) {
  return what + ": " + ::strerror(errno);
}

std::string SizeOption(std::uint64_t bytes) {
  return "size=" + std::to_string(bytes);
}

}  // namespace

bool EnterPrivateMountNamespace(std::string* why) {
  if (::geteuid() != 0) {
    *why = "needs root to mount file systems";
    return false;
  }
  if (::unshare(CLONE_NEWNS) != 0) {
    *why = SystemError("cannot make a private mount namespace");
    return false;
  }
  // Nothing mounted here may reach the other namespaces.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    *why = SystemError("cannot make the mounts private");
    return false;
  }
  return true;
}

Tmpfs::Tmpfs(const fs::path& folder, std::uint64_t bytes) : folder_(folder) {
  if (::mount("kestrova-fault", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              SizeOption(bytes).c_str()) != 0)
    error_ = SystemError("cannot mount a tmpfs on " + folder.string());
}

Tmpfs::~Tmpfs() {
  if (mounted())
    ::umount2(folder_.c_str(), MNT_DETACH);
}

bool Tmpfs::Resize(std::uint64_t bytes) {
  return ::mount("kestrova-fault", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                 SizeOption(bytes).c_str()) == 0;
}

std::uint64_t Tmpfs::Used() const {
  struct statfs info {};
  if (::statfs(folder_.c_str(), &info) != 0)
    return 0;
  return static_cast<std::uint64_t>(info.f_blocks - info.f_bfree) *
         static_cast<std::uint64_t>(info.f_bsize);
}

ReadOnlyBind::ReadOnlyBind(const fs::path& file) : file_(file) {
  if (::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    error_ = SystemError("cannot bind " + file.string());
    return;
  }
  if (::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    error_ = SystemError("cannot make " + file.string() + " read-only");
    ::umount2(file.c_str(), MNT_DETACH);
  }
}

ReadOnlyBind::~ReadOnlyBind() {
  if (mounted())
    ::umount2(file_.c_str(), MNT_DETACH);
}

bool SetImmutable(const fs::path& file, bool immutable, std::string* why) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = SystemError("cannot open " + file.string());
    return false;
  }
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!done)
    *why = SystemError("cannot change the attributes of " + file.string());
  ::close(fd);
  return done;
}

}  // namespace kestrova::fault
