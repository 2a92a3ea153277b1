#include "strace_run.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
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

// The lines of a trace made with -f (each begins with the process ID of its thread) that the
// threads of the first process wrote, without the "[pid N] " marks. A call split by another
// thread's ("NAME(... <unfinished ...>", then "<... NAME resumed>...") is put together, at its
// start, or at its end for a flush. The threads are known by the clone calls with CLONE_THREAD
// that return them, read from the whole log first: a new thread may write its first calls before
// its clone's return is logged.
std::vector<std::string> LinesOfThreads(const std::string& log) {
  struct Call {
    std::string pid;
    std::string text;
  };
  std::vector<Call> calls;
  std::map<std::string, std::string> unfinished;  // by thread: the start of its call
  constexpr std::string_view kUnfinished = " <unfinished ...>";
  const auto isFlush = [](std::string_view call) {
    return call.starts_with("fsync(") || call.starts_with("fdatasync(");
  };
  std::string first;  // the command itself
  // The new thread of a clone with CLONE_THREAD that returned, by thread.
  std::multimap<std::string, std::string> children;
  const auto noteClone = [&children](const std::string& pid, const std::string& call) {
    if ((!call.starts_with("clone(") && !call.starts_with("clone3(")) ||
        call.find("CLONE_THREAD") == std::string::npos)
      return;
    const size_t equals = call.rfind("= ");
    if (equals != std::string::npos && std::isdigit(static_cast<unsigned char>(call[equals + 2])))
      children.emplace(
          pid,
          call.substr(equals + 2, call.find_first_not_of("0123456789", equals + 2) - (equals + 2)));
  };
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos)
      continue;
    const std::string pid = line.substr(0, blank);
    // strace pads a short process ID with blanks.
    const size_t start = line.find_first_not_of(' ', blank);
    if (start == std::string::npos)
      continue;
    std::string call = line.substr(start);
    if (first.empty())
      first = pid;
    if (call.starts_with("<... ")) {
      const size_t resumed = call.find(" resumed>");
      const auto begun = unfinished.find(pid);
      if (resumed == std::string::npos || begun == unfinished.end())
        continue;
      const std::string whole = begun->second + call.substr(resumed + 9);
      unfinished.erase(begun);
      if (isFlush(whole))
        calls.push_back({pid, whole});
      noteClone(pid, whole);
      continue;
    }
    if (call.ends_with(kUnfinished)) {
      call.resize(call.size() - kUnfinished.size());
      unfinished[pid] = call;
      if (!isFlush(call))
        calls.push_back({pid, call});
      continue;
    }
    noteClone(pid, call);
    calls.push_back({pid, std::move(call)});
  }
  std::set<std::string> threads;
  std::vector<std::string> toVisit = {first};
  while (!toVisit.empty()) {
    const std::string thread = toVisit.back();
    toVisit.pop_back();
    if (!threads.insert(thread).second)
      continue;
    const auto [begin, end] = children.equal_range(thread);
    for (auto child = begin; child != end; ++child)
      toVisit.push_back(child->second);
  }
  std::vector<std::string> lines;
  for (Call& call : calls) {
    if (threads.contains(call.pid))
      lines.push_back(std::move(call.text));
  }
  return lines;
}

}  // namespace

bool WorksIn(std::string_view call, const fs::path& dataFolder) {
  return call.find(fs::weakly_canonical(dataFolder).string() + "/") != std::string_view::npos ||
         call.find(dataFolder.string() + "/") != std::string_view::npos;
}

TracedRun RunTraced(const fs::path& strace, const std::vector<std::string>& command,
                    std::string_view syscall, const std::optional<Injection>& injection,
                    const fs::path& log, Threads threads) {
  std::string traced(syscall);
  if (threads == Threads::All) {
    // The clones tell the threads from the processes that the command starts.
    for (const std::string clone : {"clone", "clone3"}) {
      if (("," + traced + ",").find("," + clone + ",") == std::string::npos)
        traced += "," + clone;
    }
  }
  // LeakSanitizer cannot run under a tracer: a sanitized build would fail at its exit.
  std::vector<std::string> argv = {
      strace.string(),   "-q",  "-o",
      log.string(),      "-yy", "-e",
      "trace=" + traced, "-E",  "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
  };
  if (threads == Threads::All)
    argv.push_back("-f");
  if (injection) {
    argv.push_back("-e");
    argv.push_back("inject=" + injection->syscall + ":" + injection->action +
                   ":when=" + std::to_string(injection->when));
  }
  argv.push_back("--");
  argv.insert(argv.end(), command.begin(), command.end());

  TracedRun run;
  run.result = testing::RunProcess(argv);
  std::vector<std::string> lines;
  if (threads == Threads::All) {
    lines = LinesOfThreads(testing::ReadFile(log));
  } else {
    std::istringstream in(testing::ReadFile(log));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
  }
  // Only the calls asked for: not the clones added to follow the threads.
  std::vector<std::string> asked;
  std::istringstream names{std::string(syscall)};
  for (std::string name; std::getline(names, name, ',');)
    asked.push_back(name);
  for (const std::string& line : lines) {
    constexpr std::string_view kKilled = "+++ killed by ";
    if (line.starts_with(kKilled))
      run.killedBy = line.substr(kKilled.size(), line.find(' ', kKilled.size()) - kKilled.size());
    const std::string name = line.substr(0, line.find('('));
    if (std::find(asked.begin(), asked.end(), name) == asked.end())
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
