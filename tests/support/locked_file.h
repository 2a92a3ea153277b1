#pragma once

// A file that nothing can change or replace, for the scope of a test.

#include <filesystem>
#include <string>

namespace kestrova::testing {

enum class FileLock {
  Immutable,      // the immutable attribute (what `chattr +i` sets): a rename over it is refused
  ReadOnlyMount,  // a read-only bind mount of the file on itself, in a mount namespace of the
                  // thread's own: writing it and renaming over it are refused
  HeldOpen,       // Windows: opened and shared with no one, as the running game or a virus
                  // scanner may hold it: replacing it and renaming over it are refused
};

/// The way of this platform to keep a file from being replaced: Immutable on Linux, HeldOpen on
/// Windows.
FileLock RenameRefusingLock();

/// Locks `file` as `how` says until Unlock() or the end of its scope. Immutable and
/// ReadOnlyMount need Linux and root (and a file system that keeps the attribute, or mount
/// namespaces), HeldOpen needs Windows; where the lock cannot be had, locked() is false and
/// whyNot() says why, for a skip.
class LockedFile {
 public:
  LockedFile(const std::filesystem::path& file, FileLock how);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  bool locked() const { return locked_; }
  const std::string& whyNot() const { return whyNot_; }

  /// Lets the file be changed again; fails the test when that cannot be done.
  void Unlock();

 private:
  std::filesystem::path file_;
  FileLock how_;
  void* handle_ = nullptr;  // HeldOpen: the handle that holds the file
  bool locked_ = false;
  std::string whyNot_;
};

}  // namespace kestrova::testing
