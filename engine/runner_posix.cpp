#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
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

using runner_detail::NotStartedSentence;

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

// An unnamed temporary file for a hidden program's error output. A file rather than a pipe, so
// that a program writing megabytes never blocks and a grandchild holding it open never delays us.
Fd OpenErrorCapture() {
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

// The spawn attributes and file actions of one start, destroyed at the end of its scope.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or the first error of the set-up.
  int Prepare(const fs::path& folder, WindowMode mode, int errorCapture) {
    int error = 0;
    const auto step = [&error](int result) {
      if (error == 0)
        error = result;
    };
    if (mode == WindowMode::Hidden) {
      step(posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0));
      step(posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0));
      if (errorCapture >= 0)
        step(posix_spawn_file_actions_adddup2(&actions_, errorCapture, 2));
      else
        step(posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0));
    }
    step(posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()));
    // Nothing of ours beyond the three standard streams reaches the program, whether or not
    // whoever opened it asked for close-on-exec.
    step(posix_spawn_file_actions_addclosefrom_np(&actions_, 3));

    // A caller's blocked or ignored signals (a GUI blocks some in its threads) are not the
    // program's business.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    step(posix_spawnattr_setsigmask(&attr_, &none));
    step(posix_spawnattr_setsigdefault(&attr_, &all));
    step(posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    return error;
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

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

std::string SignalSentence(std::string_view program, int signal) {
  const char* name = ::strsignal(signal);
  std::string sentence = std::string(program) + " was ended by signal " + std::to_string(signal);
  if (name != nullptr)
    sentence += std::string(" (") + name + ")";
  return sentence + ".";
}

// What is executed for `file`: the program itself, or Wine with the program as its first word.
struct Launch {
  std::string executable;
  std::vector<std::string> argv;
  std::string failure;  // why it cannot be launched; empty when it can
};

Launch LaunchFor(const fs::path& file, const Command& command) {
  const std::string& program = command.program;
  Launch launch;
  if (IsWindowsProgram(file)) {
    // wineconsole gives the program a console window of its own, which needs a display.
    std::optional<fs::path> wine;
    if (command.mode == WindowMode::Shown && HasDisplay())
      wine = runner_detail::FindOnPath("wineconsole");
    if (!wine)
      wine = runner_detail::FindOnPath("wine");
    if (!wine) {
      launch.failure = program +
                       " is a Windows program and Wine is needed to run it; install the 'wine' "
                       "package.";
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
    result.message = SignalSentence(result.program, WTERMSIG(status));
  } else {
    result.status = RunResult::Status::Crashed;
    result.message = result.program + " ended, but how it ended could not be learnt.";
  }
}

}  // namespace

RunResult runner_detail::Start(const fs::path& dataFolder, const fs::path& file,
                               const Command& command, const Waits& waits) {
  const std::string& program = command.program;
  const WindowMode mode = command.mode;
  Launch launch = LaunchFor(file, command);
  if (!launch.failure.empty())
    return NotStarted(program, launch.failure);
  std::vector<char*> args;
  for (std::string& arg : launch.argv)
    args.push_back(arg.data());
  args.push_back(nullptr);

  const Fd errorCapture = mode == WindowMode::Hidden ? OpenErrorCapture() : Fd();
  const fs::path folder = dataFolder.empty() ? fs::path(".") : dataFolder;
  SpawnSetup setup;
  if (const int failed = setup.Prepare(folder, mode, errorCapture.get()); failed != 0)
    return NotStarted(program, NotStartedSentence(program, ErrorText(failed)));

  pid_t pid = -1;
  if (const int failed = ::posix_spawn(&pid, launch.executable.c_str(), setup.actions(),
                                       setup.attr(), args.data(), environ);
      failed != 0)
    return NotStarted(program, NotStartedSentence(program, ErrorText(failed)));

  RunResult result;
  result.program = program;
  // There is no input idle to wait for outside Windows; the second wait stands in for Windows'
  // wait on the main thread.
  ExitWatch watch(pid);
  if (watch.WaitFor(waits.process) || watch.WaitFor(waits.thread)) {
    SetEnding(result, watch.Reap());
  } else {
    watch.Abandon();
    result.status = RunResult::Status::StillRunning;
  }
  result.output = ReadTail(errorCapture.get(), runner_detail::kOutputLimit);
  return result;
}

}  // namespace kestrova
