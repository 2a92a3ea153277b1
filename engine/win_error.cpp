#include "win_error.h"

#include <filesystem>

#include "text.h"

namespace kestrova::win {

std::string ErrorText(DWORD error, std::string_view subject) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring();
  if (buffer != nullptr)
    ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  if (text.empty())
    return "error " + std::to_string(error);
  std::string sentence = Utf8FromPath(std::filesystem::path(text));
  for (size_t at; (at = sentence.find("%1")) != std::string::npos;)
    sentence.replace(at, 2, subject);
  return sentence;
}

namespace {

class Win32Category final : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }
  std::string message(int error) const override { return ErrorText(static_cast<DWORD>(error)); }
};

}  // namespace

std::error_code ErrorCode(DWORD error) {
  static const Win32Category category;
  return {static_cast<int>(error), category};
}

}  // namespace kestrova::win
