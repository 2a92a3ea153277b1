// What the window program does up to its first shown window, then it ends: writes "shown" on a
// line of its standard output once the main window's first frame has been painted and handed to
// the window system, and quits. With "--minimal" it is the least Qt Widgets program that shows
// one empty window, for comparison. With "--phases" it then writes, one a line, how many
// milliseconds after the start of main() each phase of its start-up ended ("<phase> <ms>").

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "program.h"

namespace {

// The ends of the start-up's phases, in milliseconds since main() began.
class Phases {
 public:
  Phases() { clock_.start(); }
  void Mark(const char* name) { marks_.emplace_back(name, clock_.nsecsElapsed() / 1e6); }
  void Print() const {
    for (const auto& [name, milliseconds] : marks_)
      std::printf("%s %.2f\n", name, milliseconds);
    std::fflush(stdout);
  }

 private:
  QElapsedTimer clock_;
  std::vector<std::pair<const char*, double>> marks_;
};

// Watches a window for its first paint. The window's own paint event comes first and its
// controls' follow in the same frame, which then goes to the window system; the report waits
// for the event loop's next turn, after all of that, and ends the loop.
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(Phases* phases) : phases_(phases) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      phases_->Mark("first paint");
      QTimer::singleShot(0, qApp, [this] {
        phases_->Mark("frame");
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  Phases* phases_;
  bool seen_ = false;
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
      kestrova::ui::SetUpApplication();
      phases.Mark("set-up");
      const auto form1 = kestrova::ui::CreateProgramWindows();
      phases.Mark("windows");
      form1->installEventFilter(&firstFrame);
      form1->show();
      phases.Mark("shown");
      kestrova::ui::FinishUnfinishedWork(form1.get());
      phases.Mark("recovered");
      status = application.exec();
    }
  }
  phases.Mark("ended");
  if (printPhases)
    phases.Print();
  return status;
}
