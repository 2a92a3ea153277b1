#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>
#include <string>

#include "start_folder.h"

namespace kestrova::window {

namespace {

// `text` with its line breaks as Windows writes them.
std::string WithCarriageReturns(std::string_view text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n')
      lines += '\r';
    lines += c;
  }
  return lines;
}

bool WriteAll(HANDLE handle, std::string_view text) {
  if (text.size() > INT_MAX)
    return false;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows UTF-16 whatever its code page.
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (size > 0)
      MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
  }
  DWORD written = 0;
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

bool WriteToStandardStream(StandardStream stream, std::string_view text) {
  const DWORD which = stream == StandardStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  const std::string lines = WithCarriageReturns(text);
  const HANDLE given = GetStdHandle(which);
  if (given != nullptr && given != INVALID_HANDLE_VALUE)
    return WriteAll(given, lines);
  // A window program that a console started (cmd.exe) gets no standard streams of its own; it
  // writes to that console, after the prompt that has come back meanwhile.
  // Attached already (by an earlier text), it writes on.
  const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached && GetLastError() != ERROR_ACCESS_DENIED)
    return false;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE)
    return false;
  const bool written = WriteAll(console, attached ? "\r\n" + lines : lines);
  CloseHandle(console);
  return written;
}

}  // namespace kestrova::window
