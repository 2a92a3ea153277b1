#include "locked_file.h"

namespace kestrova::testing {

// Windows has neither the immutable attribute nor bind mounts; the tests that need them skip.
LockedFile::LockedFile(const std::filesystem::path& file, FileLock how) : file_(file), how_(how) {
  whyNot_ = "a file cannot be locked against every writer on Windows";
}

LockedFile::~LockedFile() = default;

void LockedFile::Unlock() {}

}  // namespace kestrova::testing
