#include "small_disk.h"

namespace kestrova::testing {

// Windows has no small file system to mount on the fly; the tests that need one skip.
SmallDisk::SmallDisk(std::uint64_t) : mountPoint_(folder_ / "disk") {
  whyNot_ = "a small file system cannot be mounted on Windows";
}

SmallDisk::~SmallDisk() = default;

std::uint64_t SmallDisk::FreeBytes() const {
  return 0;
}

std::uint64_t SmallDisk::UsedBytes() const {
  return 0;
}

bool SmallDisk::Resize(std::uint64_t) {
  return false;
}

bool SmallDisk::MakeReadOnly() {
  return false;
}

}  // namespace kestrova::testing
