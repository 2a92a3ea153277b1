#include <windows.h>

#include <sstream>
#include <string>
#include <system_error>

#include "find_on_path.h"
#include "text.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

std::optional<fs::path> FindOnPath(std::string_view name) {
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(size > 0 ? ::GetEnvironmentVariableW(L"PATH", path.data(), size) : 0);
  std::wstringstream folders(path);
  const fs::path program = PathFromUtf8(name);
  for (std::wstring folder; std::getline(folders, folder, L';');) {
    if (folder.empty())
      continue;
    for (const fs::path& candidate :
         {fs::path(folder) / program, fs::path(folder) / (program.native() + L".exe")}) {
      std::error_code error;
      if (fs::is_regular_file(candidate, error))
        return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace kestrova::testing
