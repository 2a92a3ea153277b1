#pragma once

// Files that the engine reads are plain files. A named pipe would block a read (or its open)
// for as long as no one writes to it, a device such as /dev/zero would never end, and a folder
// or a link that leads nowhere is no file: each is opened without blocking and its type checked
// on the open handle before a byte is read, and the user is told what it is, never "does not
// exist". Not part of the engine's interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "files.h"

namespace kestrova {

/// What lies at `path` when it is not a plain file (links followed unless `followLinks` is
/// false, when a link is SymbolicLink); nothing for a plain file. Reads nothing. Its words
/// are NotAFileClause's (sentences.h).
std::optional<NotAFile> WhatIsAt(const std::filesystem::path& path, bool followLinks = true);

/// A plain file open for reading (links followed); closed at the end of its scope.
class InputFile {
 public:
  /// Opens `path` without blocking and checks that it is a plain file.
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return handle_ != kNoHandle; }
  /// When not ok: why. What lies at the path in place of a plain file (NotAFile::Nothing, with
  /// the system's error, when nothing does), or the system's refusal alone.
  const FileReason& reason() const { return reason_; }
  /// When not ok: whether nothing is at the path.
  bool missing() const { return reason_.notAFile == NotAFile::Nothing; }

  /// The file's size when it was opened.
  std::uint64_t size() const { return size_; }

  /// Reads up to `count` bytes: how many (0 at the end), or -1 with `*error` set to the system's
  /// error.
  std::ptrdiff_t Read(char* buffer, std::size_t count, std::error_code* error);

  /// The descriptor (a HANDLE on Windows), for a copy that reads it itself.
  std::intptr_t handle() const { return handle_; }

 private:
  static constexpr std::intptr_t kNoHandle = -1;

  FileReason reason_;
  std::uint64_t size_ = 0;
  std::intptr_t handle_ = kNoHandle;
};

/// Reads up to `count` bytes of `in`, as many as there are: fewer only at the end. How many, or
/// -1 with `*error` set to the system's error.
std::ptrdiff_t ReadFull(InputFile& in, char* buffer, std::size_t count, std::error_code* error);

}  // namespace kestrova
