#pragma once

// One import or restore at a time in a data folder: an operating-system lock on a file in the
// folder, held for the whole run, tool runs included. The lock is never inherited by the tools
// and goes away with the process, however it ends. The lock file itself stays in the folder.
// The lock is the file at the path: one that is removed or replaced while it is being taken is
// taken again, one that is removed during a run lets no second run in (on Windows it cannot be
// removed while held; elsewhere the folder itself is locked too), and a symbolic link, a folder
// or anything else but a plain file in its place is refused, never followed.

#include <cstdint>
#include <filesystem>
#include <string>

#include "files.h"

namespace kestrova {

/// How many times the lock file is taken again when it is removed or replaced while it is being
/// locked, before the lock fails.
inline constexpr int kLockAttempts = 10;

class FolderLock {
 public:
  enum class State {
    Held,    // this object holds the folder's lock until it is destroyed
    Busy,    // another run (in this process or another) holds it
    Failed,  // the lock file could not be opened or locked; error() says why
  };

  /// Tries once to take the lock of `dataFolder`, without waiting.
  explicit FolderLock(const std::filesystem::path& dataFolder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  /// The lock file, in the data folder.
  const std::filesystem::path& file() const { return file_; }
  /// For State::Failed: what failed, an Open or a Lock of file().
  const FileError& error() const { return error_; }
  /// For State::Failed: error() as the clause that follows the lock file's name (LockFileClause
  /// in sentences.h: "could not be locked: " and the system's reason).
  std::string problem() const;

 private:
  void Fail(FileOperation operation, FileReason reason);

  State state_ = State::Failed;
  std::filesystem::path file_;
  FileError error_;
  std::intptr_t handle_ = -1;        // a file descriptor, or a HANDLE on Windows
  std::intptr_t folderHandle_ = -1;  // the data folder's, where it is locked too (POSIX)
};

}  // namespace kestrova
