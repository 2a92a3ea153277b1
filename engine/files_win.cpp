// The Windows file layer: whole-file copies into a flushed temporary file, renamed over the
// target with MoveFileExW. A virus scanner, an indexer or the game itself may hold a file for a
// moment, so a sharing failure is tried again for about a second before it is reported. A
// temporary that is read-only (a hard link kept aside from a read-only game file) is made writable
// for its deletion, so that none is left behind.

#include "win32.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "files.h"
#include "files_platform.h"
#include "regular_file.h"
#include "win_error.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

using files_detail::ReadFailure;
using files_detail::WriteFailure;

using win::FromCreateFile;
using win::UniqueHandle;

// True for the failures that end once another program lets go of the file. Access is also
// denied for good, to a folder or a read-only file: those are not waited for.
bool MayPass(DWORD error, const fs::path& path) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
    return true;
  if (error != ERROR_ACCESS_DENIED)
    return false;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

thread_local unsigned long waitsForHolders = 0;

// Runs `attempt` (which returns 0 or a Win32 error) until it succeeds, fails for good, or about
// a second has passed; returns its last result.
template <typename Attempt>
DWORD WithRetry(const fs::path& path, Attempt attempt) {
  using namespace std::chrono_literals;
  static constexpr std::chrono::milliseconds kPauses[] = {20ms,  50ms,  80ms,  100ms,
                                                          150ms, 200ms, 200ms, 200ms};
  DWORD error = attempt();
  for (const auto pause : kPauses) {
    if (error == ERROR_SUCCESS || !MayPass(error, path))
      break;
    ++waitsForHolders;
    std::this_thread::sleep_for(pause);
    error = attempt();
  }
  return error;
}

DWORD LastErrorUnless(BOOL succeeded) {
  return succeeded ? ERROR_SUCCESS : ::GetLastError();
}

constexpr DWORD kBufferSize = 256 * 1024;

// 0, or the error of the first write that failed.
DWORD WriteAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, kBufferSize));
    DWORD written = 0;
    if (!::WriteFile(file, data, chunk, &written, nullptr))
      return ::GetLastError();
    data += written;
    size -= written;
  }
  return ERROR_SUCCESS;
}

// True when the last component of `path` is a name that StageCopy or KeepAside gives.
bool IsTemporary(const fs::path& path) {
  const fs::path name = path.filename();
  std::string ascii;
  for (const wchar_t c : name.native()) {
    if (c >= 0x80)
      return false;
    ascii += static_cast<char>(c);
  }
  return IsTemporaryName(ascii);
}

// Deletes a read-only temporary, which DeleteFileW refuses. KeepAside's hard link to a read-only
// game file is one: the attribute belongs to the file, not to the name. It is cleared for the
// deletion and set again when the file keeps another name, so the game's file stays read-only.
// Returns 0 or a Win32 error; ERROR_ACCESS_DENIED when the file is not read-only after all.
DWORD DeleteReadOnlyTemporary(const fs::path& path) {
  const UniqueHandle file =
      FromCreateFile(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file)
    return ::GetLastError();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info))
    return ::GetLastError();
  const DWORD attributes = info.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return ERROR_ACCESS_DENIED;
  // Zero would leave the attributes as they are: a file with no other attribute is NORMAL.
  const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
  FILE_BASIC_INFO basic{};  // zero times: left as they are
  basic.FileAttributes = writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL;
  if (!::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic))
    return ::GetLastError();
  const DWORD error = LastErrorUnless(::DeleteFileW(path.c_str()));
  if (error != ERROR_SUCCESS || info.nNumberOfLinks > 1) {
    basic.FileAttributes = attributes;
    ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
  }
  return error;
}

}  // namespace

FileResult RemoveFile(const fs::path& path) {
  DWORD error = WithRetry(path, [&] { return LastErrorUnless(::DeleteFileW(path.c_str())); });
  if (error == ERROR_ACCESS_DENIED && IsTemporary(path))
    error = DeleteReadOnlyTemporary(path);
  if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    return FileResult{};
  return files_detail::DeleteFailure(path, win::ErrorCode(error));
}

namespace {

// A new temporary file beside `target`, open for writing; with `*error` set when it cannot be
// made.
UniqueHandle CreateTemporaryBeside(const fs::path& target, fs::path* temporary, DWORD* error) {
  const fs::path folder = target.parent_path();
  UniqueHandle out;
  *error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 100 && !out; ++attempt) {
    *temporary = folder / files_detail::NewTemporaryName();
    out = FromCreateFile(::CreateFileW(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    *error = out ? ERROR_SUCCESS : ::GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
      break;
  }
  return out;
}

// Flushes and closes the temporary file `out`: ERROR_SUCCESS, or the error, and then the file is
// gone.
DWORD FinishTemporary(UniqueHandle& out, const fs::path& temporary, Flush flush = Flush::Now) {
  DWORD error =
      flush == Flush::Later || ::FlushFileBuffers(out.get()) ? ERROR_SUCCESS : ::GetLastError();
  if (!::CloseHandle(out.release()) && error == ERROR_SUCCESS)
    error = ::GetLastError();
  if (error != ERROR_SUCCESS)
    ::DeleteFileW(temporary.c_str());
  return error;
}

}  // namespace

FileResult StageCopy(const fs::path& source, const fs::path& target, fs::path* staged,
                     Flush flush) {
  UniqueHandle in;
  const DWORD opened = WithRetry(source, [&] {
    in = FromCreateFile(::CreateFileW(source.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return in ? ERROR_SUCCESS : ::GetLastError();
  });
  if (!in)
    return ReadFailure(source, win::ErrorCode(opened));
  // A named pipe or a device would block or never end: only a plain file is copied.
  if (::GetFileType(in.get()) != FILE_TYPE_DISK)
    return ReadFailure(source, WhatIsAt(source).value_or(NotAFile::Other));

  fs::path temporary;
  DWORD error = ERROR_SUCCESS;
  UniqueHandle out = CreateTemporaryBeside(target, &temporary, &error);
  if (!out)
    return WriteFailure(source, target, win::ErrorCode(error));

  const auto fail = [&](FileResult failed) {
    out.reset();
    ::DeleteFileW(temporary.c_str());
    return failed;
  };
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(in.get(), buffer.get(), kBufferSize, &got, nullptr))
      return fail(ReadFailure(source, win::ErrorCode(::GetLastError())));
    if (got == 0)
      break;
    if (const DWORD failed = WriteAll(out.get(), buffer.get(), got); failed != ERROR_SUCCESS)
      return fail(WriteFailure(source, target, win::ErrorCode(failed)));
  }
  if (const DWORD failed = FinishTemporary(out, temporary, flush); failed != ERROR_SUCCESS)
    return WriteFailure(source, target, win::ErrorCode(failed));
  *staged = std::move(temporary);
  return FileResult{};
}

FileResult StageContent(std::string_view content, const fs::path& target, fs::path* staged,
                        Flush flush) {
  fs::path temporary;
  DWORD error = ERROR_SUCCESS;
  UniqueHandle out = CreateTemporaryBeside(target, &temporary, &error);
  if (!out)
    return files_detail::ContentFailure(target, win::ErrorCode(error));
  if (const DWORD failed = WriteAll(out.get(), content.data(), content.size());
      failed != ERROR_SUCCESS) {
    out.reset();
    ::DeleteFileW(temporary.c_str());
    return files_detail::ContentFailure(target, win::ErrorCode(failed));
  }
  if (const DWORD failed = FinishTemporary(out, temporary, flush); failed != ERROR_SUCCESS)
    return files_detail::ContentFailure(target, win::ErrorCode(failed));
  *staged = std::move(temporary);
  return FileResult{};
}

FileResult CommitStaged(const fs::path& staged, const fs::path& target, Flush) {
  // Always written through: FlushFolder has no folder to flush here.
  const DWORD error = WithRetry(target, [&] {
    return LastErrorUnless(::MoveFileExW(staged.c_str(), target.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  });
  if (error != ERROR_SUCCESS)
    return files_detail::RenameFailure(target, win::ErrorCode(error));
  return FileResult{};
}

void FlushFolder(const fs::path&) {
  // MoveFileExW with MOVEFILE_WRITE_THROUGH returns once the rename is on disk.
}

FileResult FlushFile(const fs::path& path, const fs::path& shown) {
  const UniqueHandle file = FromCreateFile(::CreateFileW(
      path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file || !::FlushFileBuffers(file.get()))
    return files_detail::ContentFailure(shown.empty() ? path : shown,
                                        win::ErrorCode(::GetLastError()));
  return FileResult{};
}

FileResult FlushStaged(const fs::path& staged, const fs::path& source, const fs::path& target) {
  const UniqueHandle file = FromCreateFile(::CreateFileW(
      staged.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file || !::FlushFileBuffers(file.get()))
    return WriteFailure(source, target, win::ErrorCode(::GetLastError()));
  return FileResult{};
}

FileResult MakeFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error))
    return FileResult{};
  fs::create_directories(folder, error);
  if (error)
    return FileResult::Failed(FileOperation::MakeFolder, folder, error);
  return FileResult{};
}

namespace files_detail {

unsigned long WaitsForHolders() {
  return waitsForHolders;
}

}  // namespace files_detail

}  // namespace kestrova
