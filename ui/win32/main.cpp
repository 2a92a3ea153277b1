// kestrova.exe: the window program. It works on the game's data folder, settled on before any
// window is made: the one that `--data-dir DIR` names, or else the current folder, or, when that
// holds no game data, the one that the user picks.

#include <windows.h>

#include <exception>
#include <optional>
#include <string>

#include "Unit1.h"
#include "message_box.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    kestrova::win32::StartedProgram program;
    if (const std::optional<int> end = kestrova::win32::StartProgram(GetCommandLineW(), &program))
      return *end;
    if (program.unfinished)
      kestrova::win32::ShowUnfinishedWorkFailure(program.windows.form1->hwnd(),
                                                 *program.unfinished);
    return kestrova::win32::RunMessageLoop();
  } catch (const std::exception& error) {
    kestrova::win32::ShowErrorBox(nullptr, std::string("The program stopped: ") + error.what());
    return 1;
  }
}
