#include "win32.h"

#include "folder_lock.h"
#include "layout.h"
#include "text.h"
#include "win_error.h"

namespace kestrova {

// LockFileEx on a handle that is never inherited: a lock belongs to its handle, so a second
// handle in the same process is refused too, and the system drops the lock when the process ends.
FolderLock::FolderLock(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / LockFile();
  SECURITY_ATTRIBUTES notInherited{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &notInherited, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    problem_ = "the lock file " + Quoted(file) +
               " could not be opened: " + win::ErrorText(::GetLastError());
    return;
  }
  OVERLAPPED whole{};
  if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole)) {
    state_ = State::Held;
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return;
  }
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    state_ = State::Busy;
    return;
  }
  problem_ = "the lock file " + Quoted(file) + " could not be locked: " + win::ErrorText(error);
}

FolderLock::~FolderLock() {
  if (state_ == State::Held)
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing the handle releases the lock
}

}  // namespace kestrova
