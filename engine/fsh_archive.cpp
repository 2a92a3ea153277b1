#include "fsh_archive.h"

#include "refpack.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <exception>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "regular_file.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSignature = "SHPI";
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kPackedHeaderSize = 5;        // 0x10 or 0x11, 0xFB, 3-byte size
constexpr std::uintmax_t kLargestFile = 64u << 20;  // the largest file taken for an archive
constexpr std::size_t kReadChunk = 1u << 16;

std::uint8_t At(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(At(bytes, at)) |
         static_cast<std::uint32_t>(At(bytes, at + 1)) << 8 |
         static_cast<std::uint32_t>(At(bytes, at + 2)) << 16 |
         static_cast<std::uint32_t>(At(bytes, at + 3)) << 24;
}

using What = FshProblem::What;

FshArchiveCheck NotWhole(FshProblem problem, bool compressed = false) {
  FshArchiveCheck check;
  check.compressed = compressed;
  check.problem = std::move(problem);
  return check;
}

// EA's other compressions (Huffman, BTree, ...) also mark their streams with 0xFB after a byte of
// their own: such a file is a texture archive this program cannot unpack, not a foreign file.
bool IsOtherCompression(std::string_view bytes) {
  return bytes.size() >= 2 && At(bytes, 1) == 0xFB && !IsRefPack(bytes);
}

FshArchiveCheck OtherCompression(std::string_view bytes) {
  return NotWhole({.what = What::OtherCompression, .code = At(bytes, 0)}, true);
}

// The frame of an uncompressed archive; `inContent` for what a compressed file unpacks to.
FshArchiveCheck CheckFrame(std::string_view bytes, bool inContent) {
  if (bytes.empty())
    return NotWhole({.what = What::Empty, .inContent = inContent});
  const std::size_t signatureBytes = std::min(bytes.size(), kSignature.size());
  if (bytes.substr(0, signatureBytes) != kSignature.substr(0, signatureBytes))
    return NotWhole({.what = What::NotFsh, .inContent = inContent});
  if (bytes.size() < kHeaderSize)
    return NotWhole({.what = What::HeaderCutShort,
                     .inContent = inContent,
                     .has = bytes.size(),
                     .needs = kHeaderSize});
  const std::uint32_t length = LittleEndian32(bytes, 4);
  if (length != bytes.size())
    return NotWhole({.what = length > bytes.size() ? What::CutShort : What::Longer,
                     .inContent = inContent,
                     .gives = length,
                     .has = bytes.size()});
  FshArchiveCheck check;
  check.whole = true;
  check.entries = LittleEndian32(bytes, 8);
  return check;
}

// The stream after a header of `headerSize` bytes whose last three give the unpacked size.
FshArchiveCheck CheckPackedAs(std::string_view bytes, std::size_t headerSize,
                              std::string* content) {
  if (bytes.size() < headerSize)
    return NotWhole({.what = What::PackedHeaderCutShort}, true);
  const std::size_t size = RefPackSize(bytes, headerSize);
  if (std::string fault = UnpackRefPackCommands(bytes.substr(headerSize), size, content);
      !fault.empty())
    return NotWhole({.what = What::PackedDamaged, .fault = std::move(fault)}, true);
  FshArchiveCheck check = CheckFrame(*content, true);
  check.compressed = true;
  return check;
}

FshArchiveCheck CheckPacked(std::string_view bytes, std::string* content) {
  FshArchiveCheck check = CheckPackedAs(bytes, kPackedHeaderSize, content);
  // Some writers set the flag 0x01 when a 3-byte compressed size comes before the unpacked
  // one. Either layout is taken: an archive is never refused only for how it was compressed.
  if (!check.whole && At(bytes, 0) == 0x11) {
    if (FshArchiveCheck withSize = CheckPackedAs(bytes, kPackedHeaderSize + 3, content);
        withSize.whole)
      return withSize;
  }
  return check;
}

// The system's error `error` (an errno value), none for 0.
std::error_code SystemError(int error) {
  return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

FshArchiveCheck Unreadable(std::error_code system, bool opened) {
  return NotWhole({.what = What::Unreadable, .opened = opened, .system = system});
}

FshArchiveCheck ReadBytes(const fs::path& file, std::string& bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status))
    return NotWhole({.what = What::ReadFolder});
  // Opening a named pipe would wait for a writer.
  if (fs::is_fifo(status))
    return NotWhole({.what = What::ReadNamedPipe});
  if (fs::is_socket(status))
    return NotWhole({.what = What::ReadSocket});
  std::uintmax_t expected = 0;
  if (fs::is_regular_file(status)) {
    std::error_code sizeError;
    expected = fs::file_size(file, sizeError);
    if (sizeError)
      expected = 0;
    else if (expected > kLargestFile)
      return NotWhole({.what = What::TooLarge, .has = expected, .needs = kLargestFile});
  }

  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const int openError = errno;
    return Unreadable(openError != 0 ? SystemError(openError) : error, false);
  }
  // The size the file has read straight into its place, then whatever more it holds by now.
  bytes.resize(static_cast<std::size_t>(expected));
  errno = 0;
  in.read(bytes.data(), static_cast<std::streamsize>(expected));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  std::vector<char> chunk(in ? kReadChunk : 0);
  while (in) {
    errno = 0;
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kLargestFile - bytes.size())
      // A file whose size is not known before it is read (a device, a pipe), or that grew.
      return NotWhole({.what = What::TooLargeWhileRead, .needs = kLargestFile});
    bytes.append(chunk.data(), got);
  }
  if (in.bad())
    return Unreadable(SystemError(errno), true);
  FshArchiveCheck read;
  read.whole = true;
  return read;
}

// The result after an exception, which needs no memory of its own.
FshArchiveCheck Failed(What what, FshStep step, bool compressed) noexcept {
  FshArchiveCheck check;
  check.compressed = compressed;
  check.problem.emplace();
  check.problem->what = what;
  check.problem->step = step;
  return check;
}

}  // namespace

FshArchiveCheck CheckFshArchiveContent(std::string bytes, std::string* content) {
  try {
    content->clear();
    if (IsOtherCompression(bytes))
      return OtherCompression(bytes);
    if (IsRefPack(bytes)) {
      FshArchiveCheck check = CheckPacked(bytes, content);
      if (!check.whole)
        content->clear();
      return check;
    }
    FshArchiveCheck check = CheckFrame(bytes, false);
    if (check.whole)
      *content = std::move(bytes);
    return check;
  } catch (const std::bad_alloc&) {
    content->clear();
    return Failed(What::OutOfMemory, FshStep::Check, IsRefPack(bytes));
  } catch (...) {
    content->clear();
    return Failed(What::UnexpectedError, FshStep::Check, IsRefPack(bytes));
  }
}

FshArchiveCheck CheckFshArchiveBytes(std::string_view bytes) {
  try {
    if (IsOtherCompression(bytes))
      return OtherCompression(bytes);
    std::string content;
    return IsRefPack(bytes) ? CheckPacked(bytes, &content) : CheckFrame(bytes, false);
  } catch (const std::bad_alloc&) {
    return Failed(What::OutOfMemory, FshStep::Check, IsRefPack(bytes));
  } catch (...) {
    return Failed(What::UnexpectedError, FshStep::Check, IsRefPack(bytes));
  }
}

std::optional<FshProblem> ReadFshArchiveFile(const fs::path& file, std::string* bytes) {
  try {
    FshArchiveCheck read = ReadBytes(file, *bytes);
    if (!read.whole)
      bytes->clear();
    return read.problem;
  } catch (const std::bad_alloc&) {
    bytes->clear();
    return Failed(What::OutOfMemory, FshStep::Read, false).problem;
  } catch (...) {
    bytes->clear();
    return Failed(What::UnexpectedError, FshStep::Read, false).problem;
  }
}

FshArchiveCheck CheckFshArchive(const fs::path& file) {
  try {
    std::string bytes;
    if (FshArchiveCheck read = ReadBytes(file, bytes); !read.whole)
      return read;
    return CheckFshArchiveBytes(bytes);
  } catch (const std::bad_alloc&) {
    return Failed(What::OutOfMemory, FshStep::Read, false);
  } catch (...) {
    return Failed(What::UnexpectedError, FshStep::Read, false);
  }
}

}  // namespace kestrova
