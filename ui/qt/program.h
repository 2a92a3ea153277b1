#pragma once

// The program as its entry sets it up: the fonts made ready ahead, the application's name, the
// data folder (from the command line, the current folder or a folder chooser), the main window
// on it with its hidden About window, the program's icon.

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "main_window.h"

class QWidget;

namespace kestrova::qt {

class TForm1;

/// Makes the fonts ready for the first window on threads of its own. Where Qt's font database
/// rests on fontconfig (X11 and Wayland), the first text that a window measures waits until
/// fontconfig has read its configuration files and Qt has listed the system's fonts; this does
/// both while the program does other things. Where there is no fontconfig it does nothing but
/// the listing.
class FontPreload {
 public:
  /// Starts reading fontconfig's configuration. Made before the QApplication, it reads while the
  /// application connects to the display.
  FontPreload();
  /// Waits for what is still under way.
  ~FontPreload();
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;

  /// Once the QApplication exists: waits for the configuration (fontconfig does not wait for a
  /// reading under way but starts one of its own), then starts filling Qt's font database. The
  /// first font that the window thread needs waits for the database, which Qt fills once.
  void FillDatabase();
  /// Returns once the database is filled. Call it before the QApplication goes.
  void Wait();

 private:
  std::thread configuration_;
  std::thread database_;
};

/// What the command line alone decides (window::EndFromArguments), before any display is opened,
/// so that --help, --version and a command line that the program does not take need none: the
/// code to end the program with once the usage, the version or the sentence is on standard
/// output or error; nothing when the program goes on to make its QApplication. Qt's own options
/// in `argv` (`-platform NAME`, `-style NAME`, …), which the QApplication takes out, are passed
/// over here.
std::optional<int> EndBeforeDisplay(int argc, char** argv);

/// Gives the application its name. Call once a QApplication exists.
void SetUpApplication();

/// The start before the windows are made (window::StartInDataFolder): reads the arguments that
/// Qt left of `argv` (`argc` of them, the program's name first) and settles on the data folder,
/// asking for it with a folder chooser when there are none and the current folder holds no game
/// data. Gives the code to end the program with, once the usage is on standard output, or a
/// sentence on standard error (and, for a chosen folder, in a message box), or the chooser was
/// cancelled; nothing when the windows are to be made on `*dataFolder`, which it then holds.
/// Call once the application has its name.
std::optional<int> SettleDataFolder(int argc, char** argv, std::filesystem::path* dataFolder);

/// The main window on `dataFolder`, with `BallId` "5" and the About window created hidden beside
/// it (destroyed with it); the application has the program's icon by then. Not shown yet.
std::unique_ptr<TForm1> CreateProgramWindows(const std::filesystem::path& dataFolder);

/// Puts back what an import or restore that was killed left half done in `dataFolder`. Called
/// before the windows are made, so that they show the files as they are after it, and before the
/// user can start anything. When that failed, the message to show once the main window is up.
std::optional<window::Finish> FinishUnfinishedWork(const std::filesystem::path& dataFolder);

/// Shows what FinishUnfinishedWork() returned in a message box over `window`.
void ShowUnfinishedWorkFailure(QWidget* window, const window::Finish& failed);

}  // namespace kestrova::qt
