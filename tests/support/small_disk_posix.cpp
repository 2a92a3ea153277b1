#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "mount_namespace.h"
#include "small_disk.h"

namespace kestrova::testing {

namespace {

std::string SizeOption(std::uint64_t bytes) {
  return "size=" + std::to_string(bytes);
}

}  // namespace

SmallDisk::SmallDisk(std::uint64_t bytes) : mountPoint_(folder_ / "disk") {
  std::filesystem::create_directory(mountPoint_);
  if (!EnterPrivateMountNamespace(&whyNot_)) {
    whyNot_ = "a small tmpfs cannot be mounted here: " + whyNot_;
    return;
  }
  if (::mount("kestrova-test", mountPoint_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              (SizeOption(bytes) + ",mode=0755").c_str()) != 0) {
    whyNot_ = std::string("a small tmpfs cannot be mounted here: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  if (mounted_)
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

std::uint64_t SmallDisk::FreeBytes() const {
  struct statvfs info {};
  if (!mounted_ || ::statvfs(mountPoint_.c_str(), &info) != 0)
    return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::uint64_t SmallDisk::UsedBytes() const {
  struct statvfs info {};
  if (!mounted_ || ::statvfs(mountPoint_.c_str(), &info) != 0)
    return 0;
  return static_cast<std::uint64_t>(info.f_blocks - info.f_bfree) * info.f_frsize;
}

bool SmallDisk::Resize(std::uint64_t bytes) {
  return mounted_ && ::mount(nullptr, mountPoint_.c_str(), nullptr,
                             MS_REMOUNT | MS_NOSUID | MS_NODEV, SizeOption(bytes).c_str()) == 0;
}

bool SmallDisk::MakeReadOnly() {
  return mounted_ && ::mount(nullptr, mountPoint_.c_str(), nullptr,
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace kestrova::testing
