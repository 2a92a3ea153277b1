// What the window program does up to its first shown window, then it ends: writes one line to
// its standard output when the main window has painted first, and quits. With "--minimal" it is
// the least Qt Widgets program that shows one empty window, for comparison.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Unit1.h"
#include "program.h"

namespace {

// Reports the first paint of the window it watches and ends the event loop.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool minimal = argc > 1 && std::strcmp(argv[1], "--minimal") == 0;
  QApplication application(argc, argv);
  FirstPaint firstPaint;
  if (minimal) {
    QWidget window;
    window.resize(496, 367);
    window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
  }
  kestrova::ui::SetUpApplication();
  const auto form1 = kestrova::ui::CreateProgramWindows();
  form1->installEventFilter(&firstPaint);
  form1->show();
  return application.exec();
}
