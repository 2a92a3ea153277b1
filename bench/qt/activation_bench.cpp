// The main window's rebuild of the ball list at activation, with a ball folder of 10,000 balls,
// against the catalogue call that it is built on. Runs under the "offscreen" platform unless
// QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Unit1.h"
#include "catalogue.h"

namespace {

namespace fs = std::filesystem;

fs::path gData;

// A data folder whose ball folder holds `balls` ball bitmaps with mixed-case names.
fs::path MakeDataFolder(int balls) {
  std::string pattern = (fs::temp_directory_path() / "kestrova-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    return {};
  const fs::path data = pattern;
  fs::create_directories(data / "Qubrin" / "screens");
  for (int i = 0; i < balls; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s Ball %06d.bmp", (i % 3) ? "Red" : "blue",
                  (i * 7919) % 1000003);
    std::ofstream(data / "Qubrin" / name).put('B');
  }
  return data;
}

void BM_ListBallNames(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kestrova::ListBallNames(gData, "*.bmp", ".\\qubrin\\"));
}
BENCHMARK(BM_ListBallNames)->Unit(benchmark::kMillisecond);

void BM_FormActivate(benchmark::State& state) {
  kestrova::qt::TForm1 form(gData);
  form.show();
  QApplication::processEvents();
  {
    // A typed text that the rebuild keeps; not previewed, the folder has no pictures.
    const QSignalBlocker blocker(form.listaboots);
    form.listaboots->setEditText(QStringLiteral("red ball"));
  }
  for (auto _ : state) {
    form.FormActivate();
    benchmark::DoNotOptimize(form.listaboots->count());
  }
  state.counters["items"] = form.listaboots->count();
}
BENCHMARK(BM_FormActivate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  gData = MakeDataFolder(10000);
  if (gData.empty())
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(gData, error);
  return 0;
}
