#include "strace_run.h"

#include <sstream>

namespace kestrova::fault {

namespace fs = std::filesystem;

namespace {

bool WorksIn(std::string_view call, const fs::path& dataFolder) {
  return call.find(fs::weakly_canonical(dataFolder).string() + "/") != std::string_view::npos ||
         call.find(dataFolder.string() + "/") != std::string_view::npos;
}

bool OpensForWriting(std::string_view call) {
  for (std::string_view flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC"})
    if (call.find(flag) != std::string_view::npos)
      return true;
  return false;
}

}  // namespace

TracedRun RunTraced(const fs::path& strace, const std::vector<std::string>& command,
                    std::string_view syscall, const std::optional<Injection>& injection,
                    const fs::path& log) {
  // LeakSanitizer cannot run under a tracer: a sanitized build would fail at its exit.
  std::vector<std::string> argv = {strace.string(),
                                   "-q",
                                   "-o",
                                   log.string(),
                                   "-yy",
                                   "-e",
                                   "trace=" + std::string(syscall),
                                   "-E",
                                   "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
  if (injection) {
    argv.push_back("-e");
    argv.push_back("inject=" + injection->syscall + ":" + injection->action +
                   ":when=" + std::to_string(injection->when));
  }
  argv.push_back("--");
  argv.insert(argv.end(), command.begin(), command.end());

  TracedRun run;
  run.result = testing::RunProcess(argv);
  std::istringstream lines(testing::ReadFile(log));
  const std::string prefix = std::string(syscall) + "(";
  for (std::string line; std::getline(lines, line);) {
    constexpr std::string_view kKilled = "+++ killed by ";
    if (line.starts_with(kKilled))
      run.killedBy = line.substr(kKilled.size(), line.find(' ', kKilled.size()) - kKilled.size());
    if (!line.starts_with(prefix))
      continue;
    if (line.find("(INJECTED)") != std::string::npos || line.ends_with("= ?"))
      run.injected = line;
    run.calls.push_back(line);
  }
  return run;
}

bool MustFail(std::string_view syscall, std::string_view call, const fs::path& dataFolder) {
  if (!WorksIn(call, dataFolder))
    return false;
  if (syscall.starts_with("unlink"))
    return false;
  if (syscall == "openat")
    return OpensForWriting(call);
  return true;
}

std::vector<int> InjectionPoints(const TracedRun& counted, std::string_view syscall,
                                 const fs::path& dataFolder) {
  std::vector<int> points;
  for (size_t i = 0; i < counted.calls.size(); ++i) {
    if (syscall != "openat" || WorksIn(counted.calls[i], dataFolder))
      points.push_back(static_cast<int>(i) + 1);
  }
  return points;
}

}  // namespace kestrova::fault
