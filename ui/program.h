#pragma once

// The program as its entry sets it up: the application's name and icon, the main window on the
// current folder with its hidden About window.

#include <memory>

class QWidget;

namespace kestrova::ui {

class TForm1;

/// Gives the application its name and the program's icon. Call once a QApplication exists.
void SetUpApplication();

/// The main window on the current folder, with `BallId` "5" and the About window created hidden
/// beside it (destroyed with it). Not shown yet.
std::unique_ptr<TForm1> CreateProgramWindows();

/// Puts back what an import or restore that was killed left half done in the data folder, before
/// the user can start anything; a failure is shown in a message box over `window`.
void FinishUnfinishedWork(QWidget* window);

}  // namespace kestrova::ui
