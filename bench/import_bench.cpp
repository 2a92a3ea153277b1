// The engine's own work in ImportBall against the same steps done by hand in a shell script.
//
// Both run in the demo data folder with the stand-in tools, which unpack and repack the template
// for real and take the ID's files into the game archive. What differs is the file work: the
// script copies straight over the targets with cp; ImportBall checks first, keeps the template,
// checks the rebuilt template's picture, writes every copy to a temporary file, flushes them
// side by side and renames them in under a journal, keeps the old contents until all four are in
// place and writes the install record. The data folder lies in the system's temporary folder (a
// real disk, where every flush waits for it) or in /dev/shm (memory, where a flush costs
// nothing). Each import puts the same ball into ID 7 again, as the script does.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "demo_folder.h"
#include "install.h"
#include "layout.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kestrova::PerIdFile;

constexpr const char* kBall = "aurora";
constexpr kestrova::BallId kId = "7";

// `path` quoted for the shell.
std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  for (const char c : path.string())
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A demo data folder with the stand-in tools, and the script that imports by hand.
class DataFolder {
 public:
  explicit DataFolder(const fs::path& parent) {
    std::string pattern = (parent / "kestrova-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a folder in " + parent.string();
      return;
    }
    path_ = pattern;
    kestrova::demo::DemoOptions options;
    options.fshTool = KESTROVA_FSH_STANDIN;
    options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
    options.ballCount = 3;
    options.screenshots = false;
    if (!kestrova::demo::LayOutDemoFolder(path_, options, &error_))
      return;
    const auto at = [&](const fs::path& relative) {
      return Quoted(kestrova::ResolvePath(path_, relative).lexically_relative(path_));
    };
    std::string script =
        "cd " + Quoted(path_) + " || exit 1\n" + "rm -rf " + at(kestrova::WorkFolder()) + "\n" +
        "./fshtoolVM.exe velmora.fsh >/dev/null || exit 1\n" + "cp " +
        at(kestrova::BallBitmapPath(kBall)) + " " + at(kestrova::WorkFolder()) +
        "/0000.BMP || exit 1\n" + "./fshtoolVM.exe ./velmora/index.fsh >/dev/null || exit 1\n" +
        "rm -rf " + at(kestrova::WorkFolder()) + "\n";
    for (const PerIdFile file : kestrova::kPerIdFiles) {
      const fs::path source = file == PerIdFile::Texture ? kestrova::TemplateArchive()
                                                         : kestrova::ModelSourcePath(file);
      script += "cp " + at(source) + " " + at(kestrova::TargetPath(file, kId)) + " || exit 1\n";
    }
    script += "./fifaFS.exe " + kestrova::ScriptName(kId) + " >/dev/null\n";
    std::ofstream(path_ / "by-hand.sh") << script;
  }
  ~DataFolder() {
    std::error_code error;
    if (!path_.empty())
      fs::remove_all(path_, error);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::string error_;
};

fs::path ParentFor(const benchmark::State& state) {
  return state.range(0) == 0 ? fs::temp_directory_path() : fs::path("/dev/shm");
}

void BM_ImportBall(benchmark::State& state) {
  const DataFolder data(ParentFor(state));
  if (!data.error().empty()) {
    state.SkipWithError(data.error().c_str());
    return;
  }
  for (auto _ : state) {
    const kestrova::Outcome outcome = kestrova::ImportBall(data.path(), kBall, kId);
    if (!outcome.ok()) {
      state.SkipWithError(outcome.message.c_str());
      break;
    }
  }
}
BENCHMARK(BM_ImportBall)
    ->ArgName("shm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ByHandWithCp(benchmark::State& state) {
  const DataFolder data(ParentFor(state));
  if (!data.error().empty()) {
    state.SkipWithError(data.error().c_str());
    return;
  }
  const std::string script = (data.path() / "by-hand.sh").string();
  char arg0[] = "sh";
  char* argv[] = {arg0, const_cast<char*>(script.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the script failed");
      break;
    }
  }
}
BENCHMARK(BM_ByHandWithCp)
    ->ArgName("shm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
