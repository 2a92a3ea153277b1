#include "locked_file.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace kestrova::testing {

FileLock RenameRefusingLock() {
  return FileLock::HeldOpen;
}

// Windows has neither the immutable attribute nor bind mounts; a file is held by opening it
// without sharing it.
LockedFile::LockedFile(const std::filesystem::path& file, FileLock how) : file_(file), how_(how) {
  if (how != FileLock::HeldOpen) {
    whyNot_ = "a file cannot be locked against every writer on Windows";
    return;
  }
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    whyNot_ = "cannot open " + file.string() + " without sharing it: error " +
              std::to_string(::GetLastError());
    return;
  }
  handle_ = handle;
  locked_ = true;
}

LockedFile::~LockedFile() {
  Unlock();
}

void LockedFile::Unlock() {
  if (!locked_)
    return;
  locked_ = false;
  EXPECT_TRUE(::CloseHandle(handle_)) << "cannot close " << file_.string();
  handle_ = nullptr;
}

}  // namespace kestrova::testing
