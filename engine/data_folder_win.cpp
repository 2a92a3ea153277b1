// The look on Windows: the game's registry key, the default install folders with their
// per-user VirtualStore copies, and the folder the program itself lies in.

#include <algorithm>
#include <cwctype>
#include <string_view>
#include <vector>

#include "data_folder_look.h"
#include "text.h"
#include "win32.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kKey[] = L"SOFTWARE\\Electronic Arts\\EA Sports\\FIFA 2005";
// Windows redirects a 32-bit program's failed writes to HKLM into this per-user branch, so an
// install folder may be recorded here alone.
constexpr wchar_t kVirtualStoreKey[] =
    L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\Wow6432Node\\Electronic Arts\\EA "
    L"Sports\\FIFA 2005";
constexpr wchar_t kVirtualStoreKey64[] =
    L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\Electronic Arts\\EA Sports\\FIFA 2005";
// The only values of the key that are read: the same key holds the game's CD key.
constexpr const wchar_t* kValueNames[] = {L"Install Dir", L"InstallDir"};

// Lets unique_ptr close a registry key when it goes out of scope, also on an early `continue`.
struct KeyCloser {
  void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// `view` is added to the access rights on opening and picks the 32-bit or the 64-bit half of the
// registry; 0 leaves the choice to Windows.
struct RegistryPlace {
  HKEY root;
  const wchar_t* key;
  REGSAM view;
  const char* name;  // for --verbose
};

// Names are compared without regard to case, as Windows itself does, so a plain map lookup would
// not do. An empty value counts as unset.
std::optional<std::string> Variable(const LookInputs& inputs, const std::string& name) {
  for (const auto& [key, value] : inputs.environment) {
    if (EqualsIgnoringAsciiCase(key, name) && !value.empty())
      return value;
  }
  return std::nullopt;
}

// The string value `name` of `key`, or nothing when it is missing or no string. RRF_RT_REG_SZ
// takes a REG_EXPAND_SZ too, its variables expanded.
std::optional<std::wstring> StringValue(HKEY key, const wchar_t* name) {
  // The first try has room for MAX_PATH characters. The size can change between two calls, so a
  // value that is too long is retried, with an end to the tries.
  std::wstring data(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LSTATUS status =
        ::RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, data.data(), &bytes);
    if (status == ERROR_MORE_DATA) {
      // `bytes` now holds the size needed: 600 bytes give 301 characters, the extra one covering
      // an odd byte count.
      data.resize(bytes / sizeof(wchar_t) + 1);
      continue;
    }
    if (status != ERROR_SUCCESS)
      return std::nullopt;
    // The size includes the terminator: "C:\FIFA" comes back as 16 bytes, so 8 characters, and the
    // loop below trims it to 7.
    data.resize(bytes / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0')
      data.pop_back();
    return data;
  }
  return std::nullopt;
}

// `folder`'s copy in the per-user VirtualStore: %LOCALAPPDATA%\VirtualStore and the folder's
// path without its drive.
std::optional<fs::path> VirtualStoreCopy(const LookInputs& inputs, const fs::path& folder) {
  const std::optional<std::string> local = Variable(inputs, "LOCALAPPDATA");
  if (!local || !folder.has_root_name())
    return std::nullopt;
  // relative_path drops the drive and the root separator; with them, joining would replace the
  // left side. C:\Program Files\X becomes VirtualStore\Program Files\X.
  return PathFromUtf8(*local) / "VirtualStore" / folder.relative_path();
}

// The copy is tried even when the install itself is missing or was looked at before. No boundary
// is passed, so links may lead anywhere.
void LookAtInstallAndCopy(const LookInputs& inputs, Look& look, const fs::path& folder,
                          const std::string& how) {
  look.LookAtInstall(folder, how);
  if (const std::optional<fs::path> copy = VirtualStoreCopy(inputs, folder))
    look.LookAtInstall(*copy, "virtual store");
}

}  // namespace

std::optional<fs::path> RealFolder(const fs::path& path, std::error_code* error) {
  fs::path real = fs::absolute(path, *error).lexically_normal();
  if (*error)
    return std::nullopt;
  // exists does not treat a missing path as an error, so one is set here; callers compare against
  // it to tell "no such folder" from "cannot be reached".
  if (!fs::exists(real, *error)) {
    if (!*error)
      *error = std::make_error_code(std::errc::no_such_file_or_directory);
    return std::nullopt;
  }
  // No trailing separator, so that a folder found twice has one key.
  if (real.has_relative_path() && real.filename().empty())
    real = real.parent_path();
  return real;
}

// For comparison only, not for opening or showing: "C:/Games/X" and "c:\games\x" give the same
// key.
std::string FolderKey(const fs::path& real) {
  std::wstring key = real.native();
  std::replace(key.begin(), key.end(), L'/', L'\\');
  for (wchar_t& c : key)
    c = static_cast<wchar_t>(std::towlower(c));
  return Utf8FromPath(fs::path(key));
}

std::string PlacesLookedIn() {
  return "the game's registry key, the Program Files folders and the program's own folder";
}

LookInputs LookInputsOfThisProcess() {
  LookInputs inputs;
  if (const wchar_t* home = ::_wgetenv(L"USERPROFILE"))
    inputs.home = home;
  for (const wchar_t* name :
       {L"ProgramFiles(x86)", L"ProgramFiles", L"ProgramW6432", L"LOCALAPPDATA"}) {
    if (const wchar_t* value = ::_wgetenv(name); value != nullptr && *value != L'\0')
      inputs.environment[Utf8FromPath(fs::path(name))] = Utf8FromPath(fs::path(value));
  }
  std::wstring module(MAX_PATH, L'\0');
  // The call cuts the path to fit and then returns the full buffer size, so only a smaller length
  // means a whole path. The buffer doubles from MAX_PATH until it fits.
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    // On failure programFolder stays empty, and LookEverywhere then leaves that place out.
    if (length == 0)
      break;
    if (length < module.size()) {
      module.resize(length);
      inputs.programFolder = fs::path(module).parent_path();
      break;
    }
    module.resize(module.size() * 2);
  }
  return inputs;
}

// The registry goes first, then the default folders, then the program's folder. A data folder
// reached in more than one way keeps its first description, so the registry's word comes before a
// guess.
void LookEverywhere(const LookInputs& inputs, Look& look) {
  const RegistryPlace places[] = {
      {HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_32KEY, "HKLM (32-bit view)"},
      {HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY, "HKLM (64-bit view)"},
      {HKEY_CURRENT_USER, kKey, 0, "HKCU"},
      {HKEY_CURRENT_USER, kVirtualStoreKey, 0, "HKCU"},
      {HKEY_CURRENT_USER, kVirtualStoreKey64, 0, "HKCU"},
  };
  for (const RegistryPlace& place : places) {
    const std::string where =
        std::string("the registry key ") + place.name + "\\" + Utf8FromPath(fs::path(place.key));
    HKEY opened = nullptr;
    // KEY_QUERY_VALUE alone: the key's values are never listed, only the two below asked for.
    const LSTATUS status =
        ::RegOpenKeyExW(place.root, place.key, 0, KEY_QUERY_VALUE | place.view, &opened);
    if (status != ERROR_SUCCESS) {
      look.Note(where, status == ERROR_FILE_NOT_FOUND ? "skipped: there is no such key"
                                                      : "skipped: it cannot be opened");
      continue;
    }
    // Owned only after the open succeeded, and closed at the end of each round.
    const UniqueKey key(opened);
    // Both names are tried even if the first gives a folder; a second mention of the same install
    // is noted as looked at already.
    for (const wchar_t* name : kValueNames) {
      const std::string valueName = Utf8FromPath(fs::path(name));
      const std::optional<std::wstring> value = StringValue(key.get(), name);
      if (!value || value->empty()) {
        look.Note(where, "no value '" + valueName + "' in it");
        continue;
      }
      const fs::path folder(*value);
      look.Note(where, "the value '" + valueName + "' is " + Quoted(folder));
      LookAtInstallAndCopy(inputs, look, folder, "registry");
    }
  }

  // The values used so far, so that two variables with the same text do not fill the notes with
  // repeats.
  std::vector<std::string> programFolders;
  for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles", "ProgramW6432"}) {
    const std::optional<std::string> programFiles = Variable(inputs, variable);
    if (!programFiles) {
      look.Note(std::string("%") + variable + "%", "skipped: it is not set");
      continue;
    }
    // A 64-bit program's ProgramFiles is its ProgramW6432.
    if (std::find(programFolders.begin(), programFolders.end(), *programFiles) !=
        programFolders.end())
      continue;
    programFolders.push_back(*programFiles);
    LookAtInstallAndCopy(inputs, look, PathFromUtf8(*programFiles) / "EA SPORTS" / "FIFA 2005",
                         "default folder");
  }

  // Looked at alone, without subfolders, since the program may lie in any folder, even one with a
  // great many others below it.
  if (!inputs.programFolder.empty())
    look.LookAtFolder(inputs.programFolder, "program folder");
}

}  // namespace kestrova
