#include "win32.h"

#include "regular_file.h"
#include "win_error.h"

namespace kestrova {

namespace {

bool Missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME;
}

// What the open `file` is when it is not a plain file on a disk, or an empty text.
std::string KindOf(HANDLE file) {
  switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return "is a named pipe, not a file";
    case FILE_TYPE_CHAR:
      return "is a device, not a file";
    default:
      return "is not a plain file";
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return "is a folder, not a file";
  return {};
}

}  // namespace

std::string NotAFileProblem(const std::filesystem::path& path, bool followLinks) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Wine answers ERROR_INVALID_PARAMETER for a named pipe or a device of the file system it
    // runs on: that is something there, not nothing.
    if (error == ERROR_INVALID_PARAMETER)
      return "is not a plain file (a named pipe or a device)";
    return std::string(kDoesNotExist);
  }
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (link && !followLinks)
    return "is a symbolic link, not a file";
  const win::UniqueHandle file = win::FromCreateFile(::CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) {
    if (link && Missing(::GetLastError()))
      return "is a symbolic link that leads nowhere";
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "is a folder, not a file" : std::string();
  }
  return KindOf(file.get());
}

InputFile::InputFile(const std::filesystem::path& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const std::string what = NotAFileProblem(path);
    if (Missing(error) || (!what.empty() && what != kDoesNotExist)) {
      problem_ = what.empty() ? std::string(kDoesNotExist) : what;
      reason_ = problem_ == kDoesNotExist ? win::ErrorText(error) : "it " + problem_;
    } else {
      reason_ = win::ErrorText(error);
      problem_ = "could not be read: " + reason_;
    }
    return;
  }
  win::UniqueHandle owned(file);
  if (std::string what = KindOf(file); !what.empty()) {
    problem_ = std::move(what);
    reason_ = "it " + problem_;
    return;
  }
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file, &size))
    size_ = static_cast<std::uint64_t>(size.QuadPart);
  handle_ = reinterpret_cast<std::intptr_t>(owned.release());
}

InputFile::~InputFile() {
  if (handle_ != -1)
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t count, std::string* error) {
  const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, chunk, &got, nullptr)) {
    *error = win::ErrorText(::GetLastError());
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace kestrova
