// The window program's start-up as kestrova.exe's entry goes through it (the command line, the
// data folder, the unfinished work, both windows, the main window shown and activated, its ball
// list filled), ended once the main window has been drawn and the messages that its showing
// caused have been handled.

#include <windows.h>

#include <filesystem>
#include <optional>

#include "Unit1.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kestrova::win32::SetUpProgram();
  std::filesystem::path dataFolder;
  if (const std::optional<int> end =
          kestrova::win32::SettleDataFolder(GetCommandLineW(), &dataFolder))
    return *end;
  const std::optional<kestrova::window::Finish> unfinished =
      kestrova::win32::FinishUnfinishedWork(dataFolder);
  const kestrova::win32::ProgramWindows windows = kestrova::win32::CreateProgramWindows(dataFolder);
  if (!windows.form1->hwnd())
    return 1;
  windows.form1->Show();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    kestrova::win32::DispatchProgramMessage(message);
  GdiFlush();
  return unfinished ? 1 : 0;
}
