// The runner's own cost over a bare start and wait: RunAndWait of a program that exits at once
// against posix_spawn + waitpid of the same program.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kProgram = "/bin/true";

// A data folder holding the program under the FSH tool's name.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (fs::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
    std::error_code error;
    fs::copy_file(kProgram, path_ / "fshtoolVM.exe", error);
  }
  ~DataFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_RunAndWait(benchmark::State& state) {
  const DataFolder data;
  const auto mode = static_cast<kestrova::WindowMode>(state.range(0));
  for (auto _ : state) {
    const kestrova::RunResult result =
        kestrova::RunAndWait(data.path(), {"fshtoolVM.exe", {"velmora.fsh"}, mode});
    if (result.status != kestrova::RunResult::Status::Exited) {
      state.SkipWithError(kestrova::RunSentence(result).c_str());
      break;
    }
  }
}
BENCHMARK(BM_RunAndWait)
    ->Arg(static_cast<int>(kestrova::WindowMode::Hidden))
    ->Arg(static_cast<int>(kestrova::WindowMode::Shown))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_SpawnAndWaitpid(benchmark::State& state) {
  const DataFolder data;
  const std::string program = (data.path() / "fshtoolVM.exe").string();
  char arg0[] = "fshtoolVM.exe";
  char arg1[] = "velmora.fsh";
  char* argv[] = {arg0, arg1, nullptr};
  for (auto _ : state) {
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("posix_spawn failed");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}
BENCHMARK(BM_SpawnAndWaitpid)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
