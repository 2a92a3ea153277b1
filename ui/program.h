#pragma once

// The program as its entry sets it up: the application's name and icon, the main window on the
// current folder with its hidden About window.

#include <memory>

namespace kestrova::ui {

class TForm1;

/// Gives the application its name and the program's icon. Call once a QApplication exists.
void SetUpApplication();

/// The main window on the current folder, with `BallId` "5" and the About window created hidden
/// beside it (destroyed with it). Not shown yet.
std::unique_ptr<TForm1> CreateProgramWindows();

}  // namespace kestrova::ui
