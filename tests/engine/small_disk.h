#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace kestrova::testing {

/// A small tmpfs mounted on a fresh folder for the scope of a test, to run a disk full. Mounting
/// needs root; where it cannot be done, mounted() is false and whyNot() says why, for a skip.
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return whyNot_; }
  const std::filesystem::path& path() const { return mountPoint_; }

  /// Bytes that can still be written.
  size_t FreeBytes() const;

  /// Mounts it again read-only; false when that cannot be done.
  bool MakeReadOnly();

 private:
  TempFolder folder_;
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace kestrova::testing
