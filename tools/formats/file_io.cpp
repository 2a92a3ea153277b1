#include "file_io.h"

#include <fstream>
#include <random>
#include <system_error>

namespace kestrova::formats {

namespace fs = std::filesystem;

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

fs::path TemporaryNameBeside(const fs::path& path) {
  static std::mt19937_64 generator{std::random_device{}()};
  const char* digits = "0123456789abcdef";
  std::string suffix = ".tmp-";
  uint64_t value = generator();
  for (int i = 0; i < 12; ++i, value >>= 4)
    suffix.push_back(digits[value & 0xF]);
  fs::path temporary = path;
  temporary += suffix;
  return temporary;
}

}  // namespace

std::string DisplayName(const fs::path& path) {
  return path.generic_string();
}

bool ReadWholeFile(const fs::path& path, std::string* content, std::string* error) {
  std::error_code code;
  if (!fs::exists(path, code)) {
    *error = "'" + DisplayName(path) + "' does not exist";
    return false;
  }
  if (!fs::is_regular_file(path, code)) {
    *error = "'" + DisplayName(path) + "' is not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string data;
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0) {
      data.resize(static_cast<size_t>(size));
      in.read(data.data(), size);
    }
  }
  if (!in) {
    *error = "'" + DisplayName(path) + "' cannot be read";
    return false;
  }
  *content = std::move(data);
  return true;
}

bool WriteFileSafely(const fs::path& path, std::string_view content, std::string* error) {
  const fs::path temporary = TemporaryNameBeside(path);
  std::error_code code;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, code);
      *error = "'" + DisplayName(path) + "' cannot be written";
      return false;
    }
  }
  fs::rename(temporary, path, code);
  if (code) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    *error = "'" + DisplayName(path) + "' cannot be replaced: " + code.message();
    return false;
  }
  return true;
}

fs::path PathFromArgument(std::string_view text) {
  std::string generic(text);
  for (char& c : generic) {
    if (c == '\\')
      c = '/';
  }
  return fs::path(generic).lexically_normal();
}

fs::path ResolveIgnoringCase(const fs::path& folder, const fs::path& relative) {
  fs::path resolved = folder;
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".")
      continue;
    std::error_code code;
    if (part == ".." || fs::exists(resolved / part, code)) {
      resolved /= part;
      continue;
    }
    fs::path match = part;
    const fs::path listed = resolved.empty() ? fs::path(".") : resolved;
    for (fs::directory_iterator it(listed, code), end; !code && it != end; it.increment(code)) {
      const fs::path candidate = it->path().filename();
      if (EqualIgnoringAsciiCase(candidate.string(), part.string())) {
        match = candidate;
        break;
      }
    }
    resolved /= match;
  }
  return resolved;
}

}  // namespace kestrova::formats
