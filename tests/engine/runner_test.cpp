#include "runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "runner_fixture.h"
#include "scoped_env.h"
#include "script_tool.h"
#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::InstallScriptTool;
using testing::ReadFile;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::Words;
using testing::WriteFile;
using Status = RunResult::Status;

using testing::StatusName;

class RunnerTest : public testing::RunnerFixture {};

// The line that messages show, and that a Windows program is started with: each word comes back
// unchanged through the Windows rules for reading a command line.
TEST(CommandLineOf, QuotesOnlyTheWordsThatNeedIt) {
  struct Case {
    Command command;
    std::string_view line;
  };
  const Case cases[] = {
      {{"fshtoolVM.exe", {"velmora.fsh"}}, "fshtoolVM.exe velmora.fsh"},
      {{"tool", {"red star.bmp", "x"}}, "tool \"red star.bmp\" x"},
      {{"tool", {""}}, "tool \"\""},
      {{"tool", {"say \"hi\""}}, "tool \"say \\\"hi\\\"\""},
      {{"tool", {"C:\\Games\\FIFA 2005\\"}}, "tool \"C:\\Games\\FIFA 2005\\\\\""},
      {{"tool", {"a\\b"}}, "tool a\\b"},
      {{"my tool.exe", {}}, "\"my tool.exe\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandLineOf(c.command), c.line);
}

TEST(FixedCommands, LinesAndModes) {
  const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  struct Case {
    Command command;
    std::string line;
    WindowMode mode;
  };
  const Case cases[] = {
      {ImportujCommand(), "fshtoolVM.exe velmora.fsh", WindowMode::Hidden},
      {Importuj2Command(), "fshtoolVM.exe ." + sep + "velmora" + sep + "index.fsh",
       WindowMode::Hidden},
      {Importuj3Command("0"), "fifaFS.exe pilka0.txt", WindowMode::Shown},
      {Importuj3Command("5"), "fifaFS.exe pilka5.txt", WindowMode::Shown},
      {Importuj3Command("12"), "fifaFS.exe pilka12.txt", WindowMode::Shown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandLineOf(c.command), c.line);
    EXPECT_EQ(c.command.mode, c.mode) << c.line;
  }
}

TEST_F(RunnerTest, FixedCommandsRunTheirToolInTheDataFolder) {
  InstallTool("fshtoolVM.exe");
  InstallTool("fifaFS.exe");
  const Waits waits{0ms, 5000ms, 5000ms};
  struct Case {
    std::function<RunResult()> run;
    std::string program;
    std::string args;
  };
  const Case cases[] = {
      {[&] { return Importuj(data.path(), waits); }, "fshtoolVM.exe", "velmora.fsh\n"},
      {[&] { return Importuj2(data.path(), waits); }, "fshtoolVM.exe", "./velmora/index.fsh\n"},
      {[&] { return Importuj3(data.path(), "12", waits); }, "fifaFS.exe", "pilka12.txt\n"},
  };
  for (const Case& c : cases) {
    fs::remove(data / "tool-args.txt");
    const RunResult result = c.run();
    EXPECT_EQ(result.status, Status::Exited) << c.args << RunSentence(result);
    EXPECT_EQ(result.exitCode, 0) << c.args;
    EXPECT_EQ(result.program, c.program);
    EXPECT_EQ(ReadFile(data / "tool-args.txt"), c.args);
  }
}

// Which side of each wait the tool ended on shows in the status; that a wait was sat out shows in
// how long the run took at least. The tool's own times are far from the ends of the waits (a
// loaded machine can only make a tool end later), and no case needs the run to end soon after
// anything: a run that sat out a wait it should not have ends after that wait, not before.
TEST_F(RunnerTest, ReturnsWhenTheToolEndsOrWhenBothWaitsHaveRunOut) {
  InstallTool();
  struct Case {
    std::string_view steps;
    Waits waits;
    Status status;
    milliseconds atLeast;
  };
  const Case cases[] = {
      // At once, long before the first wait is over.
      {"exit 0", {0ms, 30000ms, 30000ms}, Status::Exited, 0ms},
      // During the second wait: the run goes on waiting after the first.
      {"sleep 1300", {0ms, 1000ms, 30000ms}, Status::Exited, 1300ms},
      // After both waits, while the tool runs on.
      {"sleep 10000", {0ms, 1000ms, 1000ms}, Status::StillRunning, 2000ms},
  };
  for (const Case& c : cases) {
    const Timed run = Run(c.steps, c.waits);
    EXPECT_EQ(run.result.status, c.status)
        << c.steps << ": " << StatusName(run.result.status) << " " << RunSentence(run.result);
    EXPECT_GE(run.elapsed, c.atLeast) << c.steps;
    if (c.status == Status::Exited) {
      EXPECT_LT(run.elapsed, c.waits.process + c.waits.thread) << c.steps << " sat out the waits";
    }
  }
}

// The state letter of /proc/<pid>/stat, or nothing when there is no such process.
std::optional<char> ProcessState(const std::string& pid) {
  const std::string stat = ReadFile(fs::path("/proc") / pid / "stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size())
    return std::nullopt;
  return stat[close + 2];
}

// A command that is stopped when its waits run out ends with every process it started, so that
// nothing writes on after the run.
TEST_F(RunnerTest, AStoppedToolEndsWithEverythingItStarted) {
  InstallTool();
  Command command{"fshtoolVM.exe", Words("pid pid.txt family grandchild.txt sleep 60000"),
                  WindowMode::Hidden, true};
  const RunResult result = RunAndWait(data.path(), command, {0ms, 300ms, 300ms});
  EXPECT_EQ(result.status, Status::Stopped) << StatusName(result.status);
  const std::string grandchild = ReadFile(data / "grandchild.txt");
  ASSERT_FALSE(grandchild.empty());
  EXPECT_FALSE(ProcessState(ReadFile(data / "pid.txt")).has_value()) << "the tool is left";
  // The grandchild is no child of ours: it is gone once whoever inherited it has reaped it.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  std::optional<char> state = ProcessState(grandchild);
  while (state.has_value() && *state != 'Z' && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    state = ProcessState(grandchild);
  }
  EXPECT_TRUE(!state.has_value() || *state == 'Z') << "the grandchild runs on";
}

// A command that is stopped when its waits run out and ends on its own ends with it what it
// started and left running: a child still writing in the data folder after the tool has gone
// would write into files that the run goes on to rename or check.
TEST_F(RunnerTest, AToolThatEndsTakesWhatItLeftRunningWithIt) {
  InstallTool();
  Command command{"fshtoolVM.exe", Words("writer writer.txt exit 0"), WindowMode::Hidden, true};
  const RunResult result = RunAndWait(data.path(), command, {0ms, 30000ms, 30000ms});
  ASSERT_EQ(result.status, Status::Exited)
      << StatusName(result.status) << " " << RunSentence(result);
  std::string writer = ReadFile(data / "writer.txt");
  writer = writer.substr(0, writer.find('\n'));
  ASSERT_FALSE(writer.empty());
  // The writer is no child of ours: it is gone once whoever inherited it has reaped it.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  std::optional<char> state = ProcessState(writer);
  while (state.has_value() && *state != 'Z' && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
    state = ProcessState(writer);
  }
  EXPECT_TRUE(!state.has_value() || *state == 'Z') << "the tool's child writes on after the run";
}

TEST_F(RunnerTest, AToolThatOutlastsTheWaitsRunsOnAndIsReapedWhenItEnds) {
  InstallTool();
  const Timed run = Run("pid pid.txt sleep 1500", {0ms, 300ms, 300ms});
  ASSERT_EQ(run.result.status, Status::StillRunning) << StatusName(run.result.status);
  // On a loaded machine the tool may still be starting when the waits are over.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  std::string pid = ReadFile(data / "pid.txt");
  while (pid.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    pid = ReadFile(data / "pid.txt");
  }
  ASSERT_FALSE(pid.empty()) << "the tool wrote no process ID";

  // It sleeps 1.5 s from then on.
  const std::optional<char> state = ProcessState(pid);
  ASSERT_TRUE(state.has_value()) << "the tool was ended";
  EXPECT_NE(*state, 'Z');

  // Once it has ended it must be gone, not left as a zombie.
  std::optional<char> last = state;
  while (last.has_value() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    last = ProcessState(pid);
  }
  EXPECT_FALSE(last.has_value()) << "process " << pid << " is still there in state " << *last;
}

TEST_F(RunnerTest, ReportsHowTheToolEnded) {
  InstallTool();
  struct Case {
    std::string_view steps;
    Status status;
    int exitCode;
    int signal;  // for Crashed
  };
  const Case cases[] = {
      {"exit 0", Status::Exited, 0, 0},
      {"exit 3", Status::Exited, 3, 0},
      {"exit 255", Status::Exited, 255, 0},
      {"crash", Status::Crashed, -1, SIGABRT},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.steps, {0ms, 5000ms, 5000ms}).result;
    EXPECT_EQ(result.status, c.status) << c.steps << ": " << StatusName(result.status);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.steps;
    if (c.status == Status::Crashed) {
      EXPECT_EQ(result.ending, RunResult::Ending::Signal) << c.steps;
      EXPECT_EQ(result.signal, c.signal) << c.steps;
      EXPECT_EQ(result.reason, ::strsignal(c.signal)) << c.steps;
    }
    EXPECT_EQ(result.program, "fshtoolVM.exe");
  }
}

TEST_F(RunnerTest, AProgramThatCannotBeStartedIsNamed) {
  TempFolder emptyPath;
  const ScopedEnv path("PATH", emptyPath.path().string());
  WriteFile(data / "fifaFS.exe", "#!/bin/sh\nexit 0\n");  // not executable, not a Windows program
  struct Case {
    Command command;
    RunResult::Obstacle obstacle;
    std::string reason;  // the system's
  };
  const Case cases[] = {
      {{"fshtoolVM.exe", {"velmora.fsh"}}, RunResult::Obstacle::NotFound, ""},
      {{"fifaFS.exe", {"pilka5.txt"}}, RunResult::Obstacle::System, ::strerror(EACCES)},
      {{"", {}}, RunResult::Obstacle::NoProgram, ""},
  };
  for (const Case& c : cases) {
    const RunResult result = RunAndWait(data.path(), c.command);
    EXPECT_EQ(result.status, Status::NotStarted)
        << CommandLineOf(c.command) << ": " << StatusName(result.status);
    EXPECT_EQ(result.obstacle, c.obstacle) << CommandLineOf(c.command);
    EXPECT_EQ(result.reason, c.reason) << CommandLineOf(c.command);
    EXPECT_EQ(result.program, c.command.program);
  }
}

TEST_F(RunnerTest, KeepsTheLastLinesTheToolWroteAndNeverBlocks) {
  InstallTool();
  const Waits waits{0ms, 5000ms, 5000ms};
  struct Case {
    const char* what;
    std::string steps;
    std::string ending;  // what the kept output ends with
  };
  std::string fifteenLines;
  std::string lastTen;
  for (int line = 1; line <= 15; ++line) {
    fifteenLines += " say line" + std::to_string(line);
    if (line > 5)
      lastTen += "line" + std::to_string(line) + "\n";
  }
  const Case cases[] = {
      {"megabytes of error output",
       "stderr 3000000 say \"fshtool: cannot read velmora.fsh\" exit 1",
       "fshtool: cannot read velmora.fsh\n"},
      {"megabytes of output", "stdout 5000000 say done exit 0", "done\n"},
      {"more lines than are kept", fifteenLines + " exit 0", lastTen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Timed run = Run(c.steps, waits);
    EXPECT_EQ(run.result.status, Status::Exited);
    EXPECT_LE(run.result.output.size(), kOutputBytes);
    EXPECT_TRUE(run.result.output.ends_with(c.ending)) << run.result.output.substr(0, 80);
    size_t lines = 0;
    for (const char character : run.result.output)
      lines += character == '\n';
    EXPECT_LE(lines, kOutputLines);
  }
  EXPECT_EQ(Run("say " + std::string(2000, 'y') + " exit 0", waits).result.output.size(),
            kOutputBytes)
      << "one long line is cut to its end";

  // A grandchild that keeps the error output open does not hold up the return: it runs until it
  // is killed, and still runs when the run has returned.
  const Timed parent = Run("say started family grandchild.txt exit 0", waits);
  EXPECT_EQ(parent.result.status, Status::Exited);
  EXPECT_EQ(parent.result.output, "started\n");
  const std::string grandchild = ReadFile(data / "grandchild.txt");
  ASSERT_FALSE(grandchild.empty());
  const std::optional<char> state = ProcessState(grandchild);
  EXPECT_TRUE(state.has_value() && *state != 'Z') << "the grandchild is gone";
  ::kill(std::stoi(grandchild), SIGKILL);
}

// No tool writes to the program's own output (`kestrova-cli import ... | true` must neither kill
// the archive tool nor fail), and none waits for input: its input ends at once.
TEST_F(RunnerTest, NoToolWritesToTheProgramsOwnOutputOrReadsItsInput) {
  InstallTool();
  TempFolder capture;
  for (const WindowMode mode : {WindowMode::Shown, WindowMode::Hidden}) {
    SCOPED_TRACE(mode == WindowMode::Shown ? "shown" : "hidden");
    const fs::path file = capture / "stdout.txt";
    const int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(target, 0);
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(target, 1);
    // Our input is a pipe that no one writes to: a tool that read it would wait for ever.
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const int savedInput = ::dup(0);
    ::dup2(input[0], 0);
    const RunResult result =
        Run("stdout 10 input given.txt exit 0", {0ms, 5000ms, 5000ms}, mode).result;
    ::dup2(savedInput, 0);
    ::dup2(saved, 1);
    for (const int fd : {saved, savedInput, input[0], input[1], target})
      ::close(fd);
    EXPECT_EQ(result.status, Status::Exited) << StatusName(result.status);
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(result.output, "xxxxxxxxxx");
    EXPECT_EQ(ReadFile(data / "given.txt"), "");
  }
}

TEST_F(RunnerTest, TheDataFolderWinsOverPathWhateverTheCaseOfTheName) {
  InstallTool("FSHTOOLvm.EXE");
  TempFolder bin;
  InstallScriptTool(bin.path(), "fshtoolVM.exe", "exit 42");
  const ScopedEnv path("PATH", bin.path().string());

  EXPECT_EQ(FindProgram(data.path(), "fshtoolVM.exe"), data / "FSHTOOLvm.EXE");
  const RunResult local = Run("exit 7", {0ms, 5000ms, 5000ms}).result;
  EXPECT_EQ(local.status, Status::Exited);
  EXPECT_EQ(local.exitCode, 7);

  fs::remove(data / "FSHTOOLvm.EXE");
  EXPECT_EQ(FindProgram(data.path(), "fshtoolVM.exe"), bin / "fshtoolVM.exe");
  const RunResult onPath = Run("exit 7", {0ms, 5000ms, 5000ms}).result;
  EXPECT_EQ(onPath.status, Status::Exited);
  EXPECT_EQ(onPath.exitCode, 42);
}

TEST_F(RunnerTest, AWindowsProgramRunsThroughWine) {
  // Native, it runs as it is, in no console window of its own, shown or not; nor does a program
  // that is found nowhere.
  InstallTool();
  for (const WindowMode mode : {WindowMode::Hidden, WindowMode::Shown})
    EXPECT_FALSE(OpensConsoleWindow(data.path(), {"fshtoolVM.exe", {}, mode}));
  EXPECT_FALSE(OpensConsoleWindow(data.path(), {"noSuchTool.exe", {}, WindowMode::Shown}));
  WriteFile(data / "fshtoolVM.exe", "MZ\x90\0 not really a program");
  TempFolder bin;
  for (const char* launcher : {"wine", "wineconsole"})
    InstallScriptTool(bin.path(), launcher, "printf '%s\\n' \"${0##*/}\" \"$@\" > launcher.txt");
  const ScopedEnv path("PATH", bin.path().string());
  struct Case {
    WindowMode mode;
    std::optional<std::string> display;
    std::optional<std::string> wayland;
    std::string_view launcher;
  };
  const Case cases[] = {
      {WindowMode::Hidden, ":0", std::nullopt, "wine"},
      {WindowMode::Shown, ":0", std::nullopt, "wineconsole"},
      {WindowMode::Shown, std::nullopt, "wayland-0", "wineconsole"},
      {WindowMode::Shown, std::nullopt, std::nullopt, "wine"},  // no display for a console
  };
  for (const Case& c : cases) {
    const ScopedEnv display("DISPLAY", c.display);
    const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    fs::remove(data / "launcher.txt");
    const RunResult result =
        RunAndWait(data.path(), {"fshtoolVM.exe", {"velmora.fsh"}, c.mode}, {0ms, 5000ms, 5000ms});
    EXPECT_EQ(result.status, Status::Exited) << c.launcher << " " << RunSentence(result);
    const std::string expected = std::string(c.launcher) + "\n" +
                                 fs::absolute(data / "fshtoolVM.exe").string() + "\nvelmora.fsh\n";
    EXPECT_EQ(ReadFile(data / "launcher.txt"), expected);
    // What the window tells the user of the run: a console window of its own to wait for.
    EXPECT_EQ(OpensConsoleWindow(data.path(), {"fshtoolVM.exe", {}, c.mode}),
              c.launcher == "wineconsole")
        << c.launcher;
  }

  // Without wineconsole a shown run falls back on wine, in the background.
  fs::remove(bin / "wineconsole");
  {
    const ScopedEnv display("DISPLAY", ":0");
    fs::remove(data / "launcher.txt");
    const RunResult result =
        RunAndWait(data.path(), {"fshtoolVM.exe", {}, WindowMode::Shown}, {0ms, 5000ms, 5000ms});
    EXPECT_EQ(result.status, Status::Exited) << RunSentence(result);
    EXPECT_TRUE(ReadFile(data / "launcher.txt").starts_with("wine\n"));
    EXPECT_FALSE(OpensConsoleWindow(data.path(), {"fshtoolVM.exe", {}, WindowMode::Shown}));
  }

  fs::remove(bin / "wine");
  const RunResult noWine = RunAndWait(data.path(), {"fshtoolVM.exe", {"velmora.fsh"}});
  EXPECT_EQ(noWine.status, Status::NotStarted);
  EXPECT_EQ(noWine.obstacle, RunResult::Obstacle::NoWine);
}

TEST_F(RunnerTest, TheToolRunsInTheDataFolderAndInheritsNoDescriptor) {
  InstallTool();
  // A descriptor opened without close-on-exec, at a number the tool would not reuse.
  const int open = ::open(data.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(open, 0);
  ASSERT_EQ(::dup2(open, 100), 100);
  ::close(open);

  for (const WindowMode mode : {WindowMode::Hidden, WindowMode::Shown}) {
    const RunResult result = Run("cwd cwd.txt fds fds.txt", {0ms, 5000ms, 5000ms}, mode).result;
    EXPECT_EQ(result.status, Status::Exited);
    EXPECT_TRUE(fs::equivalent(ReadFile(data / "cwd.txt"), data.path()));
    // 0, 1, 2 and the descriptor with which the tool lists its own.
    std::istringstream listed(ReadFile(data / "fds.txt"));
    std::vector<int> fds;
    for (int fd; listed >> fd;)
      fds.push_back(fd);
    EXPECT_EQ(fds.size(), 4u) << ReadFile(data / "fds.txt");
    EXPECT_EQ(std::count(fds.begin(), fds.end(), 100), 0);
  }
  ::close(100);
}

TEST_F(RunnerTest, TheToolStartsWithNoSignalBlockedOrIgnored) {
  InstallTool();
  // As a GUI's threads may have them.
  sigset_t blocked;
  sigset_t old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &old), 0);
  struct sigaction ignore {};
  struct sigaction oldPipe {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &oldPipe);

  const RunResult result = Run("signals signals.txt", {0ms, 5000ms, 5000ms}).result;

  ::sigaction(SIGPIPE, &oldPipe, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  EXPECT_EQ(result.status, Status::Exited);
  // The masks as /proc shows them: bit N-1 stands for signal N.
  std::istringstream state(ReadFile(data / "signals.txt"));
  std::string blockedLabel, blockedMask, ignoredLabel, ignoredMask;
  state >> blockedLabel >> blockedMask >> ignoredLabel >> ignoredMask;
  ASSERT_EQ(blockedLabel, "SigBlk:");
  ASSERT_EQ(ignoredLabel, "SigIgn:");
  EXPECT_EQ(std::stoull(blockedMask, nullptr, 16), 0u) << blockedMask;
  // glibc keeps signals 32 and 33 for itself, and its posix_spawn leaves them ignored.
  const unsigned long long glibcOwn = 3ull << 31;
  EXPECT_EQ(std::stoull(ignoredMask, nullptr, 16) & ~glibcOwn, 0u) << ignoredMask;
}

}  // namespace
}  // namespace kestrova
