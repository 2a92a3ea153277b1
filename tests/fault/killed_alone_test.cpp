// kestrova-cli killed alone, from outside, while the FSH tool takes its time over its work, and
// another import right after: the tool ends with the program (a process group with a death
// signal on Linux, a job object that kills on close on Windows), so that nothing writes after the
// program's lock has gone, and the next import installs its own ball or is refused. The tool is
// the test tool, which sleeps and then hands its work on to the real stand-in, so that the case
// runs as it is for the Windows build under Wine (cli_run.h).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "fault_support.h"
#include "install.h"
#include "named_cases.h"
#include "text.h"

extern char** environ;

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// kestrova-cli started with `args` in `folder`, not waited for; -1 when it could not be.
pid_t StartCli(const fs::path& folder, const std::vector<std::string>& args) {
  const std::vector<std::string> command = CliCommand(folder, args);
  std::vector<char*> argv;
  for (const std::string& word : command)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Waits until `file` exists, up to 30 s.
bool WaitForFile(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

struct KillCase {
  const char* name;
  // The test tool's steps in the FSH tool's place; "then" hands the work on to the real tool.
  const char* steps;
};

// The tool tells that it has started, then sleeps for longer than the case waits for it to end:
// a tool that outlived the program would still be there.
constexpr KillCase kCases[] = {
    {"DuringTheUnpack", "cwd tool-started.txt sleep 120000 then"},
};

class KilledAlone : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledAlone, TheToolEndsWithItAndTheNextImportInstallsItsOwnBallOrIsRefused) {
  testing::TempFolder root;
  const PreparedScenario prepared = PrepareImport(root.path());
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
  const fs::path folder = root / "run";
  CopyFolder(prepared.pristine, folder);
  const std::optional<fs::path>& windows = testing::WindowsBuild();
  const std::string real = windows ? "kestrova-real-tool.exe" : "kestrova-real-tool";
  fs::rename(folder / "fshtoolVM.exe", folder / real);
  fs::copy_file(windows ? *windows / "kestrova-test-tool.exe" : fs::path(KESTROVA_TEST_TOOL),
                folder / "fshtoolVM.exe");
  std::ofstream(folder / "test-tool-steps.txt") << GetParam().steps << " " << real << "\n";

  const pid_t cli = StartCli(folder, prepared.scenario.args);
  ASSERT_GT(cli, 0) << "kestrova-cli could not be started";
  const bool started = WaitForFile(folder / "tool-started.txt");
  ::kill(cli, SIGKILL);
  int status = 0;
  while (::waitpid(cli, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(started) << "the FSH tool did not start";
  ASSERT_TRUE(WIFSIGNALED(status)) << "kestrova-cli ended before it was killed";
  EXPECT_TRUE(WaitForProcessesIn(folder, 30s)) << "the FSH tool outlived the program";

  // The real tool again, and at once an import of another ball.
  fs::remove(folder / "test-tool-steps.txt");
  fs::rename(folder / real, folder / "fshtoolVM.exe");
  const std::string other = OtherListedBall(folder, prepared.scenario.ball);
  ASSERT_FALSE(other.empty());
  const testing::ProcessResult next = testing::RunCli(
      folder, testing::WithDetailedExitCodes({"import", other, prepared.scenario.id}));
  const std::string status7 = testing::RunCli(folder, {"status", prepared.scenario.id}).out;
  if (next.exitCode == 0) {
    EXPECT_EQ(status7, prepared.scenario.id + "\tinstalled\t" + other + "\n");
  } else {
    EXPECT_EQ(testing::FailureOfExit(next.exitCode), FailureKind::Busy) << next.err;
  }
}

KESTROVA_NAMED_CASES(Cli, KilledAlone, KillCase, kCases);

}  // namespace
}  // namespace kestrova::fault
