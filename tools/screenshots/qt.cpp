// kestrova-qt-screenshots OUTPUT_FOLDER: shows the Qt windows on a demo data folder (with the
// stand-in tools) as a user works them and writes screenshots of them, framed by the window
// manager, as PNG files into OUTPUT_FOLDER, for a person to look at. Not a test;
// scripts/qt-screenshots.sh runs it on an X display of its own with a window manager.

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Unit1.h"
#include "Unit2.h"
#include "ball_ids_window.h"
#include "demo_folder.h"
#include "install_job.h"
#include "program.h"
#include "qt_test_support.h"
#include "test_support.h"

namespace fs = std::filesystem;
using kestrova::qt::TForm1;
using kestrova::qt::TForm2;

namespace {

constexpr const char* kProgram = "kestrova-qt-screenshots";
constexpr int kWindowManagerWait = 10000;
constexpr int kWorkWait = 60000;
constexpr int kPaintWait = 300;  // for the windows to finish painting before a grab

int Failed(const std::string& sentence) {
  std::fprintf(stderr, "%s: %s\n", kProgram, sentence.c_str());
  return 1;
}

// The window's frame as the window manager drew it, in screen coordinates; empty until it has
// framed the window.
QRect FrameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (!handle || handle->frameMargins().isNull())
    return {};
  return handle->frameGeometry();
}

// `area` with `margin` pixels around it, kept on the screen.
QRect Around(const QRect& area, int margin) {
  return area.adjusted(-margin, -margin, margin, margin)
      .intersected(QGuiApplication::primaryScreen()->geometry());
}

// Writes what the screen shows in `area` to the PNG file `file` and says so on standard output.
// Empty when it did, otherwise the sentence that says what went wrong.
std::string SaveScreen(const QRect& area, const fs::path& file) {
  if (area.isEmpty())
    return "there is nothing on the screen to grab for " + file.string() + ".";
  const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                     area.width(), area.height());
  if (shown.isNull())
    return "the screen could not be grabbed for " + file.string() + ".";
  if (!shown.save(QString::fromStdString(file.string()), "PNG"))
    return "could not write " + file.string() + ".";
  std::printf("wrote %s\n", file.string().c_str());
  std::fflush(stdout);
  return {};
}

// True once `window` is the active window and the window manager has framed it, and it has had
// the time to paint itself.
bool FramedAndActive(QWidget* window) {
  if (!QTest::qWaitFor([window] { return window->isActiveWindow() && !FrameOf(window).isEmpty(); },
                       kWindowManagerWait))
    return false;
  QTest::qWait(kPaintWait);
  return true;
}

// Works the program's windows (made on `data`, which holds the demo data) and writes the
// screenshots into `out`. Empty when all were written, otherwise the sentence that says what
// could not be done.
std::string TakeScreenshots(const fs::path& data, const fs::path& out) {
  const std::unique_ptr<TForm1> program = kestrova::qt::CreateProgramWindows(data);
  TForm1& form = *program;
  auto* about = form.findChild<TForm2*>();
  auto* job = form.findChild<kestrova::qt::InstallJob*>();
  if (!about || !job)
    return "the main window has no About window or no import job.";

  form.show();
  if (!FramedAndActive(&form))
    return "no window manager framed and activated the main window within 10 s.";
  if (std::string failed = SaveScreen(FrameOf(&form), out / "main-window-start.png");
      !failed.empty())
    return failed;

  // The first ball and ID 12 picked: the preview shows the ball's screenshot.
  if (form.listaboots->count() == 0)
    return "the main window lists no ball in the demo data folder.";
  form.listaboots->setCurrentIndex(0);
  form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("12")));
  QTest::qWait(kPaintWait);
  if (std::string failed = SaveScreen(FrameOf(&form), out / "main-window.png"); !failed.empty())
    return failed;

  // An import: the window while it installs the files, its message over the window, then the
  // status line telling what ID 12 holds.
  bool working = false;
  std::string failed;
  QObject::connect(job, &kestrova::qt::InstallJob::stepStarted, &form,
                   [&](kestrova::InstallStep step) {
                     if (working || step != kestrova::InstallStep::InstallingFiles)
                       return;
                     working = true;
                     // The window has taken the step already; painted now, before the next one.
                     form.repaint();
                     failed = SaveScreen(FrameOf(&form), out / "main-window-working.png");
                   });
  bool boxShown = false;
  auto closer = std::make_unique<kestrova::testing::MessageBoxCloser>([&](QMessageBox* box) {
    if (boxShown)
      return;
    boxShown = true;
    // The box is placed at the centre by its frame once the window manager has framed it.
    const QRect area = box->screen()->availableGeometry();
    std::string written = "no window manager framed the import's message within 10 s.";
    if (QTest::qWaitFor([&] { return FrameOf(box).center() == area.center(); },
                        kWindowManagerWait)) {
      QTest::qWait(kPaintWait);
      written = SaveScreen(Around(FrameOf(&form).united(FrameOf(box)), 24),
                           out / "message-box-import.png");
    }
    if (failed.empty())
      failed = written;
  });
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  if (!QTest::qWaitFor([&] { return boxShown && !form.isBusy(); }, kWorkWait))
    return "the import into ID 12 did not end with its message within 60 s.";
  if (!failed.empty())
    return failed;
  if (!working)
    return "the import into ID 12 ended before it installed the files: \"" +
           closer->texts().join(' ').toStdString() + "\"";
  closer.reset();  // the next box is another's
  if (!FramedAndActive(&form))
    return "the main window did not become active again within 10 s of the import's message.";
  if (failed = SaveScreen(FrameOf(&form), out / "main-window-imported.png"); !failed.empty())
    return failed;

  // The window of all IDs, opened with F2 after the import: ID 12 holds the ball.
  QTest::keyClick(&form, Qt::Key_F2);
  auto* ids = form.findChild<kestrova::qt::BallIdsWindow*>();
  if (!ids || !FramedAndActive(ids))
    return "no window manager framed and activated the window of all IDs within 10 s.";
  if (!QTest::qWaitFor([ids] { return ids->paintedThumbnails() == 15; }, kWindowManagerWait))
    return "the window of all IDs did not paint its fifteen thumbnails within 10 s.";
  QTest::qWait(kPaintWait);
  if (failed = SaveScreen(FrameOf(ids), out / "ball-ids-window.png"); !failed.empty())
    return failed;
  ids->close();
  if (!FramedAndActive(&form))
    return "the main window did not become active again within 10 s of the window of all IDs.";

  // The About window over the main window, both framed.
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  if (!FramedAndActive(about))
    return "no window manager framed and activated the About window within 10 s.";
  if (failed = SaveScreen(FrameOf(about), out / "about-window.png"); !failed.empty())
    return failed;
  if (failed =
          SaveScreen(Around(FrameOf(&form).united(FrameOf(about)), 24), out / "both-windows.png");
      !failed.empty())
    return failed;

  // "Visit Tarnwick" where no browser can be started (an empty PATH): the box that gives the
  // address, over the About window.
  bool addressShown = false;
  kestrova::testing::MessageBoxCloser addressCloser([&](QMessageBox* box) {
    const QRect area = box->screen()->availableGeometry();
    failed = "no window manager framed the box with the address within 10 s.";
    if (QTest::qWaitFor([&] { return FrameOf(box).center() == area.center(); },
                        kWindowManagerWait)) {
      QTest::qWait(kPaintWait);
      failed = SaveScreen(Around(FrameOf(about).united(FrameOf(box)), 24),
                          out / "message-box-no-browser.png");
    }
    addressShown = true;
  });
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", "");
  QTest::mouseClick(about->Button1, Qt::LeftButton);
  qputenv("PATH", path);
  if (!QTest::qWaitFor([&] { return addressShown; }, kWindowManagerWait))
    return "no box gave the address when no browser could be started.";
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", kProgram);
    return 2;
  }
  std::error_code error;
  const fs::path out = fs::absolute(argv[1], error);
  if (!error)
    fs::create_directories(out, error);
  if (error)
    return Failed("cannot create the folder " + std::string(argv[1]) + ": " + error.message() +
                  ".");
  // Without a display Qt's X11 platform cannot start at all: say why first.
  if (const char* reason = std::getenv("KESTROVA_NO_DISPLAY"); reason && *reason)
    return Failed(std::string(reason) + ".");
  if (const char* display = std::getenv("DISPLAY"); !display || !*display)
    return Failed("there is no X display to show the windows on (DISPLAY is not set).");

  kestrova::qt::FontPreload fonts;
  QApplication application(argc, argv);
  fonts.FillDatabase();
  kestrova::qt::SetUpApplication();
  fonts.Wait();
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    return Failed(
        "the windows can be grabbed from the screen only on the X11 platform "
        "(QT_QPA_PLATFORM=xcb), not on \"" +
        QGuiApplication::platformName().toStdString() + "\".");

  const kestrova::testing::TempFolder temporary;
  if (temporary.path().empty())
    return Failed("cannot create a temporary folder for the demo data folder.");
  const fs::path data = temporary / "demo";
  kestrova::demo::DemoOptions options;
  options.fshTool = KESTROVA_FSH_STANDIN;
  options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
  std::string failure;
  if (!kestrova::demo::LayOutDemoFolder(data, options, &failure))
    return Failed(failure);

  if (const std::string failed = TakeScreenshots(data, out); !failed.empty())
    return Failed(failed);
  return 0;
}
