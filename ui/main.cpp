// kestrova: the window program. It works on the game's data folder, which is the current folder;
// it takes no command line.

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "Unit1.h"
#include "Unit2.h"
#include "settings.h"

namespace {

QIcon ProgramIcon() {
  QIcon icon;
  for (const char* file : {":/icon-16.png", ":/icon-32.png", ":/icon-48.png"}) {
    if (QFile::exists(QLatin1String(file)))
      icon.addFile(QLatin1String(file));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The title goes into the message boxes; it is not set as the display name, which Qt would
  // append to every window's caption.
  QApplication::setApplicationName(kestrova::ui::kApplicationTitle);
  QApplication::setWindowIcon(ProgramIcon());

  kestrova::ui::TForm1 form1;
  auto* form2 = new kestrova::ui::TForm2(&form1);
  form1.setAboutWindow(form2);
  form1.show();
  return application.exec();
}
