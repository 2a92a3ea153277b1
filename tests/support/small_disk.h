#pragma once

// A really full disk: a small tmpfs mounted for the scope of a test.

#include <cstdint>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace kestrova::testing {

/// A tmpfs of `bytes` bytes mounted on a fresh folder for its scope, in a mount namespace of the
/// calling thread's own (so that nothing shows outside the test, and the mount goes with the
/// test process). Mounting needs root; where it cannot be done, mounted() is false and whyNot()
/// says why, for a skip. Linux only: elsewhere it is never mounted.
class SmallDisk {
 public:
  explicit SmallDisk(std::uint64_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return whyNot_; }
  const std::filesystem::path& path() const { return mountPoint_; }

  /// Bytes that can still be written.
  std::uint64_t FreeBytes() const;
  /// Bytes that its files take, in whole pages.
  std::uint64_t UsedBytes() const;

  /// Gives it `bytes` bytes in all; false when the kernel refuses (below what it holds, say).
  bool Resize(std::uint64_t bytes);
  /// Mounts it again read-only; false when that cannot be done.
  bool MakeReadOnly();

 private:
  TempFolder folder_;
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace kestrova::testing
