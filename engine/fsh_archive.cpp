#include "fsh_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <exception>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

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

bool IsPacked(std::string_view bytes) {
  return bytes.size() >= 2 && (At(bytes, 0) == 0x10 || At(bytes, 0) == 0x11) &&
         At(bytes, 1) == 0xFB;
}

// Unpacks the RefPack commands in `stream` into `out`, which must end up with exactly `size`
// bytes; nothing is ever written past that. Returns what is wrong, or an empty text.
//
// Each command may carry up to 3 literal bytes that come before its copy:
//   0oocccpp oooooooo                    p literals, copy c+3 bytes from o+1 back (10 bits)
//   10cccccc ppoooooo oooooooo           p literals, copy c+4 bytes from o+1 back (14 bits)
//   110occpp oooooooo oooooooo cccccccc  p literals, copy c+5 bytes from o+1 back (17 bits)
//   111ppppp (below 0xFC)                (p+1)*4 literals, no copy
//   111111pp                             p literals, then the stream ends
std::string Unpack(std::string_view stream, std::size_t size, std::string& out) {
  const std::string tooMuch =
      "it unpacks to more than the " + std::to_string(size) + " bytes its header gives";
  out.clear();
  out.reserve(size);
  std::size_t at = 0;
  for (;;) {
    if (at >= stream.size())
      return "it ends before its stop command";
    const std::uint8_t b0 = At(stream, at);
    std::size_t commandSize = 1;
    std::size_t literals = 0;
    std::size_t copy = 0;
    std::size_t distance = 0;
    bool stop = false;
    if (b0 < 0x80)
      commandSize = 2;
    else if (b0 < 0xC0)
      commandSize = 3;
    else if (b0 < 0xE0)
      commandSize = 4;
    if (stream.size() - at < commandSize)
      return "it ends in the middle of a command";
    const auto b = [&](std::size_t i) -> std::size_t { return At(stream, at + i); };
    if (b0 < 0x80) {
      literals = b0 & 0x03;
      copy = ((b0 >> 2) & 0x07) + 3;
      distance = (((b0 >> 5) & 0x03) << 8 | b(1)) + 1;
    } else if (b0 < 0xC0) {
      literals = b(1) >> 6;
      copy = (b0 & 0x3F) + 4;
      distance = ((b(1) & 0x3F) << 8 | b(2)) + 1;
    } else if (b0 < 0xE0) {
      literals = b0 & 0x03;
      copy = (((b0 >> 2) & 0x03) << 8 | b(3)) + 5;
      distance = (((b0 >> 4) & 0x01) << 16 | b(1) << 8 | b(2)) + 1;
    } else if (b0 < 0xFC) {
      literals = ((b0 & 0x1F) << 2) + 4;
    } else {
      literals = b0 & 0x03;
      stop = true;
    }
    at += commandSize;

    if (stream.size() - at < literals)
      return "it ends in the middle of a command";
    if (literals > size - out.size())
      return tooMuch;
    out.append(stream.substr(at, literals));
    at += literals;

    if (copy > 0) {
      if (distance > out.size())
        return "a back-reference points before the start of the data";
      if (copy > size - out.size())
        return tooMuch;
      // Byte by byte: a copy may overlap what it writes (distance 1 repeats the last byte).
      const std::size_t from = out.size() - distance;
      for (std::size_t i = 0; i < copy; ++i)
        out.push_back(out[from + i]);
    }

    if (stop) {
      if (out.size() != size)
        return "it unpacks to " + std::to_string(out.size()) + " bytes, its header gives " +
               std::to_string(size);
      return {};
    }
  }
}

// The stream after a header of `headerSize` bytes whose last three give the unpacked size.
FshArchiveCheck CheckPackedAs(std::string_view bytes, std::size_t headerSize) {
  const std::string damaged = "is compressed, but its data is damaged (";
  if (bytes.size() < headerSize)
    return NotWhole(damaged + "it ends inside its header)", true);
  const std::size_t at = headerSize - 3;
  const std::size_t size = static_cast<std::size_t>(At(bytes, at)) << 16 |
                           static_cast<std::size_t>(At(bytes, at + 1)) << 8 | At(bytes, at + 2);
  std::string content;
  if (const std::string fault = Unpack(bytes.substr(headerSize), size, content); !fault.empty())
    return NotWhole(damaged + fault + ")", true);
  FshArchiveCheck check = CheckFrame(content, "the content");
  check.compressed = true;
  if (!check.whole)
    check.problem = "is compressed, but its unpacked content " + check.problem;
  return check;
}

FshArchiveCheck CheckPacked(std::string_view bytes) {
  FshArchiveCheck check = CheckPackedAs(bytes, kPackedHeaderSize);
  // Some writers set the flag 0x01 when a 3-byte compressed size comes before the unpacked
  // one. Either layout is taken: an archive is never refused only for how it was compressed.
  if (!check.whole && At(bytes, 0) == 0x11) {
    if (FshArchiveCheck withSize = CheckPackedAs(bytes, kPackedHeaderSize + 3); withSize.whole)
      return withSize;
  }
  return check;
}

// A system's reason for `code` that can end a sentence of ours: no line break, no full stop.
std::string Reason(const std::error_code& code) {
  std::string text = code.message();
  while (!text.empty() &&
         (text.back() == '.' || text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text.empty() ? "error " + std::to_string(code.value()) : text;
}

std::string ErrnoReason(int error, std::string_view fallback) {
  if (error == 0)
    return std::string(fallback);
  return Reason(std::error_code(error, std::generic_category()));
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

FshArchiveCheck ReadAndCheck(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status))
    return Unreadable("it is a folder");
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
                      : error        ? Reason(error)
                                     : "it could not be opened");
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(expected));
  std::vector<char> chunk(kReadChunk);
  for (;;) {
    errno = 0;
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kLargestFile - bytes.size())
      return TooLargeWhileRead();
    bytes.append(chunk.data(), got);
    if (!in)
      break;
  }
  if (in.bad())
    return Unreadable(ErrnoReason(errno, "the system reported a read error"));
  return CheckFshArchiveBytes(bytes);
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

FshArchiveCheck CheckFshArchiveBytes(std::string_view bytes) {
  try {
    return IsPacked(bytes) ? CheckPacked(bytes) : CheckFrame(bytes, "the file");
  } catch (const std::bad_alloc&) {
    return Failed("could not be checked: there is not enough memory", IsPacked(bytes));
  } catch (...) {
    return Failed("could not be checked: an unexpected error occurred", IsPacked(bytes));
  }
}

FshArchiveCheck CheckFshArchive(const fs::path& file) {
  try {
    return ReadAndCheck(file);
  } catch (const std::bad_alloc&) {
    return Failed("could not be read: there is not enough memory", false);
  } catch (...) {
    return Failed("could not be read: an unexpected error occurred", false);
  }
}

}  // namespace kestrova
