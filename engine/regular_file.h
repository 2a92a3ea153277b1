#pragma once

// Files that the engine reads are plain files. A named pipe would block a read (or its open)
// for as long as no one writes to it, a device such as /dev/zero would never end, and a folder
// or a link that leads nowhere is no file: each is opened without blocking and its type checked
// on the open handle before a byte is read, and the user is told what it is, never "does not
// exist". Not part of the engine's interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova {

/// The clause of NotAFileProblem for a path where nothing is.
inline constexpr std::string_view kDoesNotExist = "does not exist";

/// What lies at `path` when it is not a plain file, as a clause that follows the file's name:
/// "does not exist", "is a folder, not a file", "is a named pipe, not a file", "is a device, not
/// a file", "is a socket, not a file", "is a symbolic link that leads nowhere", or without
/// `followLinks` "is a symbolic link, not a file". Empty for a plain file. Reads nothing.
std::string NotAFileProblem(const std::filesystem::path& path, bool followLinks = true);

/// A plain file open for reading (links followed); closed at the end of its scope.
class InputFile {
 public:
  /// Opens `path` without blocking and checks that it is a plain file.
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return problem_.empty(); }
  /// When not ok: a clause that follows the file's name, as NotAFileProblem gives, or "could not
  /// be read: <the system's reason>".
  const std::string& problem() const { return problem_; }
  /// When not ok: whether nothing is at the path.
  bool missing() const { return problem_ == kDoesNotExist; }
  /// When not ok: the reason for a sentence "Could not read 'x': <reason>.": the system's alone
  /// ("No such file or directory", "Permission denied"), or what the file is ("it is a named
  /// pipe, not a file").
  const std::string& reason() const { return reason_; }

  /// The file's size when it was opened.
  std::uint64_t size() const { return size_; }

  /// Reads up to `count` bytes: how many (0 at the end), or -1 with `*error` set to the system's
  /// reason.
  std::ptrdiff_t Read(char* buffer, std::size_t count, std::string* error);

  /// The descriptor (a HANDLE on Windows), for a copy that reads it itself.
  std::intptr_t handle() const { return handle_; }

 private:
  std::string problem_;
  std::string reason_;
  std::uint64_t size_ = 0;
  std::intptr_t handle_ = -1;
};

/// Reads up to `count` bytes of `in`, as many as there are: fewer only at the end. How many, or
/// -1 with `*error` set to the system's reason.
std::ptrdiff_t ReadFull(InputFile& in, char* buffer, std::size_t count, std::string* error);

}  // namespace kestrova
