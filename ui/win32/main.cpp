// kestrova.exe: the window program. It works on the game's data folder, which is the current
// folder; it takes no command line.

#include <windows.h>

#include <exception>
#include <string>

#include "Unit1.h"
#include "message_box.h"
#include "program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    kestrova::win32::SetUpProgram();
    const kestrova::win32::ProgramWindows windows = kestrova::win32::CreateProgramWindows();
    if (!windows.form1->hwnd())
      return 1;
    windows.form1->Show();
    kestrova::win32::FinishUnfinishedWork(windows.form1->hwnd());
    return kestrova::win32::RunMessageLoop();
  } catch (const std::exception& error) {
    kestrova::win32::ShowErrorBox(nullptr, std::string("The program stopped: ") + error.what());
    return 1;
  }
}
