#include "program.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibrary>
#include <QString>

#include <system_error>

#include "Unit1.h"
#include "Unit2.h"
#include "controls.h"
#include "main_window.h"
#include "messages.h"
#include "texts.h"

namespace kestrova::ui {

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

FontConfigurationLoad::FontConfigurationLoad() {
  // Qt's font database calls FcInit() itself when it is first used; that call then finds the
  // configuration read. The library is Qt's own, loaded with it; where it is missing, so is the
  // wait. It is looked up here: the thread must touch nothing of Qt's, lest Qt take it for the
  // program's main thread.
  using Init = int (*)();
  const auto init =
      reinterpret_cast<Init>(QLibrary::resolve(QStringLiteral("fontconfig"), 1, "FcInit"));
  if (!init)
    return;
  try {
    thread_ = std::thread(init);
  } catch (const std::system_error&) {
    // No thread: the configuration is read when the first window needs it, as without this.
  }
}

FontConfigurationLoad::~FontConfigurationLoad() {
  Wait();
}

void FontConfigurationLoad::Wait() {
  if (thread_.joinable())
    thread_.join();
}

void SetUpApplication() {
  // The title goes into the message boxes; it is not set as the display name, which Qt would
  // append to every window's caption.
  QApplication::setApplicationName(FromUtf8(forms::kApplicationTitle));
  QApplication::setWindowIcon(ProgramIcon());
}

std::unique_ptr<TForm1> CreateProgramWindows() {
  auto form1 = std::make_unique<TForm1>();
  // A child of the main window, so that it stays in front of it and goes with it.
  auto* form2 = new TForm2(form1.get());
  form1->setAboutWindow(form2);
  return form1;
}

void FinishUnfinishedWork(QWidget* window) {
  if (const std::optional<forms::Finish> failed = forms::RecoverAtStartUp("."))
    ShowMessage(window, FromUtf8(failed->message), FromUtf8(failed->details));
}

}  // namespace kestrova::ui
