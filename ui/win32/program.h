#pragma once

// The program as its entry sets it up: the common controls, the main window on the data folder
// with its hidden About window, and the message loop that gives both windows a dialog's keyboard.

#include <windows.h>

#include <filesystem>
#include <memory>

namespace kestrova::win32 {

class TForm1;
class TForm2;

/// Loads the common controls (version 6, as the manifest asks) and COM for the pictures. Call
/// once on the window thread before any window is created.
void SetUpProgram();

struct ProgramWindows {
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(ProgramWindows&&) noexcept;
  ProgramWindows& operator=(ProgramWindows&&) noexcept;

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
};

/// The main window on `dataFolder` with `BallId` "5", and the About window created hidden and
/// owned by it. Neither is shown yet.
ProgramWindows CreateProgramWindows(const std::filesystem::path& dataFolder = ".");

/// Puts back what an import or restore that was killed left half done in `dataFolder`, before
/// the user can start anything; a failure is shown in a message box over `window`.
void FinishUnfinishedWork(HWND window, const std::filesystem::path& dataFolder = ".");

/// Hands `message` on as the message loop does: keys for one of the program's windows go through
/// IsDialogMessage (Tab, Shift+Tab, Enter on the focused button), everything else is translated
/// and dispatched.
void DispatchProgramMessage(MSG& message);

/// Runs the message loop until the main window has been closed; the code that WM_QUIT carries.
int RunMessageLoop();

}  // namespace kestrova::win32
