#pragma once

// Skips the rest of a test on Windows, where its premise does not hold (`reason` says why); does
// nothing elsewhere. Use it as a statement at the top of the test.
#ifdef _WIN32
#define KESTROVA_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define KESTROVA_SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end
/// of its scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

/// The whole content of a file, or an empty string when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// Writes `content` to `path`, creating its folders; fails the test when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view content);

/// Copies `from` with everything in it into the folder `to` (created when missing), permissions
/// kept. Programs are hard-linked where the file system lets them: a program file that one thread
/// writes while another starts a process can be inherited open for writing by that process, which
/// then cannot run it (ETXTBSY). Nothing writes into a program in place (InstallScriptTool
/// removes it first). Fails the test when it cannot.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

/// Writes the low 16 or 32 bits of `value` into `*bytes` at `at`, little-endian, as the headers
/// of Windows bitmaps and FSH archives hold them.
void PutU16(std::string* bytes, size_t at, std::uint32_t value);
void PutU32(std::string* bytes, size_t at, std::uint32_t value);

/// A whole Windows bitmap of `width` x `height` (negative: top-down) pixels of `bits` each, with
/// an info header of `infoSize` bytes (12: the old OS/2 core header) that gives `compression`
/// (with bit fields, 3, the three colour masks follow it), and a palette when `bits` is 1 to 8.
/// With `bits` 0 (a JPEG or PNG inside) it holds 64 bytes of pixels. Its pixels are a pattern of
/// its own.
std::string BitmapFile(int width, int height, int bits, std::uint32_t infoSize = 40,
                       std::uint32_t compression = 0);

/// The words of `text`, split at blanks, with "double quotes" grouping a word: the steps of the
/// test tool as a table writes them ("say \"cannot read\" exit 1").
std::vector<std::string> Words(std::string_view text);

}  // namespace kestrova::testing

namespace kestrova::testing {

/// What a finished process left: its exit code (-1 when it did not exit normally) and what it
/// wrote to its standard output and error.
struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs `argv` (argv[0] is the program's path) with `workingFolder` as its current folder, its
/// input empty, and waits for it to end. On Windows a "\r\n" that it wrote reads as "\n".
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::filesystem::path& workingFolder = ".");

}  // namespace kestrova::testing
