#include <windows.h>

#include <cerrno>

#include "folder_entry.h"

namespace kestrova::window {

std::error_code EnterError(const std::filesystem::path& folder) {
  // SetCurrentDirectory opens the folder for traversal, as this does.
  const HANDLE opened = CreateFileW(folder.c_str(), FILE_TRAVERSE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // The C runtime's chdir says EACCES for a refusal, and its reason is the one to give.
    if (error == ERROR_ACCESS_DENIED)
      return std::error_code(EACCES, std::generic_category());
    return std::error_code(static_cast<int>(error), std::system_category());
  }
  CloseHandle(opened);
  return {};
}

}  // namespace kestrova::window
