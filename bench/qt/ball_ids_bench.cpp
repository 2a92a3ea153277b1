// Opening the window of all ball IDs from the main window (its first opening, the window made
// then) on the demo data folder: the time until the window is first painted on the screen
// ("shown") and until the last of its fifteen thumbnails has been painted ("painted", the
// benchmark's own time), and how long the window thread spends in the opening call itself, where
// the fifteen statuses are read ("call"). In state 1 a ball of the pack is imported into every
// ID first. Runs under the "offscreen" platform unless QT_QPA_PLATFORM says otherwise; on Xvfb:
//   QT_QPA_PLATFORM=xcb tests/support/on_private_display.sh build/ci/bench/qt/ball_ids_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <memory>

#include "Unit1.h"
#include "ball_ids_window.h"
#include "bench_folder.h"

namespace {

using kestrova::bench::BenchFolder;

constexpr int kDeadline = 30000;  // only ends a run that hangs

// Notes when a window of all IDs is first painted.
class FirstPaint : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<kestrova::qt::BallIdsWindow*>(watched))
      painted = true;
    return false;
  }
};

// Runs the event loop until `done` or the deadline; false at the deadline.
template <typename Done>
bool Spin(Done done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > kDeadline)
      return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

void BM_OpenTheWindowOfAllIds(benchmark::State& state) {
  const BenchFolder* folder = kestrova::bench::FolderFor(state, [](int made) {
    return std::make_unique<BenchFolder>(
        "ids", made == 1 ? kestrova::bench::EveryIdImported() : kestrova::bench::Imports{});
  });
  if (!folder)
    return;
  FirstPaint firstPaint;
  qApp->installEventFilter(&firstPaint);
  double shown = 0;
  double call = 0;
  for (auto _ : state) {
    kestrova::qt::TForm1 form(folder->path());
    form.show();
    if (!Spin([&] { return form.isActiveWindow() || QApplication::activeWindow() == &form; })) {
      state.SkipWithError("the main window did not become active");
      break;
    }
    firstPaint.painted = false;
    QElapsedTimer timer;
    timer.start();
    form.ShowBallIds();
    const double called = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    auto* window = form.findChild<kestrova::qt::BallIdsWindow*>();
    bool allPainted = false;
    QObject::connect(window, &kestrova::qt::BallIdsWindow::thumbnailsPainted, window,
                     [&] { allPainted = true; });
    double shownAt = -1;
    const bool ended = Spin([&] {
      if (firstPaint.painted && shownAt < 0)
        shownAt = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      return allPainted;
    });
    const double paintedAt = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!ended) {
      state.SkipWithError("the thumbnails were not all painted within 30 s");
      break;
    }
    state.SetIterationTime(paintedAt / 1e3);
    shown += shownAt < 0 ? paintedAt : shownAt;
    call += called;
  }
  qApp->removeEventFilter(&firstPaint);
  const double runs = static_cast<double>(state.iterations());
  state.counters["shown_ms"] = benchmark::Counter(runs > 0 ? shown / runs : 0);
  state.counters["call_ms"] = benchmark::Counter(runs > 0 ? call / runs : 0);
}
BENCHMARK(BM_OpenTheWindowOfAllIds)
    ->ArgName("state")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
