// kestrova: the window program. It works on the game's data folder, settled on before any window
// is made: the one that `--data-dir DIR` names, or else the current folder, or, when that holds
// no game data, the one that the user chooses. What the command line alone decides is done before
// a display is opened.

#include <QApplication>

#include <filesystem>

#include "Unit1.h"
#include "program.h"

int main(int argc, char** argv) {
  // --help, --version and a refused command line need no display.
  if (const std::optional<int> end = kestrova::qt::EndBeforeDisplay(argc, argv))
    return *end;
  kestrova::qt::FontPreload fonts;  // while the application connects to the display
  QApplication application(argc, argv);
  fonts.FillDatabase();  // while the windows are made
  kestrova::qt::SetUpApplication();
  std::filesystem::path dataFolder;
  if (const std::optional<int> end = kestrova::qt::SettleDataFolder(argc, argv, &dataFolder)) {
    fonts.Wait();
    return *end;
  }
  const std::optional<kestrova::window::Finish> unfinished =
      kestrova::qt::FinishUnfinishedWork(dataFolder);
  const auto form1 = kestrova::qt::CreateProgramWindows(dataFolder);
  fonts.Wait();
  form1->show();
  if (unfinished)
    kestrova::qt::ShowUnfinishedWorkFailure(form1.get(), *unfinished);
  return application.exec();
}
