#include "program.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLibrary>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Unit1.h"
#include "Unit2.h"
#include "appearance.h"
#include "controls.h"
#include "folder_chooser.h"
#include "main_window.h"
#include "messages.h"
#include "picture_file.h"
#include "start_folder.h"
#include "texts.h"

namespace kestrova::qt {

namespace {

// The icon's pictures, 16, 32 and 48 pixels square.
const QStringList& IconFiles() {
  static const QStringList files{QStringLiteral(":/icon-16.png"), QStringLiteral(":/icon-32.png"),
                                 QStringLiteral(":/icon-48.png")};
  return files;
}

QIcon IconOf(const QList<QImage>& pictures) {
  QIcon icon;
  for (const QImage& picture : pictures) {
    if (!picture.isNull())
      icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}

// The folder chooser (folder_chooser.h), with the program's icon, in the windows' font.
window::ChosenFolder ChooseWithIcon() {
  UseFormFontThroughout();
  if (QApplication::windowIcon().isNull()) {
    QIcon icon;
    for (const QString& file : IconFiles())
      icon.addFile(file);
    QApplication::setWindowIcon(icon);
  }
  return ChooseDataFolder();
}

// The main window's first status line, when the chooser opened a folder found without asking.
std::string& StartNote() {
  static std::string note;
  return note;
}

// Qt's own command-line options, as a QApplication takes them out of argv; those that take the
// next argument as their value first.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "qwindowicon",
                                                    "qwindowtitle",
                                                    "session",
                                                    "display",
                                                    "geometry",
                                                    "name",
                                                    "title",
                                                    "visual",
                                                    "style",
                                                    "stylesheet"};
constexpr std::string_view kQtOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

// The arguments that are the program's own: argv less its name and Qt's options.
std::vector<std::string> OwnArguments(int argc, char** argv) {
  std::vector<std::string> own;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    std::string_view option = argument;
    if (option.starts_with("--"))
      option.remove_prefix(2);  // Qt takes "--style" as "-style"
    else if (option.starts_with("-"))
      option.remove_prefix(1);
    else
      option = {};
    const std::string_view name = option.substr(0, option.find('='));
    const bool withValue =
        std::ranges::find(kQtOptionsWithValue, name) != std::end(kQtOptionsWithValue);
    if (!option.empty() && withValue && name.size() == option.size() && i + 1 < argc) {
      ++i;
      continue;
    }
    if (!option.empty() &&
        (withValue || std::ranges::find(kQtOptions, option) != std::end(kQtOptions)))
      continue;
    own.emplace_back(argument);
  }
  return own;
}

// Shows how the start ended: the usage or the version on standard output, a sentence on standard
// error (with the usage after a command line that the program does not take) and, for a folder
// from the chooser, in a box. The code to end with.
int ShowEnd(const window::StartOutcome& start) {
  if (const std::optional<window::EndText> end = window::EndTextOf(start)) {
    window::WriteToStandardStream(end->stream, end->lines);
    // A folder from the chooser: the program was most likely started from the menu, with no
    // terminal to show the sentence.
    if (start.chosen && !start.isUsage)
      ShowErrorBox(nullptr, FromUtf8(start.text));
  }
  return start.exitCode;
}

}  // namespace

namespace {

// What the program says instead of opening its windows where there is no display.
constexpr std::string_view kNoDisplaySentence =
    "kestrova: there is no display to show its windows on (neither DISPLAY nor WAYLAND_DISPLAY "
    "is set); start it on the desktop, or use kestrova-cli in a terminal.";

// Whether Qt has a display to open: on an X11 or Wayland desktop one of their variables names it,
// and a platform named by QT_QPA_PLATFORM or -platform needs none. Without any, Qt would end the
// program with an abort and a line of its own.
bool DisplayNamed(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value && *value)
      return true;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-platform" || argument == "--platform" || argument.starts_with("-platform=") ||
        argument.starts_with("--platform="))
      return true;
  }
  return false;
#else
  (void)argc;
  (void)argv;
  return true;
#endif
}

}  // namespace

std::optional<int> EndBeforeDisplay(int argc, char** argv) {
  if (const std::optional<window::StartOutcome> end =
          window::EndFromArguments(OwnArguments(argc, argv)))
    return ShowEnd(*end);
  if (!DisplayNamed(argc, argv)) {
    window::WriteToStandardStream(window::StandardStream::Error,
                                  std::string(kNoDisplaySentence) + "\n");
    return 1;
  }
  return std::nullopt;
}

FontPreload::FontPreload() {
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
    configuration_ = std::thread(init);
  } catch (const std::system_error&) {
    // No thread: the configuration is read when the first window needs it, as without this.
  }
}

FontPreload::~FontPreload() {
  Wait();
}

void FontPreload::FillDatabase() {
  if (configuration_.joinable())
    configuration_.join();
  try {
    // QFontDatabase may be used from any thread; the first call fills it.
    database_ = std::thread([] { (void)QFontDatabase::families(); });
  } catch (const std::system_error&) {
    // No thread: the database is filled when the first window needs it.
  }
}

void FontPreload::Wait() {
  for (std::thread* thread : {&configuration_, &database_}) {
    if (thread->joinable())
      thread->join();
  }
}

void SetUpApplication() {
  // The title goes into the message boxes; it is not set as the display name, which Qt would
  // append to every window's caption.
  QApplication::setApplicationName(FromUtf8(window::kApplicationTitle));
}

std::optional<int> SettleDataFolder(int argc, char** argv, std::filesystem::path* dataFolder) {
  // The arguments as the system gave them: Qt has taken its own out of argv.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.emplace_back(argv[i]);
  const window::StartOutcome start = window::StartInDataFolder(arguments, ChooseWithIcon);
  if (start.openWindows) {
    *dataFolder = start.dataFolder;
    StartNote() = start.statusLine;
    return std::nullopt;
  }
  return ShowEnd(start);
}

std::unique_ptr<TForm1> CreateProgramWindows(const std::filesystem::path& dataFolder) {
  // The icon is decoded while the windows are made.
  std::future<QList<QImage>> icon = DecodeAhead(IconFiles());
  UseFormFontThroughout();
  auto form1 = std::make_unique<TForm1>(dataFolder);
  // A child of the main window, so that it stays in front of it and goes with it.
  auto* form2 = new TForm2(form1.get());
  form1->setAboutWindow(form2);
  if (!StartNote().empty())
    form1->showStartNote(StartNote());
  QApplication::setWindowIcon(IconOf(icon.get()));
  return form1;
}

std::optional<window::Finish> FinishUnfinishedWork(const std::filesystem::path& dataFolder) {
  return window::RecoverAtStartUp(dataFolder);
}

void ShowUnfinishedWorkFailure(QWidget* window, const window::Finish& failed) {
  ShowMessage(window, FromUtf8(failed.message), FromUtf8(failed.details));
}

}  // namespace kestrova::qt
