#pragma once

// The program as its entry sets it up: the system's font configuration read ahead, the
// application's name, the main window on the current folder with its hidden About window, the
// program's icon.

#include <memory>
#include <thread>

class QWidget;

namespace kestrova::ui {

class TForm1;

/// Reads the system's font configuration on a thread of its own. Where Qt's font database rests
/// on fontconfig (X11 and Wayland), the first text that a window measures waits until
/// fontconfig has read its configuration files; made before the QApplication, this reads them
/// while the application connects to the display. Where there is no fontconfig it does nothing.
class FontConfigurationLoad {
 public:
  FontConfigurationLoad();
  /// Waits for the reading to end.
  ~FontConfigurationLoad();
  FontConfigurationLoad(const FontConfigurationLoad&) = delete;
  FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

  /// Returns once the reading has ended. Call it before the first window is created: fontconfig
  /// does not wait for a reading under way but starts one of its own.
  void Wait();

 private:
  std::thread thread_;
};

/// Gives the application its name. Call once a QApplication exists.
void SetUpApplication();

/// The main window on the current folder, with `BallId` "5" and the About window created hidden
/// beside it (destroyed with it); the application has the program's icon by then. Not shown yet.
std::unique_ptr<TForm1> CreateProgramWindows();

/// Puts back what an import or restore that was killed left half done in the data folder, before
/// the user can start anything; a failure is shown in a message box over `window`.
void FinishUnfinishedWork(QWidget* window);

}  // namespace kestrova::ui
