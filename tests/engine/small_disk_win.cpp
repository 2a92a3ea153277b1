#include "small_disk.h"

namespace kestrova::testing {

// Windows has no small file system to mount on the fly; the tests that need one skip.
SmallDisk::SmallDisk(size_t) : mountPoint_(folder_ / "disk") {
  whyNot_ = "a small file system cannot be mounted on Windows";
}

SmallDisk::~SmallDisk() = default;

size_t SmallDisk::FreeBytes() const {
  return 0;
}

bool SmallDisk::MakeReadOnly() {
  return false;
}

}  // namespace kestrova::testing
