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
#include "sentences.h"
#include "text.h"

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

FshArchiveCheck NotWhole(std::string problem, bool compressed = false) {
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

std::string Hex(std::uint8_t value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  return std::string("0x") + digits[value >> 4] + digits[value & 0xF];
}

FshArchiveCheck OtherCompression(std::string_view bytes) {
  return NotWhole("is compressed in a way this program does not read (it starts with " +
                      Hex(At(bytes, 0)) + " 0xFB; only RefPack, 0x10 0xFB, is read)",
                  true);
}

// The frame of an uncompressed archive. `what` names the bytes in a problem: "the file", or
// "the content" for what a compressed file unpacks to. The problem is empty when whole.
FshArchiveCheck CheckFrame(std::string_view bytes, std::string_view what) {
  if (bytes.empty())
    return NotWhole("is empty");
  const std::size_t signatureBytes = std::min(bytes.size(), kSignature.size());
  if (bytes.substr(0, signatureBytes) != kSignature.substr(0, signatureBytes))
    return NotWhole("is not an FSH archive (it does not start with \"SHPI\")");
  if (bytes.size() < kHeaderSize)
    return NotWhole("is cut short (" + std::string(what) + " has " + std::to_string(bytes.size()) +
                    " bytes, an FSH archive's header alone has " + std::to_string(kHeaderSize) +
                    ")");
  const std::uint32_t length = LittleEndian32(bytes, 4);
  const std::string sizes = "(its header gives " + std::to_string(length) + " bytes, " +
                            std::string(what) + " has " + std::to_string(bytes.size()) + ")";
  if (length > bytes.size())
    return NotWhole("is cut short " + sizes);
  if (length < bytes.size())
    return NotWhole("is longer than its header says " + sizes);
  FshArchiveCheck check;
  check.whole = true;
  check.entries = LittleEndian32(bytes, 8);
  return check;
}

// The stream after a header of `headerSize` bytes whose last three give the unpacked size.
FshArchiveCheck CheckPackedAs(std::string_view bytes, std::size_t headerSize,
                              std::string* content) {
  const std::string damaged = "is compressed, but its data is damaged (";
  if (bytes.size() < headerSize)
    return NotWhole(damaged + "it ends inside its header)", true);
  const std::size_t size = RefPackSize(bytes, headerSize);
  if (const std::string fault = UnpackRefPackCommands(bytes.substr(headerSize), size, content);
      !fault.empty())
    return NotWhole(damaged + fault + ")", true);
  FshArchiveCheck check = CheckFrame(*content, "the content");
  check.compressed = true;
  if (!check.whole)
    check.problem = "is compressed, but its unpacked content " + check.problem;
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

std::string ErrnoReason(int error, std::string_view fallback) {
  if (error == 0)
    return std::string(fallback);
  return ReasonOf(std::error_code(error, std::generic_category()));
}

FshArchiveCheck Unreadable(std::string_view reason) {
  return NotWhole("could not be read: " + std::string(reason));
}

FshArchiveCheck TooLarge(std::uintmax_t size) {
  return NotWhole("is too large to be a texture archive (it has " + std::to_string(size) +
                  " bytes, at most " + std::to_string(kLargestFile) + " are accepted)");
}

// For a file whose size is not known before it is read (a device, a pipe) or that grew.
FshArchiveCheck TooLargeWhileRead() {
  return NotWhole("is too large to be a texture archive (it has more than the " +
                  std::to_string(kLargestFile) + " bytes that are accepted)");
}

FshArchiveCheck ReadBytes(const fs::path& file, std::string& bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status))
    return Unreadable("it is a folder");
  // Opening a named pipe would wait for a writer.
  if (fs::is_fifo(status) || fs::is_socket(status))
    return Unreadable("it " + NotAFileProblem(file));
  std::uintmax_t expected = 0;
  if (fs::is_regular_file(status)) {
    std::error_code sizeError;
    expected = fs::file_size(file, sizeError);
    if (sizeError)
      expected = 0;
    else if (expected > kLargestFile)
      return TooLarge(expected);
  }

  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const int openError = errno;
    return Unreadable(openError != 0 ? ErrnoReason(openError, {})
                      : error        ? ReasonOf(error)
                                     : "it could not be opened");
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
      return TooLargeWhileRead();
    bytes.append(chunk.data(), got);
  }
  if (in.bad())
    return Unreadable(ErrnoReason(errno, "the system reported a read error"));
  FshArchiveCheck read;
  read.whole = true;
  return read;
}

// The result after an exception. Building the text needs memory too; should even that fail, the
// check still comes back, not whole, with no text.
FshArchiveCheck Failed(const char* problem, bool compressed) noexcept {
  FshArchiveCheck check;
  check.compressed = compressed;
  try {
    check.problem = problem;
  } catch (...) {
  }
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
    FshArchiveCheck check = CheckFrame(bytes, "the file");
    if (check.whole)
      *content = std::move(bytes);
    return check;
  } catch (const std::bad_alloc&) {
    content->clear();
    return Failed("could not be checked: there is not enough memory", IsRefPack(bytes));
  } catch (...) {
    content->clear();
    return Failed("could not be checked: an unexpected error occurred", IsRefPack(bytes));
  }
}

FshArchiveCheck CheckFshArchiveBytes(std::string_view bytes) {
  try {
    if (IsOtherCompression(bytes))
      return OtherCompression(bytes);
    std::string content;
    return IsRefPack(bytes) ? CheckPacked(bytes, &content) : CheckFrame(bytes, "the file");
  } catch (const std::bad_alloc&) {
    return Failed("could not be checked: there is not enough memory", IsRefPack(bytes));
  } catch (...) {
    return Failed("could not be checked: an unexpected error occurred", IsRefPack(bytes));
  }
}

std::string ReadFshArchiveFile(const fs::path& file, std::string* bytes) {
  try {
    FshArchiveCheck read = ReadBytes(file, *bytes);
    if (!read.whole)
      bytes->clear();
    return read.problem;
  } catch (const std::bad_alloc&) {
    bytes->clear();
    return "could not be read: there is not enough memory";
  } catch (...) {
    bytes->clear();
    return "could not be read: an unexpected error occurred";
  }
}

FshArchiveCheck CheckFshArchive(const fs::path& file) {
  try {
    std::string bytes;
    if (FshArchiveCheck read = ReadBytes(file, bytes); !read.whole)
      return read;
    return CheckFshArchiveBytes(bytes);
  } catch (const std::bad_alloc&) {
    return Failed("could not be read: there is not enough memory", false);
  } catch (...) {
    return Failed("could not be read: an unexpected error occurred", false);
  }
}

}  // namespace kestrova
