#include "strace_run.h"

#include <algorithm>
#include <sstream>

#include "layout.h"
#include "status.h"

namespace kestrova::fault {

namespace fs = std::filesystem;

namespace {

// The path that strace -yy shows for the call's first file descriptor: 'fsync(4</a/b>)' gives
// '/a/b'.
fs::path FirstDescriptorPath(std::string_view call) {
  const size_t open = call.find('<');
  const size_t close = call.find('>', open);
  if (open == std::string_view::npos || close == std::string_view::npos)
    return {};
  return fs::path(std::string(call.substr(open + 1, close - open - 1)));
}

bool OpensForWriting(std::string_view call) {
  for (std::string_view flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC"})
    if (call.find(flag) != std::string_view::npos)
      return true;
  return false;
}

// A sanitized build's runtime checks whether memory can be read by writing it into a pipe of its
// own, and stops the program when that write fails: such a write is the runtime's, not the
// program's, which writes to no pipe but its standard outputs.
bool IsRuntimePipeWrite(std::string_view call) {
  return call.starts_with("write(") && !call.starts_with("write(1<") &&
         !call.starts_with("write(2<") && call.find("<pipe:") != std::string_view::npos &&
         call.find("<pipe:") < call.find(',');
}

// True when `call` works on the install record or on the temporary that replaces it, the only
// temporary in the ball folder itself (the backups' are in its backup folder).
bool OnInstallRecord(std::string_view call, const fs::path& dataFolder) {
  for (const fs::path& folder : {fs::weakly_canonical(dataFolder), dataFolder}) {
    const std::string ball = (folder / BallFolder()).string() + "/";
    for (const std::string& name : {ball + ".kestrova-", (folder / InstallRecordFile()).string()})
      if (call.find(name) != std::string_view::npos)
        return true;
  }
  return false;
}

}  // namespace

bool WorksIn(std::string_view call, const fs::path& dataFolder) {
  return call.find(fs::weakly_canonical(dataFolder).string() + "/") != std::string_view::npos ||
         call.find(dataFolder.string() + "/") != std::string_view::npos;
}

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
  std::vector<std::string> traced;
  std::istringstream names{std::string(syscall)};
  for (std::string name; std::getline(names, name, ',');)
    traced.push_back(name);
  for (std::string line; std::getline(lines, line);) {
    constexpr std::string_view kKilled = "+++ killed by ";
    if (line.starts_with(kKilled))
      run.killedBy = line.substr(kKilled.size(), line.find(' ', kKilled.size()) - kKilled.size());
    const std::string name = line.substr(0, line.find('('));
    if (std::find(traced.begin(), traced.end(), name) == traced.end())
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
  // Deleting a leftover, keeping a file's permission bits and linking a file aside (a copy does
  // the same) may fail without harm.
  if (syscall.starts_with("unlink") || syscall == "fchmod" || syscall == "link")
    return false;
  // The install record is the program's own note of what it installed: a run whose record
  // cannot be written ends as it would have, with a note of that.
  if (OnInstallRecord(call, dataFolder))
    return false;
  if (syscall == "openat")
    return OpensForWriting(call);
  // The flush of a folder after a rename: the file system may not support it, and the file
  // itself is flushed already, so the file layer goes on without it (the renamed file is whole
  // either way; only the rename might not outlast a crash).
  if (syscall == "fsync" || syscall == "fdatasync") {
    std::error_code error;
    return !fs::is_directory(FirstDescriptorPath(call), error);
  }
  return true;
}

std::vector<int> InjectionPoints(const TracedRun& counted, std::string_view syscall,
                                 const fs::path& dataFolder) {
  std::vector<int> points;
  for (size_t i = 0; i < counted.calls.size(); ++i) {
    if (IsRuntimePipeWrite(counted.calls[i]))
      continue;
    if ((syscall != "openat" && syscall != "read") || WorksIn(counted.calls[i], dataFolder))
      points.push_back(static_cast<int>(i) + 1);
  }
  return points;
}

}  // namespace kestrova::fault
