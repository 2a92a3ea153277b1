#pragma once

// Mounts for the full-disk and read-only cases, in a mount namespace private to the calling
// thread, so that nothing shows outside the test and everything goes when the test process ends.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kestrova::fault {

/// Moves the calling thread (and what it starts) into a mount namespace of its own. False with
/// the reason when that cannot be done (not root, no namespaces in this container).
bool EnterPrivateMountNamespace(std::string* why);

/// A tmpfs of `bytes` bytes mounted on an existing empty folder, unmounted at the end of its
/// scope.
class Tmpfs {
 public:
  Tmpfs(const std::filesystem::path& folder, std::uint64_t bytes);
  ~Tmpfs();
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  bool mounted() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  /// Changes its size; false when the kernel refuses (below what it holds, say).
  bool Resize(std::uint64_t bytes);
  /// The bytes its files take.
  std::uint64_t Used() const;

 private:
  std::filesystem::path folder_;
  std::string error_;
};

/// Makes `file` read-only through a read-only bind mount of itself, removed at the end of its
/// scope. Needs a private mount namespace.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(const std::filesystem::path& file);
  ~ReadOnlyBind();
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

  bool mounted() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path file_;
  std::string error_;
};

/// Sets or clears the immutable attribute of `file` (what `chattr +i` does). False with the
/// reason when the file system or the caller cannot.
bool SetImmutable(const std::filesystem::path& file, bool immutable, std::string* why);

}  // namespace kestrova::fault
