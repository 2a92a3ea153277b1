#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "small_disk.h"

namespace kestrova::testing {

namespace {

// Once per process: a mount namespace of its own, so that a test that dies leaves no mount
// behind. Where that cannot be had (a process with threads already), the mount is made in the
// common namespace and undone by the destructor.
void TryPrivateMounts() {
  static const bool done = [] {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  (void)done;
}

}  // namespace

SmallDisk::SmallDisk(size_t bytes) : mountPoint_(folder_ / "disk") {
  std::filesystem::create_directory(mountPoint_);
  TryPrivateMounts();
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
    return;
  }
  whyNot_ = std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno) +
            "); running a disk full needs root";
}

SmallDisk::~SmallDisk() {
  if (mounted_)
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

size_t SmallDisk::FreeBytes() const {
  struct statvfs info {};
  if (::statvfs(mountPoint_.c_str(), &info) != 0)
    return 0;
  return static_cast<size_t>(info.f_bavail) * info.f_frsize;
}

bool SmallDisk::MakeReadOnly() {
  return mounted_ && ::mount(nullptr, mountPoint_.c_str(), nullptr,
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace kestrova::testing
