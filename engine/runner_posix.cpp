#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "posix_fd.h"
#include "runner.h"
#include "runner_platform.h"
#include "text.h"

extern char** environ;

namespace kestrova {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace runner_detail {

std::optional<fs::path> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr)
    return std::nullopt;
  const std::string_view folders(path);
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string_view::npos)
      end = folders.size();
    // An empty entry means the current folder, as for execvp.
    const std::string_view folder = folders.substr(start, end - start);
    const fs::path candidate = PathFromUtf8(folder.empty() ? "." : folder) / PathFromUtf8(name);
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace runner_detail

namespace {

using Obstacle = RunResult::Obstacle;

using posix::ErrorText;
using posix::Fd;

// True when the file begins like a Windows executable.
bool IsWindowsProgram(const fs::path& file) {
  const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  char magic[2] = {};
  return fd && ::pread(fd.get(), magic, sizeof magic, 0) == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// An unnamed temporary file for a program's output and error output. A file rather than a pipe:
// a program writing megabytes never blocks, a grandchild holding it open never delays us, and
// an archive tool that outlasts its waits (and our own process) never dies of SIGPIPE when it
// writes after we are gone.
Fd OpenOutputCapture() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string pattern = folder + "/kestrova-err-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
      ::unlink(pattern.c_str());
  }
  return Fd(fd);
}

std::string ReadTail(int fd, size_t limit) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size <= 0)
    return {};
  const off_t size = info.st_size;
  // One byte more than kept, so that Tail() can tell where a character starts.
  const off_t start = std::max<off_t>(0, size - static_cast<off_t>(limit) - 1);
  std::string text(static_cast<size_t>(size - start), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pread(fd, text.data() + done, text.size() - done, start + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  return runner_detail::Tail(text, limit);
}

// A descriptor of ours as one numbered 3 or above, so that putting it in place of a standard
// stream in the child never overwrites another one that is still to be put in place.
Fd AboveStandardStreams(Fd fd) {
  if (!fd || fd.get() > 2)
    return fd;
  return Fd(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3));
}

// Everything the child does between fork and exec, made ready before the fork: after it the
// child makes only system calls that are safe in a copy of a threaded process.
struct ChildPlan {
  const char* executable = nullptr;
  char* const* argv = nullptr;
  const char* folder = nullptr;
  int input = -1;         // becomes standard input
  int output = -1;        // becomes standard output and error; -1 leaves ours
  bool ownGroup = false;  // a process group of its own, ended with the run and our process
  pid_t parent = 0;
  int report = -1;  // where an errno goes when the child cannot start the program
};

// Puts `fd` in place of the standard stream `target`, without close-on-exec.
bool PutInPlace(int fd, int target) {
  if (fd < 0)
    return true;
  return ::dup2(fd, target) == target;
}

[[noreturn]] void Fail(int report) {
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

[[noreturn]] void RunChild(const ChildPlan& plan) {
  // A caller's blocked or ignored signals (a GUI blocks some in its threads) are not the
  // program's business.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP)
      ::sigaction(signal, &standard, nullptr);
  }
  if (plan.ownGroup) {
    // Killed with its group when it ends or its waits run out, and with us should we be killed:
    // the death signal follows the thread that forked, which stays in RunAndWait until the tool
    // has ended.
    if (::setpgid(0, 0) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
      Fail(plan.report);
    if (::getppid() != plan.parent)
      ::_exit(127);  // we were gone before the death signal was set
  }
  if (!PutInPlace(plan.input, 0) || !PutInPlace(plan.output, 1) || !PutInPlace(plan.output, 2))
    Fail(plan.report);
  if (::chdir(plan.folder) != 0)
    Fail(plan.report);
  // Nothing of ours beyond the three standard streams reaches the program, whether or not
  // whoever opened it asked for close-on-exec; the report pipe closes with the exec.
  if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != plan.report)
        ::close(fd);
    }
  }
  ::execve(plan.executable, plan.argv, environ);
  Fail(plan.report);
}

// Blocks in waitpid on that one child until it ends; never on any other child.
int BlockingWaitpid(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  return status;
}

// Reaps a child that outlasted the waits once it ends, so that it leaves no zombie.
void ReapWhenEnded(pid_t pid) {
  try {
    std::thread([pid] { BlockingWaitpid(pid); }).detach();
  } catch (const std::exception&) {
    // No thread to spare: the child stays a zombie once it ends. Nothing else can be done
    // without reaping other children of the process.
  }
}

// Waits for one child to end, without polling: on its pidfd with poll(), or where the kernel has
// no pidfd_open, on a condition fed by a thread blocked in waitpid for that child.
class ExitWatch {
 public:
  explicit ExitWatch(pid_t pid) : pid_(pid) {
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
      pidfd_ = Fd(static_cast<int>(fd));
      return;
    }
    try {
      auto shared = std::make_shared<Shared>();
      std::thread([pid, shared] {
        const int status = BlockingWaitpid(pid);
        const std::lock_guard lock(shared->mutex);
        shared->status = status;
        shared->ended = true;
        shared->changed.notify_all();
      }).detach();
      shared_ = std::move(shared);
    } catch (const std::exception&) {
      // Neither way to wait is available: the child is reported as still running.
    }
  }

  /// True once the child has ended, within `bound`.
  bool WaitFor(milliseconds bound) {
    // Any bound a caller means fits an int of milliseconds, poll()'s own limit.
    bound = std::clamp(bound, milliseconds(0), milliseconds(INT_MAX));
    if (pidfd_)
      return PollFor(bound);
    if (shared_) {
      std::unique_lock lock(shared_->mutex);
      return shared_->changed.wait_for(lock, bound, [this] { return shared_->ended; });
    }
    return false;
  }

  /// The wait status of a child for which WaitFor() returned true; -1 when it cannot be had.
  int Reap() {
    if (shared_) {
      const std::lock_guard lock(shared_->mutex);
      return shared_->status;
    }
    return BlockingWaitpid(pid_);
  }

  /// For a child that is still running: it is reaped when it ends.
  void Abandon() {
    if (!shared_)  // the waiter thread reaps it otherwise
      ReapWhenEnded(pid_);
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    int status = -1;
  };

  bool PollFor(milliseconds bound) {
    const Clock::time_point deadline = Clock::now() + bound;
    for (;;) {
      const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
      const int timeout = static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, INT_MAX));
      pollfd entry{pidfd_.get(), POLLIN, 0};
      const int ready = ::poll(&entry, 1, timeout);
      if (ready > 0)
        return true;
      if (ready == 0 && Clock::now() >= deadline)
        return false;
      if (ready < 0 && errno != EINTR)
        return false;
    }
  }

  pid_t pid_;
  Fd pidfd_;
  std::shared_ptr<Shared> shared_;
};

// What is executed for `file`: the program itself, or Wine with the program as its first word.
struct Launch {
  std::string executable;
  std::vector<std::string> argv;
  bool noWine = false;  // a Windows program, and no Wine to launch it with
};

// The wineconsole that runs a Windows program's `command` in a console window of its own: for a
// shown command, when there is a display for the window.
std::optional<fs::path> WineConsoleFor(const Command& command) {
  if (command.mode != WindowMode::Shown || !HasDisplay())
    return std::nullopt;
  return runner_detail::FindOnPath("wineconsole");
}

Launch LaunchFor(const fs::path& file, const Command& command) {
  const std::string& program = command.program;
  Launch launch;
  if (IsWindowsProgram(file)) {
    std::optional<fs::path> wine = WineConsoleFor(command);
    if (!wine)
      wine = runner_detail::FindOnPath("wine");
    if (!wine) {
      launch.noWine = true;
      return launch;
    }
    launch.executable = wine->string();
    launch.argv = {Utf8FromPath(wine->filename()), file.string()};
  } else {
    launch.executable = file.string();
    launch.argv = {program};
  }
  launch.argv.insert(launch.argv.end(), command.arguments.begin(), command.arguments.end());
  return launch;
}

void SetEnding(RunResult& result, int status) {
  if (status != -1 && WIFEXITED(status)) {
    result.status = RunResult::Status::Exited;
    result.exitCode = WEXITSTATUS(status);
  } else if (status != -1 && WIFSIGNALED(status)) {
    result.status = RunResult::Status::Crashed;
    result.ending = RunResult::Ending::Signal;
    result.signal = WTERMSIG(status);
    if (const char* name = ::strsignal(result.signal))
      result.reason = name;
  } else {
    result.status = RunResult::Status::Crashed;
    result.ending = RunResult::Ending::Unknown;
  }
}

}  // namespace

bool runner_detail::StartsInConsoleWindow(const fs::path& file, const Command& command) {
  return IsWindowsProgram(file) && WineConsoleFor(command).has_value();
}

RunResult runner_detail::Start(const fs::path& dataFolder, const fs::path& file,
                               const Command& command, const Waits& waits,
                               const std::function<void()>& meanwhile) {
  const std::string& program = command.program;
  Launch launch = LaunchFor(file, command);
  if (launch.noWine)
    return NotStarted(program, Obstacle::NoWine);
  std::vector<char*> args;
  for (std::string& arg : launch.argv)
    args.push_back(arg.data());
  args.push_back(nullptr);

  // Input is empty, so that a question never waits for an answer; output and error output go
  // into one file, in the order written, and never to our own output. A program with a console
  // window of its own (wineconsole) writes there.
  const Fd input = AboveStandardStreams(Fd(::open("/dev/null", O_RDONLY | O_CLOEXEC)));
  Fd output = AboveStandardStreams(OpenOutputCapture());
  if (!output)
    output = AboveStandardStreams(Fd(::open("/dev/null", O_WRONLY | O_CLOEXEC)));
  if (!input || !output)
    return NotStarted(program, Obstacle::System, ErrorText(errno));
  int reportPipe[2];
  if (::pipe2(reportPipe, O_CLOEXEC) != 0)
    return NotStarted(program, Obstacle::System, ErrorText(errno));
  Fd reportRead(reportPipe[0]);
  Fd reportWrite(reportPipe[1]);

  const std::string folder = (dataFolder.empty() ? fs::path(".") : dataFolder).string();
  ChildPlan plan;
  plan.executable = launch.executable.c_str();
  plan.argv = args.data();
  plan.folder = folder.c_str();
  plan.input = input.get();
  plan.output = output.get();
  plan.ownGroup = command.stopWhenWaitsRunOut;
  plan.parent = ::getpid();
  plan.report = reportWrite.get();

  const pid_t pid = ::fork();
  if (pid < 0)
    return NotStarted(program, Obstacle::System, ErrorText(errno));
  if (pid == 0)
    RunChild(plan);
  if (plan.ownGroup)
    ::setpgid(pid, pid);  // as the child does, so that the group exists whichever runs first
  reportWrite.Close();
  int childError = 0;
  ssize_t got = -1;
  do {
    got = ::read(reportRead.get(), &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    BlockingWaitpid(pid);
    return NotStarted(program, Obstacle::System, ErrorText(childError));
  }

  if (meanwhile)
    meanwhile();
  RunResult result;
  result.program = program;
  // There is no input idle to wait for outside Windows; the second wait stands in for Windows'
  // wait on the main thread.
  ExitWatch watch(pid);
  if (watch.WaitFor(waits.process) || watch.WaitFor(waits.thread)) {
    // What the tool started and left running ends with the run, as on Windows when the job
    // closes. The group is killed before the tool is reaped: its ID cannot be taken by another
    // group while the tool's zombie holds it.
    if (command.stopWhenWaitsRunOut)
      ::kill(-pid, SIGKILL);
    SetEnding(result, watch.Reap());
  } else if (command.stopWhenWaitsRunOut) {
    // The whole group, so that nothing it started writes on after the run.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    watch.Reap();
    result.status = RunResult::Status::Stopped;
    result.waited = waits.process + waits.thread;
  } else {
    watch.Abandon();
    result.status = RunResult::Status::StillRunning;
    result.waited = waits.process + waits.thread;
  }
  result.output = ReadTail(output.get(), runner_detail::kOutputLimit);
  return result;
}

}  // namespace kestrova
