// The status of all fifteen ball IDs on the demo data folder, against reading the IDs' sixty
// files once: `cat` of them to /dev/null (one process, as a script would do it), the same reads
// in-process, and the reads of the sixty files with their sixty backups, which is what telling
// an ID that holds the game's own ball from one that does not must read at the least.
//
// The folder is the demo folder (all 29 balls, the stand-in tools) in the system's temporary
// folder; after the first run everything is in the page cache. State 0 is the demo folder as it
// is laid out: every ID holds the game's own ball. State 1 is one that has been used: 'red star'
// imported into ID 7 and 'aurora' into ID 12, and another program's hand on a file of ID 3.
// State 2 has a ball of the pack imported into every ID, each of which status must then check
// against the install record's digests.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench_folder.h"
#include "layout.h"
#include "status.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using kestrova::bench::BenchFolder;
using kestrova::bench::kIds;

// The folder of the benchmark's state, or nothing (and the benchmark skipped) when it could not
// be laid out.
const BenchFolder* FolderFor(benchmark::State& state) {
  return kestrova::bench::FolderFor(state, [](int made) {
    kestrova::bench::Imports imports;
    if (made == 1)
      imports = {{"red star", kestrova::BallId("7")}, {"aurora", kestrova::BallId("12")}};
    if (made == 2)
      imports = kestrova::bench::EveryIdImported();
    auto folder = std::make_unique<BenchFolder>("status", imports);
    if (made == 1 && folder->error().empty()) {
      std::ofstream(folder->path() / kestrova::TargetPath(kestrova::PerIdFile::Model58, "3"),
                    std::ios::binary | std::ios::app)
          << "changed by hand";
    }
    return folder;
  });
}

// The sixty per-ID files of `folder`, and with `backups` their sixty backups after them.
std::vector<std::string> Files(const BenchFolder& folder, bool backups) {
  std::vector<std::string> files;
  for (const kestrova::BallId id : kIds) {
    for (const kestrova::PerIdFile file : kestrova::kPerIdFiles)
      files.push_back((folder.path() / kestrova::TargetPath(file, id)).string());
  }
  if (backups) {
    for (const kestrova::BallId id : kIds) {
      for (const kestrova::PerIdFile file : kestrova::kPerIdFiles)
        files.push_back((folder.path() / kestrova::BackupPath(file, id)).string());
    }
  }
  return files;
}

void BM_StatusOfAllIds(benchmark::State& state) {
  const BenchFolder* folder = FolderFor(state);
  if (folder == nullptr)
    return;
  for (auto _ : state) {
    for (const kestrova::BallId id : kIds)
      benchmark::DoNotOptimize(kestrova::Status(folder->path(), id));
  }
}

void BM_CatOfTheSixtyFiles(benchmark::State& state) {
  const BenchFolder* folder = FolderFor(state);
  if (folder == nullptr)
    return;
  std::vector<std::string> words = Files(*folder, false);
  words.insert(words.begin(), "cat");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("cat failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// Reads `files` whole with read(2) into one buffer; false when one cannot be read. The buffer
// begins at a page, as Status's do: some processors copy from the page cache several times more
// slowly into one that begins a few bytes past a page boundary.
bool ReadAll(const std::vector<std::string>& files) {
  alignas(4096) static std::array<char, 256 * 1024> buffer;
  for (const std::string& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return false;
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
      benchmark::DoNotOptimize(buffer.data());
    ::close(fd);
    if (got < 0)
      return false;
  }
  return true;
}

void ReadFiles(benchmark::State& state, bool backups) {
  const BenchFolder* folder = FolderFor(state);
  if (folder == nullptr)
    return;
  const std::vector<std::string> files = Files(*folder, backups);
  for (auto _ : state) {
    if (!ReadAll(files)) {
      state.SkipWithError("a file could not be read");
      break;
    }
  }
}

void BM_ReadTheSixtyFiles(benchmark::State& state) {
  ReadFiles(state, false);
}

void BM_ReadTheSixtyFilesAndTheirBackups(benchmark::State& state) {
  ReadFiles(state, true);
}

}  // namespace

BENCHMARK(BM_StatusOfAllIds)
    ->ArgName("state")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_CatOfTheSixtyFiles)
    ->ArgName("state")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_ReadTheSixtyFiles)
    ->ArgName("state")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_ReadTheSixtyFilesAndTheirBackups)
    ->ArgName("state")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK_MAIN();
