// The window program's start-up as kestrova.exe's entry goes through it (the command line, the
// data folder, the unfinished work, both windows, the main window shown and activated, its ball
// list filled), ended once the main window has been drawn and the messages that its showing
// caused have been handled.

#include <windows.h>

#include <optional>

#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kestrova::win32::StartedProgram program;
  if (const std::optional<int> end = kestrova::win32::StartProgram(GetCommandLineW(), &program))
    return *end;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    kestrova::win32::DispatchProgramMessage(message);
  GdiFlush();
  return program.unfinished ? 1 : 0;
}
