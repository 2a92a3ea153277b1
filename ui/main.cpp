// kestrova: the window program. It works on the game's data folder, which is the current folder;
// it takes no command line.

#include <QApplication>

#include "Unit1.h"
#include "program.h"

int main(int argc, char** argv) {
  kestrova::ui::FontPreload fonts;  // while the application connects to the display
  QApplication application(argc, argv);
  fonts.FillDatabase();  // while the windows are made
  kestrova::ui::SetUpApplication();
  const auto form1 = kestrova::ui::CreateProgramWindows();
  fonts.Wait();
  form1->show();
  kestrova::ui::FinishUnfinishedWork(form1.get());
  return application.exec();
}
