// kestrova.exe: the window program. It works on the game's data folder, settled on before any
// window is made: the one that `--data-dir DIR` names, or else the current folder, or, when that
// holds no game data, the one that the user picks.

#include <windows.h>

#include <exception>
#include <filesystem>
#include <string>

#include "Unit1.h"
#include "message_box.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    kestrova::win32::SetUpProgram();
    std::filesystem::path dataFolder;
    if (const std::optional<int> end =
            kestrova::win32::SettleDataFolder(GetCommandLineW(), &dataFolder))
      return *end;
    const std::optional<kestrova::window::Finish> unfinished =
        kestrova::win32::FinishUnfinishedWork(dataFolder);
    const kestrova::win32::ProgramWindows windows =
        kestrova::win32::CreateProgramWindows(dataFolder);
    if (!windows.form1->hwnd())
      return 1;
    windows.form1->Show();
    if (unfinished)
      kestrova::win32::ShowUnfinishedWorkFailure(windows.form1->hwnd(), *unfinished);
    return kestrova::win32::RunMessageLoop();
  } catch (const std::exception& error) {
    kestrova::win32::ShowErrorBox(nullptr, std::string("The program stopped: ") + error.what());
    return 1;
  }
}
