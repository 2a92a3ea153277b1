// Start-up to the first shown window and peak memory of the window program, against the least Qt
// Widgets program that shows one empty window (both from startup_probe). Each is started in turn
// in a data folder (the demo's, laid out afresh), timed from the start of the process until it
// reports its first frame painted; its peak resident memory comes from the kernel when it has
// ended. Under each program's figures are the medians of the ends of its start-up's phases as the
// probe measures them from the start of its main(), each as "<ms>/<ms of the window thread's
// processor time>". Given other probes (other builds'), their window programs run in the same
// turns, so that builds are compared under the same load.
// usage: startup_bench [RUNS [OTHER_PROBE...]]   (QT_QPA_PLATFORM chooses the platform; offscreen
//                                                 when unset)

#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Phase {
  std::string name;
  double milliseconds = 0;
  double processorMilliseconds = 0;
};

struct Run {
  double milliseconds = 0;
  long peakKilobytes = 0;
  std::vector<Phase> phases;
};

// The phases that the probe writes after its "shown" line, "<name> <ms> <processor ms>" a line.
std::vector<Phase> ParsePhases(const std::string& output) {
  std::vector<Phase> phases;
  std::istringstream lines(output);
  std::string line;
  std::getline(lines, line);  // "shown"
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Phase phase;
    if (fields >> phase.name >> phase.milliseconds >> phase.processorMilliseconds)
      phases.push_back(phase);
  }
  return phases;
}

bool StartOnce(const std::vector<std::string>& argv, const fs::path& folder, Run* run) {
  int output[2];
  if (::pipe(output) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(output[0]);
    return false;
  }
  std::string text;
  char chunk[512];
  ssize_t got = ::read(output[0], chunk, sizeof chunk);
  const auto shown = std::chrono::steady_clock::now();
  const bool reported = got > 0;
  while (got > 0) {
    text.append(chunk, static_cast<size_t>(got));
    got = ::read(output[0], chunk, sizeof chunk);
  }
  ::close(output[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run->milliseconds = std::chrono::duration<double, std::milli>(shown - start).count();
  run->peakKilobytes = usage.ru_maxrss;
  run->phases = ParsePhases(text);
  return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Minimum(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  if (!::getenv("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  std::string pattern = (fs::temp_directory_path() / "kestrova-startup-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    return 1;
  const fs::path folder = pattern;
  std::string error;
  if (!kestrova::demo::LayOutDemoFolder(folder, {}, &error)) {
    std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
    return 1;
  }

  struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> milliseconds = {};
    std::vector<double> peaks = {};
    std::vector<std::string> phaseOrder = {};
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> phases = {};
  };
  const std::string probe = KESTROVA_STARTUP_PROBE;
  std::vector<Program> programs = {{"minimal Qt window", {probe, "--minimal", "--phases"}},
                                   {"kestrova", {probe, "--phases"}}};
  for (int i = 2; i < argc; ++i)
    programs.push_back(
        {"kestrova " + fs::path(argv[i]).filename().string(), {argv[i], "--phases"}});

  for (int i = 0; i < runs + 1; ++i) {
    for (Program& program : programs) {
      Run run;
      if (!StartOnce(program.argv, folder, &run)) {
        std::fprintf(stderr, "startup_bench: %s did not start\n", program.argv[0].c_str());
        return 1;
      }
      if (i == 0)
        continue;  // the first round only warms the caches
      program.milliseconds.push_back(run.milliseconds);
      program.peaks.push_back(static_cast<double>(run.peakKilobytes));
      for (const Phase& phase : run.phases) {
        if (!program.phases.count(phase.name))
          program.phaseOrder.push_back(phase.name);
        program.phases[phase.name].first.push_back(phase.milliseconds);
        program.phases[phase.name].second.push_back(phase.processorMilliseconds);
      }
    }
  }
  std::printf("platform %s, %d runs each\n", ::getenv("QT_QPA_PLATFORM"), runs);
  for (const Program& program : programs) {
    std::printf("%-22s first window %7.1f ms median, %7.1f ms least   peak memory %8.0f KiB\n",
                program.name.c_str(), Median(program.milliseconds), Minimum(program.milliseconds),
                Median(program.peaks));
    std::printf("%-22s phases, medians:", "");
    for (const std::string& phase : program.phaseOrder) {
      const auto& [milliseconds, processor] = program.phases.at(phase);
      std::printf(" %s %.1f/%.1f", phase.c_str(), Median(milliseconds), Median(processor));
    }
    std::printf("\n");
  }
  for (size_t i = 1; i < programs.size(); ++i)
    std::printf("ratio %-16s first window %7.2f median, %7.2f least   peak memory %8.2f\n",
                programs[i].name.substr(std::string("kestrova").size()).c_str(),
                Median(programs[i].milliseconds) / Median(programs[0].milliseconds),
                Minimum(programs[i].milliseconds) / Minimum(programs[0].milliseconds),
                Median(programs[i].peaks) / Median(programs[0].peaks));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
