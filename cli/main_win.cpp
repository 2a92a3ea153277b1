// kestrova-cli's entry on Windows: the wide entry point (linked with -municode under MinGW) gets
// the command line in UTF-16, which becomes UTF-8 here. The narrow `main` would get it in the
// ANSI code page, whose best-fit mapping turns 'Łatka' into 'Latka' and a full-width '７' into
// '7', and loses whatever the code page cannot hold.

#include <windows.h>

#include <climits>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"

namespace {

// `wide` in UTF-8, or nothing when it is not UTF-16 text (a lone surrogate).
std::optional<std::string> Utf8FromWide(const wchar_t* wide) {
  const size_t length = std::wcslen(wide);
  if (length == 0)
    return std::string();
  if (length > INT_MAX / 4)
    return std::nullopt;
  const int wideLength = static_cast<int>(length);
  const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wideLength, nullptr,
                                         0, nullptr, nullptr);
  if (size <= 0)
    return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wideLength, text.data(), size,
                            nullptr, nullptr) != size)
    return std::nullopt;
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  return kestrova::cli::Guarded([&] {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
      std::optional<std::string> arg = Utf8FromWide(argv[i]);
      if (!arg)
        return kestrova::cli::NotUnicodeText(static_cast<size_t>(i));
      args.push_back(std::move(*arg));
    }
    return kestrova::cli::Run(args);
  });
}
