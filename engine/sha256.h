#pragma once

// SHA-256 (FIPS 180-4), for the fingerprints of the install record. Not part of the engine's
// interface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files.h"

namespace kestrova {

/// A SHA-256 digest: 32 bytes.
using Sha256Digest = std::array<std::uint8_t, 32>;

/// A running SHA-256 hash: Update() with the message in pieces of any size, then Finish() once.
class Sha256 {
 public:
  /// How the blocks are compressed: with the processor's SHA extensions where it has them, or
  /// always with the portable code (which the tests check on every processor).
  enum class Compression { Fastest, Portable };

  explicit Sha256(Compression compression = Compression::Fastest);

  void Update(std::string_view bytes);

  /// The digest of everything given to Update(). The hash is spent afterwards.
  Sha256Digest Finish();

 private:
  // Adds `count` whole 64-byte blocks at `blocks` to the state.
  void Compress(const std::uint8_t* blocks, size_t count);

  Compression compression_;
  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> block_{};
  size_t filled_ = 0;               // bytes of block_ in use
  std::uint64_t messageBytes_ = 0;  // everything given so far
};

/// The digest of `bytes`.
Sha256Digest Sha256Of(std::string_view bytes);

/// The digest in lower-case hexadecimal: 64 characters.
std::string HexOf(const Sha256Digest& digest);

/// The digest that 64 hexadecimal digits (either case) give, or nothing for any other text.
std::optional<Sha256Digest> DigestFromHex(std::string_view hex);

/// What a file held when it was looked at: its size and the SHA-256 of its content.
struct FileFingerprint {
  std::uint64_t size = 0;
  Sha256Digest digest{};

  bool operator==(const FileFingerprint&) const = default;
};

/// A buffer of `size` bytes to read files into, whose start is aligned to a page: some processors
/// copy from the system's file cache several times more slowly into a buffer that begins a few
/// bytes past a page boundary, as large allocations do. Never a thread_local: in the MinGW build
/// a thread_local object is destroyed at its thread's end after the emulated TLS that holds it
/// has been freed, and the destructor would free a pointer read from freed memory.
class PageBuffer {
 public:
  explicit PageBuffer(size_t size);
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  char* get() const { return data_; }

 private:
  char* data_;
};

/// The fingerprint of `file`, read whole; nothing when it cannot be opened or read. `*error`,
/// when given, is then why.
std::optional<FileFingerprint> FingerprintOf(const std::filesystem::path& file,
                                             FileReason* error = nullptr);

}  // namespace kestrova
