// What the window program does up to its first shown window, then it ends: writes "shown" on a
// line of its standard output once the main window's first frame has been painted and handed to
// the window system, and quits. With "--minimal" it is the least Qt Widgets program that shows
// one empty window, for comparison. With "--phases" it then writes, one a line, when each phase
// of its start-up ended: "<phase> <ms since main() began> <ms of the window thread's processor
// time>".

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "program.h"

namespace {

// The ends of the start-up's phases: milliseconds since main() began, and the processor time
// that the window thread had used by then (from its start, before main()). Where the first
// grows faster than the second, the thread waited.
class Phases {
 public:
  Phases() { clock_.start(); }
  void Mark(const char* name) {
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    ends_.push_back({name, clock_.nsecsElapsed() / 1e6, used.tv_sec * 1e3 + used.tv_nsec / 1e6});
  }
  void Print() const {
    for (const End& end : ends_)
      std::printf("%s %.2f %.2f\n", end.name, end.milliseconds, end.processorMilliseconds);
    std::fflush(stdout);
  }

 private:
  struct End {
    const char* name;
    double milliseconds;
    double processorMilliseconds;
  };
  QElapsedTimer clock_;
  std::vector<End> ends_;
};

// Watches a window for its first frame. The window's own paint event comes first, its controls'
// follow, and the frame goes to the window system before the application delivers any other
// event: the first event after the paint events ends the frame (whatever the window does next,
// such as taking the focus or rebuilding a list at its activation, is not in it).
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(Phases* phases) : phases_(phases) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (state_) {
      case State::Waiting:
        if (watched != qApp && event->type() == QEvent::Paint) {
          state_ = State::Painting;
          phases_->Mark("painting");
          qApp->installEventFilter(this);  // sees every event from now on
        }
        break;
      case State::Painting:
        if (event->type() != QEvent::Paint) {
          state_ = State::Done;
          phases_->Mark("frame");
          std::fputs("shown\n", stdout);
          std::fflush(stdout);
          qApp->removeEventFilter(this);
          QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        break;
      case State::Done:
        break;
    }
    return false;
  }

 private:
  enum class State { Waiting, Painting, Done };
  Phases* phases_;
  State state_ = State::Waiting;
};

bool HasArgument(int argc, char** argv, const char* wanted) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], wanted) == 0)
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Phases phases;
  const bool minimal = HasArgument(argc, argv, "--minimal");
  const bool printPhases = HasArgument(argc, argv, "--phases");
  int status = 0;
  {
    // The minimal program has no text to measure, and so no use for the font configuration.
    std::unique_ptr<kestrova::qt::FontPreload> fonts;
    if (!minimal)
      fonts = std::make_unique<kestrova::qt::FontPreload>();
    QApplication application(argc, argv);
    phases.Mark("application");
    FirstFrame firstFrame(&phases);
    if (minimal) {
      QWidget window;
      window.resize(496, 367);
      window.installEventFilter(&firstFrame);
      window.show();
      phases.Mark("shown");
      status = application.exec();
    } else {
      // The steps of the program's main(), one by one.
      fonts->FillDatabase();
      phases.Mark("fonts");
      kestrova::qt::SetUpApplication();
      phases.Mark("set-up");
      // Started in the data folder, as the program is without --data-dir.
      const std::filesystem::path dataFolder = std::filesystem::current_path();
      const std::optional<kestrova::window::Finish> unfinished =
          kestrova::qt::FinishUnfinishedWork(dataFolder);
      phases.Mark("recovered");
      const auto form1 = kestrova::qt::CreateProgramWindows(dataFolder);
      phases.Mark("windows");
      fonts->Wait();
      form1->installEventFilter(&firstFrame);
      form1->show();
      phases.Mark("shown");
      if (unfinished)
        kestrova::qt::ShowUnfinishedWorkFailure(form1.get(), *unfinished);
      status = application.exec();
    }
  }
  phases.Mark("ended");
  if (printPhases)
    phases.Print();
  return status;
}
