// The lock file removed, replaced or renamed by someone else while an import holds the data
// folder: a second kestrova-cli run started then is refused with the busy sentence and changes
// nothing, and the first one installs its ball. Two real processes; the first one's FSH tool
// waits at a gate that the test opens once the second run has ended.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "fault_support.h"
#include "install.h"
#include "layout.h"
#include "named_cases.h"
#include "script_tool.h"
#include "text.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Meddling { Removed, Replaced, RenamedAway };

struct LockCase {
  const char* name;
  Meddling meddling;
};

constexpr LockCase kCases[] = {
    {"Removed", Meddling::Removed},
    {"ReplacedByAnotherFile", Meddling::Replaced},
    {"RenamedAway", Meddling::RenamedAway},
};

// How many runs of the gated tool have started.
int Started(const fs::path& gate) {
  std::ifstream in(gate / "started");
  int lines = 0;
  for (std::string line; std::getline(in, line);)
    ++lines;
  return lines;
}

// Waits until `done` is true, up to a deadline that only ends a hung test.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class LockFileMeddled : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFileMeddled, ASecondRunIsRefusedAndTheFirstInstallsItsBall) {
  const LockCase& c = GetParam();
  testing::TempFolder root;
  const PreparedScenario prepared = PrepareImport(root.path(), "8");
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
  const fs::path folder = root / "run";
  CopyFolder(prepared.pristine, folder);
  const fs::path gate = root / "gate";
  fs::create_directories(gate);
  // The unpack waits at the gate; the repack goes on at once.
  testing::InstallScriptTool(folder, "fshtoolVM.exe",
                             "case \"$1\" in\n"
                             "  *index.fsh) ;;\n"
                             "  *) echo started >> '" +
                                 gate.string() +
                                 "/started'\n"
                                 "     while [ ! -e '" +
                                 gate.string() +
                                 "/open' ]; do sleep 0.02; done ;;\n"
                                 "esac\n"
                                 "exec ./kestrova-real-tool \"$@\"\n");
  const std::vector<std::string> balls = DemoBalls(folder);
  ASSERT_GE(balls.size(), 2u);
  const Snapshot before = TakeSnapshot(folder);

  testing::ProcessResult first;
  std::thread firstRun([&] { first = testing::RunCli(folder, prepared.scenario.args); });
  ASSERT_TRUE(WaitFor([&] { return Started(gate) >= 1; })) << "the first run's tool never started";

  const fs::path lockFile = folder / kLockFile;
  ASSERT_TRUE(fs::is_regular_file(lockFile));
  switch (c.meddling) {
    case Meddling::Removed:
      fs::remove(lockFile);
      break;
    case Meddling::Replaced:
      testing::WriteFile(folder / "new lock", "");
      fs::rename(folder / "new lock", lockFile);
      break;
    case Meddling::RenamedAway:
      fs::rename(lockFile, folder / "old lock");
      break;
  }

  std::atomic<bool> secondDone = false;
  testing::ProcessResult second;
  std::thread secondRun([&] {
    second = testing::RunCli(folder, testing::WithDetailedExitCodes({"import", balls[1], "8"}));
    secondDone = true;
  });
  // Should the second run get in, its tool starts too: then the gate opens for both.
  EXPECT_TRUE(WaitFor([&] { return secondDone.load() || Started(gate) >= 2; }));
  testing::WriteFile(gate / "open", "");
  secondRun.join();
  firstRun.join();
  WaitForProcessesIn(folder, 30s);

  EXPECT_EQ(testing::FailureOfExit(second.exitCode), FailureKind::Busy) << second.out << second.err;
  // The engine's sentence for a busy folder, and nothing else.
  EXPECT_EQ(second.err, std::string(kBusyMessage) + "\n");
  EXPECT_EQ(Started(gate), 1) << "the second run's tool ran";
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find(prepared.scenario.successMessage), std::string::npos) << first.out;

  const Snapshot after = TakeSnapshot(folder);
  // ID 8 as it was; ID 7, its backups and the template as the first run alone leaves them.
  for (const std::string& file : IdFiles(folder, "8"))
    EXPECT_TRUE(after.at(file) == before.at(file)) << file << " was changed";
  for (const std::string& file : prepared.scenario.gameFiles)
    EXPECT_TRUE(after.count(file) && after.at(file) == prepared.success.at(file))
        << file << " is not as the first run leaves it";
  for (const auto& [backup, file] : prepared.scenario.backups)
    EXPECT_TRUE(after.count(backup) && after.at(backup) == prepared.success.at(backup))
        << backup << " is not as the first run leaves it";
}

KESTROVA_NAMED_CASES(Cli, LockFileMeddled, LockCase, kCases);

}  // namespace
}  // namespace kestrova::fault
