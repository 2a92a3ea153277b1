// A really full disk: the data folder on a small tmpfs, with room for less and less of what an
// import or a restore writes. Each run that cannot fit fails with a sentence and leaves the
// game's files whole; once there is room again, a normal import cleans up and succeeds.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "fault_support.h"
#include "invariants.h"
#include "named_cases.h"
#include "small_disk.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kPage = 4096;
constexpr std::uint64_t kRoomy = 256ull << 20;
constexpr std::uint64_t kSweep = 24;  // runs spread between no room and just enough

using testing::SmallDisk;

// One run of the scenario on a fresh tmpfs that has `room` bytes beyond what the folder takes.
struct RoomRun {
  int exitCode = -1;
  std::string err;
  Verdict verdict;
};

class FullDiskTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // Decided before anything is laid out; the probe then tells what the folder takes on a
    // tmpfs, whatever its file system rounds to.
    SmallDisk probe(kRoomy);
    if (!probe.mounted())
      GTEST_SKIP() << probe.whyNot();
    prepared_ = std::string_view(GetParam()) == "import" ? PrepareImport(root_.path())
                                                         : PrepareRestore(root_.path());
    ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
    CopyFolder(prepared_.pristine, probe.path() / "data");
    size_ = probe.UsedBytes();
  }

  RoomRun Run(std::uint64_t room) {
    RoomRun result;
    ++runs_;
    SmallDisk disk(size_ + room);
    EXPECT_TRUE(disk.mounted()) << disk.whyNot();
    const fs::path folder = disk.path() / "data";
    CopyFolder(prepared_.pristine, folder);

    const testing::ProcessResult run = testing::RunCli(folder, prepared_.scenario.args);
    const RunEnd end = EndOf(run);
    result.exitCode = run.exitCode;
    result.err = run.err;
    result.verdict = CheckRun(prepared_, TakeSnapshot(folder), end);

    // With room again, the next import cleans up and succeeds.
    EXPECT_TRUE(disk.Resize(kRoomy));
    CheckFollowUp(prepared_, folder, &result.verdict);
    return result;
  }

  testing::TempFolder root_;
  PreparedScenario prepared_;
  std::uint64_t size_ = 0;
  int runs_ = 0;
};

TEST_P(FullDiskTest, EveryShortfallFailsWithASentenceAndLeavesFilesWhole) {
  // The least room that the run needs, to a page: it fails with none and succeeds with plenty.
  std::uint64_t failing = 0;
  std::uint64_t enough = 64ull << 20;
  ASSERT_NE(Run(failing).exitCode, 0) << "the run needs no room at all";
  ASSERT_EQ(Run(enough).exitCode, 0) << "the run does not fit in " << enough << " bytes more";
  while (enough - failing > kPage) {
    const std::uint64_t middle = (failing + enough) / 2 / kPage * kPage;
    (Run(middle).exitCode == 0 ? enough : failing) = middle;
  }

  // Then runs out of room at points spread over the whole run, each judged in full. A tmpfs
  // counts whole pages, so the points are page counts.
  const std::uint64_t pages = enough / kPage;
  std::set<std::uint64_t> points;
  for (std::uint64_t i = 0; i <= kSweep; ++i)
    points.insert(pages * i / kSweep);
  int failed = 0;
  int notOldOrNew = 0;
  int falseSuccess = 0;
  int mixed = 0;
  for (const std::uint64_t page : points) {
    const std::uint64_t room = page * kPage;
    const RoomRun run = Run(room);
    failed += run.exitCode != 0;
    notOldOrNew += run.verdict.notOldOrNew;
    falseSuccess += run.verdict.falseSuccess;
    mixed += run.verdict.mixed;
    for (const std::string& problem : run.verdict.problems)
      ADD_FAILURE() << "with " << room << " bytes of room ('" << run.err.substr(0, 300)
                    << "'): " << problem;
  }
  std::printf(
      "[fault] %s | full tmpfs | points %llu | runs %d | failed %d | not old-or-new %d | "
      "success despite fault %d | mixed after failure %d | needs %llu bytes\n",
      GetParam(), static_cast<unsigned long long>(points.size()), runs_, failed, notOldOrNew,
      falseSuccess, mixed, static_cast<unsigned long long>(enough));
  EXPECT_EQ(failed, static_cast<int>(points.size()) - 1) << "only the last run has room enough";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FullDiskTest, ::testing::Values("import", "restore"),
                         NameOfCase());

}  // namespace
}  // namespace kestrova::fault
