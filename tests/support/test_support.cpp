#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace kestrova::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // A random name, made again should another process or test have taken it: create_directory
  // tells whether this call made the folder.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::error_code error;
  const fs::path root = fs::temp_directory_path(error);
  for (int attempt = 0; attempt < 100 && !error; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrova-test-%016llx",
                  static_cast<unsigned long long>(random()));
    if (fs::create_directory(root / name, error)) {
      path_ = root / name;
      return;
    }
  }
  ADD_FAILURE() << "cannot create a temporary folder in " << root << ": " << error.message();
}

TempFolder::~TempFolder() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const fs::path& path, std::string_view content) {
  if (path.has_parent_path())
    fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

namespace {

bool IsProgram(const fs::path& file) {
  std::error_code error;
  return (fs::status(file, error).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// False when the two lie on different file systems, or the file system has no links.
bool Link(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_hard_link(from, to, error);
  return !error;
}

}  // namespace

void CopyFolder(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to, error);
  for (auto it = fs::recursive_directory_iterator(from, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path target = to / it->path().lexically_relative(from);
    if (it->is_directory(error))
      fs::create_directory(target, error);
    else if (!IsProgram(it->path()) || !Link(it->path(), target))
      fs::copy_file(it->path(), target, error);
  }
  ASSERT_FALSE(error) << "cannot copy " << from << " to " << to << ": " << error.message();
}

void PutU16(std::string* bytes, size_t at, std::uint32_t value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string* bytes, size_t at, std::uint32_t value) {
  PutU16(bytes, at, value & 0xFFFF);
  PutU16(bytes, at + 2, value >> 16);
}

std::string BitmapFile(int width, int height, int bits, std::uint32_t infoSize,
                       std::uint32_t compression) {
  const std::uint32_t masks = compression == 3 ? 12 : 0;
  const std::uint32_t colours = bits > 0 && bits <= 8 ? 1u << bits : 0;
  const std::uint32_t paletteBytes = colours * (infoSize == 12 ? 3 : 4);
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
  const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
  const std::uint32_t pixelsAt = 14 + infoSize + masks + paletteBytes;
  const std::uint32_t pixelBytes = bits == 0 ? 64 : rowBytes * rows;
  std::string bytes(pixelsAt + pixelBytes, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(&bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  PutU32(&bytes, 10, pixelsAt);
  PutU32(&bytes, 14, infoSize);
  if (infoSize == 12) {
    PutU16(&bytes, 18, static_cast<std::uint32_t>(width));
    PutU16(&bytes, 20, rows);
    PutU16(&bytes, 22, 1);
    PutU16(&bytes, 24, static_cast<std::uint32_t>(bits));
  } else {
    PutU32(&bytes, 18, static_cast<std::uint32_t>(width));
    PutU32(&bytes, 22, static_cast<std::uint32_t>(height));
    PutU16(&bytes, 26, 1);
    PutU16(&bytes, 28, static_cast<std::uint32_t>(bits));
    PutU32(&bytes, 30, compression);
    PutU32(&bytes, 34, pixelBytes);
  }
  if (masks != 0) {
    PutU32(&bytes, 54, 0x00FF0000);
    PutU32(&bytes, 58, 0x0000FF00);
    PutU32(&bytes, 62, 0x000000FF);
  }
  for (size_t i = pixelsAt; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7 + static_cast<size_t>(bits) + compression);
  return bytes;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord)
        words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(std::move(word));
  return words;
}

}  // namespace kestrova::testing
