/*
 * Lists a folder's entry names through the Windows find calls, as UTF-8 and without "." and "..".
 * A failure part of the way gives no list, not a partial one.
 */
#include "win32.h"

#include "files.h"
#include "text.h"
#include "win_error.h"

namespace kestrova {

std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& folder,
                                                   FileError* error) {
  const auto failed = [&](DWORD code) -> std::optional<std::vector<std::string>> {
    if (error != nullptr)
      *error = {FileOperation::List, folder, {}, win::ErrorCode(code)};
    return std::nullopt;
  };
  const std::wstring pattern = (folder / L"*").wstring();
  WIN32_FIND_DATAW entry{};
  // FindExInfoBasic skips the short 8.3 names, which are never used here.
  HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    // FolderExists may change the last error, so the code is taken first.
    const DWORD code = ::GetLastError();
    // Only a drive's root has no "." entry: there, no match means an empty folder.
    if (code == ERROR_FILE_NOT_FOUND && FolderExists(folder))
      return std::vector<std::string>{};
    return failed(code);
  }
  std::vector<std::string> names;
  // FindFirstFileExW has already filled in the first entry, so the body runs before the first
  // FindNextFileW.
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..")
      continue;
    names.push_back(Utf8FromPath(std::filesystem::path(name)));
  } while (::FindNextFileW(find, &entry));
  // The loop ends on an error as well as after the last entry; the code, read before FindClose can
  // change it, tells which.
  const DWORD code = ::GetLastError();
  ::FindClose(find);
  if (code != ERROR_NO_MORE_FILES)
    return failed(code);
  return names;
}

}  // namespace kestrova
