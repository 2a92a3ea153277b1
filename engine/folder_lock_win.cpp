#include "win32.h"

#include "folder_lock.h"
#include "layout.h"
#include "regular_file.h"
#include "sentences.h"
#include "win_error.h"

namespace kestrova {

namespace {

// The file's identity: its volume and its index on that volume.
struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(HANDLE file, FileIdentity* identity, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info))
    return false;
  *identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  *attributes = info.dwFileAttributes;
  return true;
}

}  // namespace

// LockFileEx on a handle that is never inherited: a lock belongs to its handle, so a second
// handle in the same process is refused too, and the system drops the lock when the process ends.
// The handle does not share deletion, so the lock file cannot be deleted or renamed while a run
// holds it. The path is opened as it is (FILE_FLAG_OPEN_REPARSE_POINT): a symbolic link or
// junction there is refused, never followed to create a file elsewhere. Once locked, the file at
// the path must still be the one locked, or it is taken again.
FolderLock::FolderLock(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / LockFile();
  file_ = file;
  bool nothingToOpenNorCreate = false;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    SECURITY_ATTRIBUTES notInherited{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    const auto open = [&](DWORD disposition) {
      return win::FromCreateFile(
          ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &notInherited, disposition,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    // Opened if it exists, else made anew, never both at once (OPEN_ALWAYS): Wine follows a
    // symbolic link of the file system it runs on and sees no reparse point, so OPEN_ALWAYS
    // would create the file that a link leading nowhere names, outside the folder. CREATE_NEW
    // fails on any name that is there, a link too.
    win::UniqueHandle handle = open(OPEN_EXISTING);
    if (!handle && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
      handle = open(CREATE_NEW);
      if (!handle &&
          (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)) {
        // Another run made it in between, or it is a link that leads nowhere: looked at again.
        nothingToOpenNorCreate = true;
        continue;
      }
    }
    nothingToOpenNorCreate = false;
    if (!handle) {
      const DWORD error = ::GetLastError();
      const std::optional<NotAFile> what = WhatIsAt(file, /*followLinks=*/false);
      if (what && what != NotAFile::Nothing)
        Fail(FileOperation::Open, *what);
      else
        Fail(FileOperation::Open, win::ErrorCode(error));
      return;
    }
    FileIdentity locked;
    DWORD attributes = 0;
    if (!IdentityOf(handle.get(), &locked, &attributes) ||
        (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        ::GetFileType(handle.get()) != FILE_TYPE_DISK) {
      Fail(FileOperation::Open, WhatIsAt(file, /*followLinks=*/false).value_or(NotAFile::Other));
      return;
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      MAXDWORD, MAXDWORD, &whole)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        state_ = State::Busy;
        return;
      }
      Fail(FileOperation::Lock, win::ErrorCode(error));
      return;
    }
    const win::UniqueHandle atPath = win::FromCreateFile(::CreateFileW(
        file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
        nullptr));
    FileIdentity current;
    DWORD currentAttributes = 0;
    if (atPath && IdentityOf(atPath.get(), &current, &currentAttributes) && current == locked) {
      state_ = State::Held;
      handle_ = reinterpret_cast<std::intptr_t>(handle.release());
      return;
    }
    // Removed or replaced since the open: the file locked is no longer the folder's lock.
  }
  if (nothingToOpenNorCreate) {
    Fail(FileOperation::Open, NotAFile::LinkToNothing);
    return;
  }
  Fail(FileOperation::Lock, {});
}

FolderLock::~FolderLock() {
  if (state_ == State::Held)
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing the handle releases the lock
}

}  // namespace kestrova
