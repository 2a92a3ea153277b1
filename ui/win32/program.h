#pragma once

// The program as its entry sets it up: the common controls, the data folder (from the command
// line, the current folder or a folder chooser), the main window on it with its hidden About
// window, and the message loop that gives both windows a dialog's keyboard.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "main_window.h"

namespace kestrova::win32 {

class TForm1;
class TForm2;

/// Loads the common controls (version 6, as the manifest asks). Call once on the window thread
/// before any window is created. (COM is set up where it is first needed: UseCom.)
void SetUpProgram();

/// The start before the windows are made (window::StartInDataFolder): reads the program's command
/// line (`commandLine`, as GetCommandLineW gives it, the program's name first) and settles on
/// the data folder, asking for it with the folder picker when there are no arguments and the
/// current folder holds no game data. Gives the code to end the program with, once the usage or
/// a sentence has been shown in a message box (and written to the standard output or error, if
/// the program has them), or the picker was cancelled; nothing when the windows are to be made
/// on `*dataFolder`, which it then holds. Call after SetUpProgram.
std::optional<int> SettleDataFolder(const wchar_t* commandLine, std::filesystem::path* dataFolder);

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
ProgramWindows CreateProgramWindows(const std::filesystem::path& dataFolder);

/// Puts back what an import or restore that was killed left half done in `dataFolder`. Called
/// before the windows are made, so that they show the files as they are after it, and before the
/// user can start anything. When that failed, the message to show once the main window is up.
std::optional<window::Finish> FinishUnfinishedWork(const std::filesystem::path& dataFolder);

/// Shows what FinishUnfinishedWork() returned in a message box over `window`.
void ShowUnfinishedWorkFailure(HWND window, const window::Finish& failed);

/// The program that StartProgram started: its windows, the main window shown.
struct StartedProgram {
  ProgramWindows windows;
  /// What FinishUnfinishedWork() returned, to show over the main window.
  std::optional<window::Finish> unfinished;
};

/// The program's start up to its main window shown: SetUpProgram, SettleDataFolder on
/// `commandLine`, FinishUnfinishedWork and CreateProgramWindows on the data folder, then the main
/// window shown. Gives the code to end the program with (SettleDataFolder's, or 1 when the main
/// window could not be made), or nothing when `*started` holds the program.
std::optional<int> StartProgram(const wchar_t* commandLine, StartedProgram* started);

/// Hands `message` on as the message loop does: keys for one of the program's windows go through
/// IsDialogMessage (Tab, Shift+Tab, Enter on the focused button), everything else is translated
/// and dispatched.
void DispatchProgramMessage(MSG& message);

/// Runs the message loop until the main window has been closed; the code that WM_QUIT carries.
int RunMessageLoop();

}  // namespace kestrova::win32
