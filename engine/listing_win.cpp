#include "win32.h"

#include "files.h"
#include "text.h"

namespace kestrova {

std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& folder) {
  const std::wstring pattern = (folder / L"*").wstring();
  WIN32_FIND_DATAW entry{};
  // FindExInfoBasic skips the short 8.3 names, which are never used here.
  HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    // Only a drive's root has no "." entry: there, no match means an empty folder.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND && FolderExists(folder))
      return std::vector<std::string>{};
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..")
      continue;
    names.push_back(Utf8FromPath(std::filesystem::path(name)));
  } while (::FindNextFileW(find, &entry));
  const bool failed = ::GetLastError() != ERROR_NO_MORE_FILES;
  ::FindClose(find);
  if (failed)
    return std::nullopt;
  return names;
}

}  // namespace kestrova
