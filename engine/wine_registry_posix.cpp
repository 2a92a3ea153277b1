/*
 * Scans the registry text forward once through a fixed buffer. After the header check, the first
 * byte of each line decides its handling: a section line sets which of the two game keys is
 * current, a "#" line may give the arch, and a quoted name is looked at only under a game key. The
 * values found wait in a small table and are put in order after the scan, once the arch is known.
 * A read error ends the scan as the end of the file does, and what was found before it is still
 * returned.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "data_folder_look.h"
#include "hex_digit.h"
#include "posix_fd.h"
#include "text.h"
#include "wine_registry.h"

namespace kestrova {

namespace {

constexpr size_t kLongestLine = 65536;
constexpr size_t kLongestValueName = 256;
// Both keys are written here with single backslashes once compiled, the form that KeyOf returns.
constexpr std::string_view kWow64Key =
    "Software\\Wow6432Node\\Electronic Arts\\EA Sports\\FIFA 2005";
constexpr std::string_view kKey = "Software\\Electronic Arts\\EA Sports\\FIFA 2005";
constexpr std::string_view kValueNames[] = {"Install Dir", "InstallDir"};

// The file's bytes through a buffer of its own, a line or a part of a line at a time.
class Reader {
 public:
  // The descriptor is only borrowed: the reader never closes it, so it must stay open as long as
  // the reader is used.
  explicit Reader(int fd) : fd_(fd) {}

  // The next byte without taking it; -1 at the end of the file or after a read error.
  int Peek() {
    if (pos_ == end_ && !Fill())
      return -1;
    // The cast keeps a byte 0xFF at 255, apart from the -1 that means the end.
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  int Get() {
    const int c = Peek();
    if (c >= 0)
      ++pos_;
    return c;
  }
  // Passes over the rest of the line and its line break.
  void SkipLine() {
    // Counts only the bytes passed over by this call, with the line break, and not what the caller
    // took from the line before.
    size_t skipped = 0;
    for (;;) {
      if (pos_ == end_ && !Fill())
        return;
      const void* found = std::memchr(buffer_ + pos_, '\n', end_ - pos_);
      const size_t next = found != nullptr
                              ? static_cast<size_t>(static_cast<const char*>(found) - buffer_) + 1
                              : end_;
      skipped += next - pos_;
      pos_ = next;
      if (skipped > kLongestLine)
        tooLong_ = true;
      if (found != nullptr)
        return;
    }
  }
  // The rest of the line without its line break, or nothing (the line passed over) when it is
  // longer than `most` bytes.
  std::optional<std::string> RestOfLine(size_t most) {
    std::string line;
    for (;;) {
      // A last line without a line break is returned like any other. A read error also returns
      // what was gathered so far, and only error() tells the two apart.
      if (pos_ == end_ && !Fill())
        return line;
      const size_t available = end_ - pos_;
      const void* found = std::memchr(buffer_ + pos_, '\n', available);
      const size_t length =
          found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - buffer_) - pos_
                           : available;
      // Checked before the append, so `line` never grows past `most`. Without a line break in this
      // buffer the rest of the line lies in later reads and SkipLine takes it; otherwise only the
      // break itself is left to step over.
      if (line.size() + length > most) {
        pos_ += length;
        if (found == nullptr)
          SkipLine();
        else
          ++pos_;
        tooLong_ = true;
        return std::nullopt;
      }
      line.append(buffer_ + pos_, length);
      pos_ += length;
      if (found != nullptr) {
        ++pos_;
        if (!line.empty() && line.back() == '\r')
          line.pop_back();
        return line;
      }
    }
  }
  int error() const { return error_; }
  bool tooLong() const { return tooLong_; }

 private:
  bool Fill() {
    // An error is kept and stops further reads, so the reason reported is the first one.
    if (error_ != 0)
      return false;
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0)
        error_ = errno;
      // Reset after a failed or empty read too, so that pos_ equals end_ and no stale byte of the
      // buffer is handed out again.
      pos_ = 0;
      end_ = got > 0 ? static_cast<size_t>(got) : 0;
      return end_ > 0;
    }
  }

  int fd_;
  char buffer_[65536];
  size_t pos_ = 0;
  size_t end_ = 0;
  int error_ = 0;
  bool tooLong_ = false;
};

// Continuation bytes carry six bits each and the lead byte gets the rest: for U+20AC, 0x20AC >> 12
// is 2, which gives E2, then 82 and AC.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text of a string as the registry file writes it, from just after its opening quote to
// its closing quote: "\\" a backslash, "\"" a quote, "\n", "\r", "\t", "\0", "\xHHHH" a UTF-16
// unit, "\ooo" an octal one. Sets *length to the characters taken, quotes included; nothing
// when the closing quote is missing.
std::optional<std::string> Unquoted(std::string_view text, size_t* length) {
  std::string out;
  char16_t high = 0;  // a high surrogate that waits for its low one
  // A high surrogate writes nothing until its low one follows: "\xd83d\xde00" gives 0x10000 +
  // (0x3D << 10) + 0x200 = U+1F600. Anything else that comes between drops it.
  auto unit = [&](char32_t code) {
    if (code >= 0xD800 && code < 0xDC00) {
      high = static_cast<char16_t>(code);
      return;
    }
    if (code >= 0xDC00 && code < 0xE000 && high != 0)
      code = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (code - 0xDC00);
    high = 0;
    AppendUtf8(code, &out);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      *length = i + 1;
      return out;
    }
    if (c != '\\' || i + 1 == text.size()) {
      high = 0;
      out += c;
      continue;
    }
    const char e = text[++i];
    if (e == 'n') {
      unit('\n');
    } else if (e == 'r') {
      unit('\r');
    } else if (e == 't') {
      unit('\t');
    } else if (e == 'x') {
      char32_t code = 0;
      int digits = 0;
      // Takes at most four digits and stops early at another character, so "\xe9t" is U+00E9
      // followed by "t".
      while (digits < 4 && i + 1 < text.size() && HexDigitValue(text[i + 1]) >= 0) {
        code = code * 16 + static_cast<char32_t>(HexDigitValue(text[++i]));
        ++digits;
      }
      unit(code);
    } else if (e >= '0' && e <= '7') {
      // The first digit is already in `e`, so the count starts at 1: "\101" goes 1, 8, 65, an "A".
      char32_t code = static_cast<char32_t>(e - '0');
      for (int digits = 1;
           digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++digits)
        code = code * 8 + static_cast<char32_t>(text[++i] - '0');
      unit(code);
    } else {
      // Covers the escaped backslash and quote; an unknown escape gives its character without the
      // backslash.
      high = 0;
      out += e;
    }
  }
  return std::nullopt;
}

// The key named by a section line "[Software\\Wine] 1700000000" after its "[".
std::optional<std::string> KeyOf(std::string_view line) {
  // The last "]" ends the name, as a key name may hold that character itself; the time behind it
  // is cut off.
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos)
    return std::nullopt;
  std::string key;
  const std::string_view escaped = line.substr(0, close);
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\\' && i + 1 < escaped.size())
      ++i;
    key += escaped[i];
  }
  return key;
}

// The string data of a value line's rest, after its name: ="..." or =str(2):"...".
std::optional<std::string> StringData(std::string_view rest) {
  if (!rest.starts_with('='))
    return std::nullopt;
  rest.remove_prefix(1);
  // Typed strings lose their prefix and then read like plain ones. Data of other kinds, such as
  // "dword:", has no quote at this point and gives nothing.
  for (std::string_view kind : {"str(2):", "str(7):"}) {
    if (rest.starts_with(kind))
      rest.remove_prefix(kind.size());
  }
  if (!rest.starts_with('"'))
    return std::nullopt;
  size_t length = 0;
  return Unquoted(rest.substr(1), &length);
}

// Case is ignored, as in Windows paths, and the first spelling stays. Empty strings, which the
// table holds for values not found, are dropped here.
void AddOnce(const std::string& dir, std::vector<std::string>* dirs) {
  for (const std::string& known : *dirs) {
    if (EqualsIgnoringAsciiCase(known, dir))
      return;
  }
  if (!dir.empty())
    dirs->push_back(dir);
}

}  // namespace

WineRegistryRead ReadWineRegistry(const std::filesystem::path& systemReg) {
  WineRegistryRead read;
  const posix::Fd fd(::open(systemReg.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    read.problem =
        "it cannot be opened: " + ReasonOf(std::error_code(errno, std::generic_category()));
    return read;
  }
  Reader reader(fd.get());
  const std::optional<std::string> header = reader.RestOfLine(kLongestLine);
  // An empty file, or a first line beyond the bound, ends here as well.
  if (!header || !header->starts_with("WINE REGISTRY Version")) {
    read.problem = reader.error() != 0
                       ? "it cannot be read: " +
                             ReasonOf(std::error_code(reader.error(), std::generic_category()))
                       : "it is not a Wine registry file";
    return read;
  }
  // [view][value name]: 0 the Wow6432Node key, 1 the plain one.
  std::string found[2][2];
  int view = -1;
  // Each turn starts at the first byte of a line, so every branch must consume its line to the
  // end, break included.
  for (int c = reader.Peek(); c >= 0; c = reader.Peek()) {
    if (c == '[') {
      reader.Get();
      const std::optional<std::string> line = reader.RestOfLine(kLongestLine);
      const std::optional<std::string> key = line ? KeyOf(*line) : std::nullopt;
      // Any section line replaces the view, even one that cannot be read, so values under another
      // key are never taken for the game's.
      view = !key                                       ? -1
             : EqualsIgnoringAsciiCase(*key, kWow64Key) ? 0
             : EqualsIgnoringAsciiCase(*key, kKey)      ? 1
                                                        : -1;
    } else if (c == '#') {
      const std::optional<std::string> line = reader.RestOfLine(kLongestLine);
      if (line && line->starts_with("#arch="))
        read.arch = line->substr(6);
    } else if (c == '"' && view >= 0) {
      // The name first, a byte at a time; another value's data is passed over unread.
      reader.Get();
      std::string name;
      bool closed = false;
      bool lineEnded = false;
      // A name of 256 bytes can still meet its closing quote; at 257 the loop stops with `closed`
      // false, and the name cannot match.
      while (name.size() <= kLongestValueName) {
        const int n = reader.Get();
        if (n < 0 || n == '\n') {
          lineEnded = true;
          break;
        }
        if (n == '"') {
          closed = true;
          break;
        }
        name += static_cast<char>(n);
        if (n == '\\') {
          const int escaped = reader.Get();
          if (escaped < 0 || escaped == '\n') {
            lineEnded = true;
            break;
          }
          // The backslash was stored first and is now replaced by the character it escapes.
          name.back() = static_cast<char>(escaped);
        }
      }
      int wanted = -1;
      for (int i = 0; i < 2; ++i) {
        if (closed && EqualsIgnoringAsciiCase(name, kValueNames[i]))
          wanted = i;
      }
      if (wanted < 0) {
        // When the name loop already took the line break, skipping again would swallow the next
        // line.
        if (!lineEnded)
          reader.SkipLine();
        continue;
      }
      const std::optional<std::string> rest = reader.RestOfLine(kLongestLine);
      // A later readable value of the same name replaces an earlier one; unreadable data leaves it
      // alone.
      if (const std::optional<std::string> data = rest ? StringData(*rest) : std::nullopt)
        found[view][wanted] = *data;
    } else {
      reader.SkipLine();
    }
  }
  if (reader.error() != 0)
    read.problem = "it could not be read to its end: " +
                   ReasonOf(std::error_code(reader.error(), std::generic_category()));
  else if (reader.tooLong())
    read.problem =
        "a line of more than " + std::to_string(kLongestLine) + " bytes in it was passed over";
  // An arch that is empty or unknown is treated like "win64": the Wow6432Node key first, then the
  // plain one. For "win32" only the plain key counts, and the loop passes over the other.
  const int order[2] = {read.arch == "win32" ? 1 : 0, read.arch == "win32" ? 0 : 1};
  for (const int v : order) {
    if (read.arch == "win32" && v == 0)
      continue;
    for (const std::string& dir : found[v])
      AddOnce(dir, &read.installDirs);
  }
  return read;
}

}  // namespace kestrova
