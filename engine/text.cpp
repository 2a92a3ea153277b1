#include "text.h"

#include <cstdio>

namespace kestrova {

namespace {
char AsciiLowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

void AsciiLowerInPlace(std::string& text) {
  for (char& c : text)
    c = AsciiLowerChar(c);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  AsciiLowerInPlace(lower);
  return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i]))
      return false;
  }
  return true;
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  std::u8string u8(text.size(), u8'\0');
  for (size_t i = 0; i < text.size(); ++i)
    u8[i] = static_cast<char8_t>(text[i]);
  return std::filesystem::path(u8);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

std::string ReasonOf(const std::error_code& error) {
  std::string reason = error.message();
  while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n' ||
                             reason.back() == '\r' || reason.back() == ' '))
    reason.pop_back();
  return reason.empty() ? "error " + std::to_string(error.value()) : reason;
}

std::string QuotedText(std::string_view text) {
  std::string shown = "'";
  for (const char c : text) {
    switch (c) {
      case '\0':
        shown += "\\0";
        break;
      case '\n':
        shown += "\\n";
        break;
      case '\r':
        shown += "\\r";
        break;
      case '\t':
        shown += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
          shown += escaped;
        } else {
          shown += c;
        }
    }
  }
  return shown + "'";
}

std::string Quoted(const std::filesystem::path& path) {
  return QuotedText(Utf8FromPath(path));
}

}  // namespace kestrova
