#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include "files.h"
#include "files_platform.h"
#include "posix_fd.h"
#include "regular_file.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

using files_detail::ReadFailure;
using files_detail::WriteFailure;

using posix::ErrorCode;
using posix::Fd;

constexpr size_t kBufferSize = 256 * 1024;

// 0, or the error of the first write that failed.
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

// The folder that holds `path`, as a path that can be opened.
fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

FileResult RemoveFile(const fs::path& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR)
    return FileResult{};
  return files_detail::DeleteFailure(path, ErrorCode(errno));
}

namespace {

// A new temporary file beside `target` with the permission bits `mode`, open for writing; with
// `*error` set when it cannot be made.
Fd CreateTemporaryBeside(const fs::path& target, mode_t mode, fs::path* temporary, int* error) {
  const fs::path folder = target.parent_path();
  int created = -1;
  for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
    *temporary = folder / files_detail::NewTemporaryName();
    created = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (created < 0 && errno != EEXIST)
      break;
  }
  *error = created < 0 ? errno : 0;
  return Fd(created);
}

// Flushes (unless `flush` is Later) and closes the temporary file `out`: 0, or the error, and
// then the file is gone.
int FinishTemporary(Fd& out, const fs::path& temporary, Flush flush = Flush::Now) {
  int error = flush == Flush::Later || ::fsync(out.get()) == 0 ? 0 : errno;
  if (const int closed = out.Close(); error == 0)
    error = closed;
  if (error != 0)
    ::unlink(temporary.c_str());
  return error;
}

}  // namespace

FileResult StageCopy(const fs::path& source, const fs::path& target, fs::path* staged,
                     Flush flush) {
  // Opened without blocking and checked to be a plain file: a named pipe would wait for a
  // writer, a device never end.
  InputFile in(source);
  if (!in.ok())
    return ReadFailure(source, in.reason());

  // The copy keeps the permission bits of the file it replaces; a new file gets the usual ones.
  struct stat current {};
  const bool replacing = ::stat(target.c_str(), &current) == 0 && S_ISREG(current.st_mode);
  const mode_t mode = replacing ? (current.st_mode & 07777) : 0644;

  fs::path temporary;
  int error = 0;
  Fd out = CreateTemporaryBeside(target, mode, &temporary, &error);
  if (!out)
    return WriteFailure(source, target, ErrorCode(error));
  if (replacing)
    ::fchmod(out.get(), mode);  // past the umask; a file system without modes may refuse

  const auto fail = [&](FileResult failed) {
    out.Close();
    ::unlink(temporary.c_str());
    return failed;
  };
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (;;) {
    std::error_code error;
    const ssize_t got = in.Read(buffer.get(), kBufferSize, &error);
    if (got < 0)
      return fail(ReadFailure(source, error));
    if (got == 0)
      break;
    if (const int failed = WriteAll(out.get(), buffer.get(), static_cast<size_t>(got)); failed != 0)
      return fail(WriteFailure(source, target, ErrorCode(failed)));
  }
  if (const int failed = FinishTemporary(out, temporary, flush); failed != 0)
    return WriteFailure(source, target, ErrorCode(failed));
  *staged = std::move(temporary);
  return FileResult{};
}

FileResult StageContent(std::string_view content, const fs::path& target, fs::path* staged,
                        Flush flush) {
  fs::path temporary;
  int error = 0;
  Fd out = CreateTemporaryBeside(target, 0644, &temporary, &error);
  if (!out)
    return files_detail::ContentFailure(target, ErrorCode(error));
  if (const int failed = WriteAll(out.get(), content.data(), content.size()); failed != 0) {
    out.Close();
    ::unlink(temporary.c_str());
    return files_detail::ContentFailure(target, ErrorCode(failed));
  }
  if (const int failed = FinishTemporary(out, temporary, flush); failed != 0)
    return files_detail::ContentFailure(target, ErrorCode(failed));
  *staged = std::move(temporary);
  return FileResult{};
}

FileResult CommitStaged(const fs::path& staged, const fs::path& target, Flush flush) {
  if (::rename(staged.c_str(), target.c_str()) != 0)
    return files_detail::RenameFailure(target, ErrorCode(errno));
  // The rename lasts through a crash only once the folder is on disk. Some file systems cannot
  // flush a folder; the file itself is already flushed, so that is no failure.
  if (flush == Flush::Now)
    FlushFolder(FolderOf(target));
  return FileResult{};
}

void FlushFolder(const fs::path& folder) {
  const Fd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened)
    ::fsync(opened.get());
}

FileResult FlushFile(const fs::path& path, const fs::path& shown) {
  const Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file || ::fsync(file.get()) != 0)
    return files_detail::ContentFailure(shown.empty() ? path : shown, ErrorCode(errno));
  return FileResult{};
}

FileResult FlushStaged(const fs::path& staged, const fs::path& source, const fs::path& target) {
  const Fd file(::open(staged.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file || ::fsync(file.get()) != 0)
    return WriteFailure(source, target, ErrorCode(errno));
  return FileResult{};
}

namespace {

// 0, or the error of the first folder of `folder` and those above it that could not be made.
int MakeFolderAndAbove(const fs::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) == 0)
    return S_ISDIR(status.st_mode) ? 0 : EEXIST;
  const fs::path parent = FolderOf(folder);
  if (folder.has_parent_path() && parent != folder) {
    if (const int failed = MakeFolderAndAbove(parent); failed != 0)
      return failed;
  }
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    return errno;
  FlushFolder(parent);
  return 0;
}

}  // namespace

FileResult MakeFolders(const fs::path& folder) {
  if (const int failed = MakeFolderAndAbove(folder); failed != 0)
    return FileResult::Failed(FileOperation::MakeFolder, folder, ErrorCode(failed));
  return FileResult{};
}

}  // namespace kestrova
