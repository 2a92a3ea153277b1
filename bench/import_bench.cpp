// The engine's own work in ImportBall against the same steps done by a shell script with cp.
//
// Both run the same stand-in tools, which exit at once: the FSH tool only creates the two work
// files that the import checks for, the archive tool does nothing. What differs is the file work:
// the script copies straight over the targets; ImportBall checks first, keeps the template, writes
// every copy to a flushed temporary file and renames it in, and keeps undo copies of the four
// targets until all four are in place. The data folder lies in the system's temporary folder (a
// real disk, where every flush waits for it) or in /dev/shm (memory, where a flush costs nothing).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "install.h"
#include "layout.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kestrova::PerIdFile;

// The demo folder's sizes: the template with its 32-bit pictures, a 24-bit ball bitmap, and the
// small model files.
constexpr size_t kTemplateBytes = 266304;
constexpr size_t kBitmapBytes = 196662;
constexpr size_t kModelBytes = 250;

void Write(const fs::path& path, size_t bytes, char fill) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << std::string(bytes, fill);
}

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// A game data folder with everything an import of 'red star' into ID 7 needs.
class DataFolder {
 public:
  explicit DataFolder(const fs::path& parent) {
    std::string pattern = (parent / "kestrova-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return;
    path_ = pattern;
    Write(path_ / kestrova::TemplateArchive(), kTemplateBytes, 't');
    Write(path_ / kestrova::BallBitmapPath("red star"), kBitmapBytes, 'b');
    for (const PerIdFile file : kestrova::kPerIdFiles) {
      const bool texture = file == PerIdFile::Texture;
      const size_t bytes = texture ? kTemplateBytes : kModelBytes;
      Write(path_ / kestrova::TargetPath(file, "7"), bytes, 'g');
      Write(path_ / kestrova::BackupPath(file, "7"), bytes, 'g');
      if (!texture)
        Write(path_ / kestrova::ModelSourcePath(file), bytes, 'm');
    }
    fs::create_directories(path_ / kestrova::WorkFolder());
    WriteScript(path_ / "fshtoolVM.exe",
                "case \"$1\" in *index.fsh) ;; *) : > velmora/0000.bmp; : > velmora/index.fsh;; "
                "esac\n");
    WriteScript(path_ / "fifaFS.exe", "");
    WriteScript(path_ / "import.sh",
                "rm -f velmora/0000.bmp velmora/index.fsh\n"
                "./fshtoolVM.exe velmora.fsh\n"
                "cp 'Qubrin/red star.bmp' velmora/0000.bmp\n"
                "./fshtoolVM.exe ./velmora/index.fsh\n"
                "rm -f velmora/0000.bmp velmora/index.fsh\n"
                "cp velmora.fsh balltexobj.texobj55__texture56__7.fsh\n"
                "cp Qubrin/model/ball____model58__5.o ball____model58__7.o\n"
                "cp Qubrin/model/ballhud____model311279296875__5.o "
                "ballhud____model311279296875__7.o\n"
                "cp Qubrin/model/ball____model8428955078125__5.o ball____model8428955078125__7.o\n"
                "./fifaFS.exe pilka7.txt\n");
  }
  ~DataFolder() {
    std::error_code error;
    if (!path_.empty())
      fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path ParentFor(const benchmark::State& state) {
  return state.range(0) == 0 ? fs::temp_directory_path() : fs::path("/dev/shm");
}

void BM_ImportBall(benchmark::State& state) {
  const DataFolder data(ParentFor(state));
  if (data.path().empty()) {
    state.SkipWithError("no data folder");
    return;
  }
  for (auto _ : state) {
    const kestrova::Outcome outcome = kestrova::ImportBall(data.path(), "red star", "7");
    if (!outcome.ok) {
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

void BM_ShellScriptWithCp(benchmark::State& state) {
  const DataFolder data(ParentFor(state));
  if (data.path().empty()) {
    state.SkipWithError("no data folder");
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, data.path().c_str());
  char arg0[] = "sh";
  char arg1[] = "./import.sh";
  char* argv[] = {arg0, arg1, nullptr};
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    if (::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the script failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_ShellScriptWithCp)
    ->ArgName("shm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
