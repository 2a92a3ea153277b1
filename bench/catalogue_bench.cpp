// The ball list of large ball folders, against the least any listing must do: read every entry
// of the folder and sort the names.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

namespace fs = std::filesystem;

fs::path gRoot;

// A data folder whose ball folder 'Qubrin' holds `entries` entries: mostly ball bitmaps with
// mixed-case names, and a few of everything else a real one holds.
const fs::path& DataFolder(int entries) {
  static std::map<int, fs::path> made;
  auto found = made.find(entries);
  if (found != made.end())
    return found->second;
  const fs::path data = gRoot / std::to_string(entries);
  const fs::path balls = data / "Qubrin";
  fs::create_directories(balls);
  for (int i = 0; i < entries; ++i) {
    char name[64];
    switch (i % 20) {
      case 0:
        std::snprintf(name, sizeof name, "readme %d.txt", i);
        break;
      case 1:
        std::snprintf(name, sizeof name, "Old Ball %d.bmp.bak", i);
        break;
      case 2:
        std::snprintf(name, sizeof name, "folder %d", i);
        fs::create_directory(balls / name);
        continue;
      case 3:
        std::snprintf(name, sizeof name, "Ball %06d.BMP", (i * 7919) % 1000003);
        break;
      default:
        std::snprintf(name, sizeof name, "%s ball %06d.bmp", (i % 3) ? "Red" : "blue",
                      (i * 7919) % 1000003);
    }
    std::ofstream(balls / name).put('B');
  }
  return made.emplace(entries, data).first->second;
}

void BM_ListBallNames(benchmark::State& state) {
  const fs::path& data = DataFolder(static_cast<int>(state.range(0)));
  size_t listed = 0;
  for (auto _ : state) {
    std::vector<std::string> names = kestrova::ListBallNames(data);
    listed = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["listed"] = static_cast<double>(listed);
  state.SetComplexityN(state.range(0));
}

void BM_ReaddirAndSort(benchmark::State& state) {
  const fs::path balls = DataFolder(static_cast<int>(state.range(0))) / "Qubrin";
  size_t listed = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(balls.c_str());
    while (const dirent* entry = ::readdir(dir))
      names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    listed = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["listed"] = static_cast<double>(listed);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ListBallNames)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ReaddirAndSort)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "kestrova-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("kestrova-bench: cannot create a temporary folder");
    return 1;
  }
  gRoot = pattern;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(gRoot, error);
  return 0;
}
