#include <string>

#include "protected_folder.h"
#include "win32.h"

namespace kestrova {

bool IsProtectedFolder(const std::filesystem::path& folder) {
  // Windows has no access() for a folder's rights: a file of its own is made, and goes when it
  // is closed. The program's manifest asks for no virtualisation, so a refusal is not turned
  // into a write to the VirtualStore.
  const std::wstring probe =
      (folder / (L".kestrova-probe-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(::GetCurrentThreadId())))
          .wstring();
  const HANDLE file = ::CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return ::GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace kestrova
