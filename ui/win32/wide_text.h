#pragma once

// Text between the layer's UTF-8 and the UTF-16 of every Win32 call.

#include <windows.h>

#include <string>
#include <string_view>

namespace kestrova::win32 {

/// `utf8` as UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);

/// `wide` as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view wide);

/// The text of the window or control `window`, in UTF-8.
std::string WindowTextOf(HWND window);

/// The system's sentence for the error `code` (GetLastError), without the full stop and line
/// break that it ends with: "The system cannot find the file specified".
std::string SystemErrorText(DWORD code);

}  // namespace kestrova::win32
