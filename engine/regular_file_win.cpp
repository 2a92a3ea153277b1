/*
 * Opens the path and checks the type on the open handle, which is stored only for a plain file on
 * a disk, so Read needs ok() to hold. When the open fails, WhatIsAt looks at the path again to
 * name what lies there, and the saved error code tells whether it is nothing. WhatIsAt goes by the
 * attributes first and opens the path only to learn more, ending in the same KindOf as the
 * constructor.
 */
#include "win32.h"

#include "regular_file.h"
#include "win_error.h"

namespace kestrova {

namespace {

// An invalid name counts as missing too, since no file can lie under it.
bool Missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME;
}

// What the open `file` is when it is not a plain file on a disk.
std::optional<NotAFile> KindOf(HANDLE file) {
  switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return NotAFile::NamedPipe;
    case FILE_TYPE_CHAR:
      return NotAFile::Device;
    default:
      return NotAFile::Other;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return NotAFile::Folder;
  return std::nullopt;
}

}  // namespace

std::optional<NotAFile> WhatIsAt(const std::filesystem::path& path, bool followLinks) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // Wine answers ERROR_INVALID_PARAMETER for a named pipe or a device of the file system it
    // runs on: that is something there, not nothing.
    if (error == ERROR_INVALID_PARAMETER)
      return NotAFile::PipeOrDevice;
    return NotAFile::Nothing;
  }
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (link && !followLinks)
    return NotAFile::SymbolicLink;
  // Backup semantics let CreateFileW open a folder, and without FILE_FLAG_OPEN_REPARSE_POINT it
  // follows a link, so KindOf sees the target.
  const win::UniqueHandle file = win::FromCreateFile(::CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) {
    if (link && Missing(::GetLastError()))
      return NotAFile::LinkToNothing;
    // Something is there but cannot be opened, so the attributes read above decide alone.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::optional(NotAFile::Folder)
                                                        : std::nullopt;
  }
  return KindOf(file.get());
}

InputFile::InputFile(const std::filesystem::path& path) {
  // Without backup semantics a folder fails to open here, and WhatIsAt below then names it.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    reason_.system = win::ErrorCode(error);
    if (const std::optional<NotAFile> what = WhatIsAt(path); what && what != NotAFile::Nothing)
      reason_.notAFile = what;
    else if (Missing(error))
      reason_.notAFile = NotAFile::Nothing;
    return;
  }
  win::UniqueHandle owned(file);
  if (const std::optional<NotAFile> what = KindOf(file)) {
    reason_.notAFile = what;
    return;
  }
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file, &size))
    size_ = static_cast<std::uint64_t>(size.QuadPart);
  handle_ = reinterpret_cast<std::intptr_t>(owned.release());
}

InputFile::~InputFile() {
  if (handle_ != kNoHandle)
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t count, std::error_code* error) {
  // ReadFile takes a 32-bit count, so one call asks for at most 0x40000000 bytes: for 0x60000000,
  // ReadFull's loop comes back for the other 0x20000000.
  const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, chunk, &got, nullptr)) {
    *error = win::ErrorCode(::GetLastError());
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace kestrova
