// The Windows runner with the test tool as a real Windows program: its waits, how a run ended,
// the command line it gets and what it inherits.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "runner.h"
#include "runner_fixture.h"
#include "scoped_env.h"
#include "test_support.h"
#include "text.h"
#include "win32.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::ReadFile;
using testing::TempFolder;
using testing::Words;
using testing::WriteFile;
using Status = RunResult::Status;

// The test tool writes its texts in the C runtime's text mode.
std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

using testing::StatusName;

using win::UniqueHandle;

// What the tool wrote into `file` once it has written it: a tool that outlasts the waits may
// still be starting when the runner returns. Empty when nothing came within 30 seconds.
std::string WrittenText(const fs::path& file) {
  const auto until = std::chrono::steady_clock::now() + 30s;
  std::string text = ReadFile(file);
  while (text.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
    text = ReadFile(file);
  }
  return text;
}

// The running tool whose process ID it wrote into `file` ("pid FILE"), or an empty handle.
UniqueHandle ToolProcess(const fs::path& file) {
  const std::string pid = WrittenText(file);
  if (pid.empty())
    return UniqueHandle();
  return UniqueHandle(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                    static_cast<DWORD>(std::stoul(pid))));
}

class WindowsRunnerTest : public testing::RunnerFixture {};

// Which side of each wait the tool ended on shows in the status; that a wait was sat out shows in
// how long the run took at least. The tool's own times are far from the ends of the waits, beside
// its start under Wine too (which starts a console host for it), so that a loaded machine, which
// only makes a tool end later, cannot move a run across one of them.
class WindowsRunnerWaitTest : public WindowsRunnerTest,
                              public ::testing::WithParamInterface<WindowMode> {};

TEST_P(WindowsRunnerWaitTest, ReturnsWhenTheToolEndsOrWhenBothWaitsHaveRunOut) {
  InstallTool();
  // A console program has no input idle to wait for: that wait ends at once.
  struct Case {
    std::string_view steps;
    Waits waits;
    Status status;
    milliseconds atLeast;
  };
  const Case cases[] = {
      // Long before the wait on the process ends.
      {"exit 0", {2000ms, 30000ms, 30000ms}, Status::Exited, 0ms},
      // During the wait on the thread: the run goes on waiting after the wait on the process.
      {"sleep 2600", {2000ms, 2000ms, 30000ms}, Status::Exited, 2600ms},
      // After both waits, while the tool runs on.
      {"sleep 10000", {2000ms, 2000ms, 2000ms}, Status::StillRunning, 4000ms},
  };
  for (const Case& c : cases) {
    const Timed run = Run(c.steps, c.waits, GetParam());
    EXPECT_EQ(run.result.status, c.status)
        << c.steps << ": " << StatusName(run.result.status) << " " << RunSentence(run.result);
    EXPECT_GE(run.elapsed, c.atLeast) << c.steps;
    if (c.status == Status::Exited) {
      EXPECT_LT(run.elapsed, c.waits.process + c.waits.thread) << c.steps << " sat out the waits";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowsRunnerWaitTest,
                         ::testing::Values(WindowMode::Hidden, WindowMode::Shown),
                         [](const ::testing::TestParamInfo<WindowMode>& info) {
                           return info.param == WindowMode::Hidden ? "Hidden" : "Shown";
                         });

TEST_F(WindowsRunnerTest, AToolThatOutlastsTheWaitsRunsOnAndEndsOnItsOwn) {
  InstallTool();
  const Timed run = Run("pid pid.txt sleep 1500 exit 9", {0ms, 300ms, 300ms});
  ASSERT_EQ(run.result.status, Status::StillRunning) << StatusName(run.result.status);
  const UniqueHandle process = ToolProcess(data / "pid.txt");
  ASSERT_TRUE(process) << "the tool wrote no process ID, or it was ended";
  EXPECT_EQ(::WaitForSingleObject(process.get(), 0), WAIT_TIMEOUT);
  ASSERT_EQ(::WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(::GetExitCodeProcess(process.get(), &code));
  EXPECT_EQ(code, 9u);
}

TEST_F(WindowsRunnerTest, ReportsHowTheToolEnded) {
  InstallTool();
  struct Case {
    std::string_view steps;
    Status status;
    int exitCode;
    std::uint32_t exception;  // for Crashed
  };
  const Case cases[] = {
      {"exit 0", Status::Exited, 0, 0},
      {"exit 3", Status::Exited, 3, 0},
      {"exit 259", Status::Exited, 259, 0},         // STILL_ACTIVE as an exit code
      {"crash", Status::Crashed, -1, 0xC0000005u},  // an access violation
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.steps, {0ms, 10000ms, 10000ms}).result;
    EXPECT_EQ(result.status, c.status) << c.steps << ": " << StatusName(result.status);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.steps;
    if (c.status == Status::Crashed) {
      EXPECT_EQ(result.ending, RunResult::Ending::Exception) << c.steps;
      EXPECT_EQ(result.exception, c.exception) << c.steps;
    }
    EXPECT_EQ(result.program, "fshtoolVM.exe");
  }
}

TEST_F(WindowsRunnerTest, AProgramThatCannotBeStartedIsNamed) {
  TempFolder emptyPath;
  const testing::ScopedEnv path("PATH", Utf8FromPath(emptyPath.path()));
  WriteFile(data / "fifaFS.exe", "not a program");
  struct Case {
    Command command;
    RunResult::Obstacle obstacle;
  };
  const Case cases[] = {
      {{"fshtoolVM.exe", {"velmora.fsh"}}, RunResult::Obstacle::NotFound},
      {{"fifaFS.exe", {"pilka5.txt"}}, RunResult::Obstacle::System},
      {{"", {}}, RunResult::Obstacle::NoProgram},
  };
  for (const Case& c : cases) {
    for (const WindowMode mode : {WindowMode::Hidden, WindowMode::Shown}) {
      Command command = c.command;
      command.mode = mode;
      const RunResult result = RunAndWait(data.path(), command);
      EXPECT_EQ(result.status, Status::NotStarted)
          << CommandLineOf(command) << ": " << StatusName(result.status);
      EXPECT_EQ(result.obstacle, c.obstacle) << CommandLineOf(command);
      EXPECT_EQ(result.program, c.command.program);
      // The system's own words, with no "%1" left in them and no full stop of their own.
      EXPECT_EQ(result.reason.empty(), c.obstacle != RunResult::Obstacle::System) << result.reason;
      EXPECT_EQ(result.reason.find('%'), std::string::npos) << result.reason;
      EXPECT_FALSE(result.reason.ends_with(".")) << result.reason;
    }
  }
}

TEST_F(WindowsRunnerTest, TheToolGetsEachWordAsItWasWritten) {
  InstallTool();
  struct Case {
    std::string_view written;
    std::string_view received;
  };
  const Case cases[] = {
      {"velmora.fsh", "velmora.fsh"},
      {".\\velmora\\index.fsh", ".\\velmora\\index.fsh"},
      {"red star.bmp", "red star.bmp"},
      {"C:\\Games\\FIFA 2005\\", "C:\\Games\\FIFA 2005\\"},  // the closing quote stays one
      {"a\\\\b", "a\\\\b"},
      {"say \"hi\"", "say \"hi\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    fs::remove(data / "tool-args.txt");
    const RunResult result = RunAndWait(
        data.path(), {"fshtoolVM.exe", {std::string(c.written), "last"}}, {0ms, 10000ms, 10000ms});
    EXPECT_EQ(result.status, Status::Exited) << c.written << " " << RunSentence(result);
    EXPECT_EQ(WithoutCr(ReadFile(data / "tool-args.txt")), std::string(c.received) + "\nlast\n")
        << c.written;
  }
}

TEST_F(WindowsRunnerTest, AHiddenRunKeepsTheLastLinesTheToolWrote) {
  InstallTool();
  const Waits waits{0ms, 10000ms, 10000ms};
  struct Case {
    const char* steps;
    const char* ending;
  };
  const Case cases[] = {
      {"stderr 3000000 say \"fshtool: cannot read velmora.fsh\" exit 1",
       "fshtool: cannot read velmora.fsh\n"},
      {"stdout 5000000 say done exit 0", "done\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const Timed run = Run(c.steps, waits);
    EXPECT_EQ(run.result.status, Status::Exited);
    EXPECT_LE(run.result.output.size(), kOutputBytes);
    EXPECT_TRUE(WithoutCr(run.result.output).ends_with(c.ending))
        << run.result.output.substr(0, 80);
  }
  // Its input ends at once.
  const Timed asked = Run("input given.txt exit 0", waits);
  EXPECT_EQ(asked.result.status, Status::Exited);
  EXPECT_EQ(ReadFile(data / "given.txt"), "");
  EXPECT_FALSE(OpensConsoleWindow(data.path(), {"fshtoolVM.exe", {}, WindowMode::Hidden}));

  // A shown tool writes in its console window of its own.
  const Timed shown = Run("say shown exit 0", waits, WindowMode::Shown);
  EXPECT_EQ(shown.result.status, Status::Exited);
  EXPECT_EQ(shown.result.output, "");
  EXPECT_TRUE(OpensConsoleWindow(data.path(), {"fshtoolVM.exe", {}, WindowMode::Shown}));
}

// A command that is stopped when its waits run out is ended, with its job.
TEST_F(WindowsRunnerTest, AStoppedToolIsEndedWhenItsWaitsRunOut) {
  InstallTool();
  const Command command{"fshtoolVM.exe", Words("pid pid.txt sleep 60000"), WindowMode::Hidden,
                        true};
  const RunResult result = RunAndWait(data.path(), command, {0ms, 300ms, 300ms});
  EXPECT_EQ(result.status, Status::Stopped) << StatusName(result.status);
  const UniqueHandle process = ToolProcess(data / "pid.txt");
  if (process) {
    EXPECT_EQ(::WaitForSingleObject(process.get(), 0), WAIT_OBJECT_0) << "the tool runs on";
  }
}

TEST_F(WindowsRunnerTest, TheDataFolderWinsOverPathWhateverTheCaseOfTheName) {
  InstallTool("FSHTOOLvm.EXE");
  TempFolder bin;
  WriteFile(bin / "fshtoolVM.exe", "not a program");
  const testing::ScopedEnv path("PATH", Utf8FromPath(bin.path()));

  EXPECT_TRUE(fs::equivalent(*FindProgram(data.path(), "fshtoolVM.exe"), data / "FSHTOOLvm.EXE"));
  const RunResult local = Run("exit 7", {0ms, 10000ms, 10000ms}).result;
  EXPECT_EQ(local.status, Status::Exited) << RunSentence(local);
  EXPECT_EQ(local.exitCode, 7);

  fs::remove(data / "FSHTOOLvm.EXE");
  EXPECT_EQ(FindProgram(data.path(), "fshtoolVM.exe"), bin / "fshtoolVM.exe");
  EXPECT_EQ(FindProgram(data.path(), "fshtoolVM"), bin / "fshtoolVM.exe");
  const RunResult onPath = Run("exit 7", {0ms, 10000ms, 10000ms}).result;
  EXPECT_EQ(onPath.status, Status::NotStarted);
}

// A file that the program held open through an inherited handle could not be deleted while it
// runs: the game's files must not stay locked by a tool that outlasts its waits.
TEST_F(WindowsRunnerTest, TheToolRunsInTheDataFolderAndInheritsNoHandle) {
  InstallTool();
  for (const WindowMode mode : {WindowMode::Hidden, WindowMode::Shown}) {
    const fs::path held = data / "held.bin";
    WriteFile(held, "game file");
    fs::remove(data / "pid.txt");
    fs::remove(data / "cwd.txt");
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandle handle(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(handle.get(), INVALID_HANDLE_VALUE);

    const RunResult result =
        Run("pid pid.txt cwd cwd.txt sleep 1500", {0ms, 300ms, 0ms}, mode).result;
    EXPECT_EQ(result.status, Status::StillRunning);
    // The tool is past its start and running its steps, with whatever it inherited.
    const UniqueHandle process = ToolProcess(data / "pid.txt");
    const std::string folder = WrittenText(data / "cwd.txt");
    handle.reset();
    EXPECT_TRUE(::DeleteFileW(held.c_str()))
        << "the tool holds the file, error " << ::GetLastError();
    EXPECT_TRUE(fs::equivalent(PathFromUtf8(folder), data.path())) << folder;
    // The tool ends before the folder is removed.
    if (process) {
      EXPECT_EQ(::WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
    }
  }
}

}  // namespace
}  // namespace kestrova
