#pragma once

// What the engine's POSIX files share: a file descriptor closed at the end of its scope, and the
// system's sentence and error code for an errno value. Not part of the engine's interface.

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace kestrova::posix {

/// A file descriptor closed at the end of its scope, unless Close() has taken it.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  /// Closes now; 0 or the error that close() gave (a late write error on some file systems).
  int Close() {
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }

  /// Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

/// The system's text for an errno value: "No space left on device".
inline std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

/// An errno value as an error code, whose message is ErrorText's.
inline std::error_code ErrorCode(int error) {
  return {error, std::generic_category()};
}

}  // namespace kestrova::posix
