// Opening the window of all ball IDs from the main window (its first opening, the window made
// then) on the demo data folder: the time until the window is first painted on the screen
// ("shown") and until the last of its fifteen thumbnails has been painted ("painted", the
// benchmark's own time), and how long the window thread spends in the opening call itself, where
// the fifteen statuses are read ("call"). In state 1 a ball of the pack is imported into every
// ID first. Runs under the "offscreen" platform unless QT_QPA_PLATFORM says otherwise; on Xvfb:
//   QT_QPA_PLATFORM=xcb tests/support/on_private_display.sh build/ci/bench/qt/ball_ids_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "Unit1.h"
#include "ball_ids_window.h"
#include "demo_folder.h"
#include "install.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDeadline = 30000;  // only ends a run that hangs

class DemoFolder {
 public:
  explicit DemoFolder(int state) {
    std::string pattern = (fs::temp_directory_path() / "kestrova-ids-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a temporary folder";
      return;
    }
    path_ = pattern;
    kestrova::demo::DemoOptions options;
    options.fshTool = KESTROVA_FSH_STANDIN;
    options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
    if (!kestrova::demo::LayOutDemoFolder(path_, options, &error_))
      return;
    for (const kestrova::BallId id : kestrova::BallId::All()) {
      if (state != 1)
        break;
      const kestrova::Outcome outcome =
          kestrova::ImportBall(path_, kestrova::demo::BallPack()[id.number()].name, id);
      if (!outcome.ok) {
        error_ = outcome.message;
        return;
      }
    }
  }
  ~DemoFolder() {
    std::error_code ignored;
    if (!path_.empty())
      fs::remove_all(path_, ignored);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::string error_;
};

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
  static std::map<int, std::unique_ptr<DemoFolder>> made;
  std::unique_ptr<DemoFolder>& folder = made[static_cast<int>(state.range(0))];
  if (!folder)
    folder = std::make_unique<DemoFolder>(static_cast<int>(state.range(0)));
  if (!folder->error().empty()) {
    state.SkipWithError(("the demo data folder: " + folder->error()).c_str());
    return;
  }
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
