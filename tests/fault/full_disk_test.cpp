// A really full disk: the data folder on a small tmpfs, with room for less and less of what an
// import or a restore writes. Each run that cannot fit fails with a sentence and leaves the
// game's files whole; once there is room again, a normal import cleans up and succeeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fault_support.h"
#include "invariants.h"
#include "mounts.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kPage = 4096;
constexpr std::uint64_t kRoomy = 256ull << 20;
constexpr int kSteps = 24;

class FullDiskTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FullDiskTest, EveryShortfallFailsWithASentenceAndLeavesFilesWhole) {
  std::string why;
  if (!EnterPrivateMountNamespace(&why))
    GTEST_SKIP() << why;
  testing::TempFolder root;
  const PreparedScenario prepared = std::string_view(GetParam()) == "import"
                                        ? PrepareImport(root.path())
                                        : PrepareRestore(root.path());
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";

  // What the folder takes on a tmpfs before and after a successful run.
  std::uint64_t before = 0;
  std::uint64_t after = 0;
  {
    const fs::path probe = root / "probe";
    fs::create_directory(probe);
    Tmpfs disk(probe, kRoomy);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    CopyFolder(prepared.pristine, probe / "data");
    before = disk.Used();
    const testing::ProcessResult run =
        testing::RunProcess(CliCommand(probe / "data", prepared.scenario.args));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    after = disk.Used();
  }
  // The run's files in flight (staged copies, the template's copy, the work files) take more
  // than what stays: sweep from no room at all to well beyond.
  const std::uint64_t template_size = prepared.before.at(prepared.scenario.gameFiles.back()).size();
  const std::uint64_t widest =
      4 * (after - std::min(after, before)) + 2 * template_size + (1 << 20);
  const std::uint64_t step = std::max(kPage, (widest / kSteps + kPage - 1) / kPage * kPage);

  int runs = 0;
  int failed = 0;
  int notOldOrNew = 0;
  int falseSuccess = 0;
  bool lastSucceeded = false;
  for (std::uint64_t room = 0; room <= widest + step; room += step) {
    const fs::path mountPoint = root / ("disk-" + std::to_string(runs++));
    fs::create_directory(mountPoint);
    Tmpfs disk(mountPoint, before + room);
    ASSERT_TRUE(disk.mounted()) << disk.error();
    const fs::path folder = mountPoint / "data";
    CopyFolder(prepared.pristine, folder);
    ASSERT_FALSE(HasFatalFailure()) << "the folder does not fit in " << before + room << " bytes";

    const testing::ProcessResult run =
        testing::RunProcess(CliCommand(folder, prepared.scenario.args));
    RunEnd end;
    end.exitCode = run.exitCode;
    end.out = run.out;
    end.err = run.err;
    Verdict verdict = CheckRun(prepared, TakeSnapshot(folder), end);
    failed += run.exitCode != 0;
    lastSucceeded = run.exitCode == 0;
    notOldOrNew += verdict.notOldOrNew;
    falseSuccess += verdict.falseSuccess;

    ASSERT_TRUE(disk.Resize(kRoomy));
    CheckFollowUp(prepared, folder, &verdict);
    for (const std::string& problem : verdict.problems)
      ADD_FAILURE() << "with " << room << " bytes of room ('" << run.err.substr(0, 200)
                    << "'): " << problem;
  }
  std::printf(
      "[fault] %s | full tmpfs | points %d | runs %d | failed %d | not old-or-new %d | "
      "success despite fault %d\n",
      GetParam(), runs, runs, failed, notOldOrNew, falseSuccess);
  EXPECT_GT(failed, 0) << "no run ran out of room";
  EXPECT_TRUE(lastSucceeded) << "even the roomiest disk was too small";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FullDiskTest, ::testing::Values("import", "restore"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kestrova::fault
