// An addition that replaces a ball and its screenshot, killed before each of its renames, writes,
// flushes, links and removals, then another addition: the ball and its screenshot are both old or
// both new, no file is lost, and nothing of the killed run is left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "fault_support.h"
#include "layout.h"
#include "named_cases.h"
#include "strace_run.h"
#include "text.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each entry is one test's parameter and serves twice: as the call that is traced and counted, and
// as the call at which the run is killed.
constexpr const char* kKillPoints[] = {"rename", "write", "fsync", "link", "unlink"};

class KilledAdd : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // A skip or a failed assertion in SetUp keeps the test body from running, so the body may
    // dereference strace_ without a check.
    strace_ = FindOnPath("strace");
    if (!strace_)
      GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    pristine_ = root_ / "pristine";
    LayOutDemo(pristine_);
    ASSERT_FALSE(HasFailure()) << "the demo folder could not be laid out";
    KeepOnlyIds(pristine_, {});
    const std::vector<std::string> balls = DemoBalls(pristine_);
    // Ball 0 is the one replaced, the bitmap of ball 1 becomes its new picture, and the bitmap of
    // ball 2 serves as the old screenshot and as the picture of the following addition.
    ASSERT_GE(balls.size(), 3u);
    const auto bitmap = [&](size_t i) { return ResolvePath(pristine_, BallBitmapPath(balls[i])); };
    // Kept relative to the folder, so that the same key finds the file in the snapshot of every
    // copy.
    ball_ = fs::relative(bitmap(0), pristine_).generic_string();
    // The ball's screenshot as it is before: any bitmap will do.
    const fs::path screenshot = ResolvePath(pristine_, ScreenshotPath(balls[0]));
    fs::create_directories(screenshot.parent_path());
    fs::copy_file(bitmap(2), screenshot, fs::copy_options::overwrite_existing);
    screenshot_ = fs::relative(screenshot, pristine_).generic_string();
    const fs::path pictures = root_ / "pictures";
    fs::create_directories(pictures);
    fs::copy_file(bitmap(1), pictures / "ball.bmp");
    fs::copy_file(bitmap(0), pictures / "screen.bmp");
    fs::copy_file(bitmap(2), pictures / "other.bmp");
    // The ball is named in lower case here while ball_ comes from the listed name, so the lookups
    // in fresh_ below also need the replacement to land under the existing path.
    replace_ = {"add",
                "--replace",
                "--screenshot",
                Utf8FromPath(pictures / "screen.bmp"),
                Utf8FromPath(pictures / "ball.bmp"),
                AsciiLower(balls[0])};
    following_ = {"add", Utf8FromPath(pictures / "other.bmp"), "another ball"};
    before_ = TakeSnapshot(pristine_);

    // The two permitted end states come from runs that nobody kills: the following addition alone,
    // and the replacement and then the following addition. The folder is copied afresh in between,
    // so that the second starts from the pristine state too.
    const fs::path clean = root_ / "clean";
    CopyFolder(pristine_, clean);
    RunCliOrFail(clean, following_);
    afterOld_ = TakeSnapshot(clean);
    fs::remove_all(clean);
    CopyFolder(pristine_, clean);
    RunCliOrFail(clean, replace_);
    // Taken before the following addition, to tell what the new ball and screenshot look like.
    fresh_ = TakeSnapshot(clean);
    RunCliOrFail(clean, following_);
    afterNew_ = TakeSnapshot(clean);
    fs::remove_all(clean);
    for (Snapshot* snapshot : {&afterOld_, &afterNew_})
      snapshot->erase(std::string(kLockFile));
    // Were old and new bytes equal, the test could not tell which of the two a killed run left.
    ASSERT_NE(fresh_.at(ball_), before_.at(ball_));
    ASSERT_NE(fresh_.at(screenshot_), before_.at(screenshot_));
  }

  std::optional<fs::path> strace_;
  testing::TempFolder root_;
  fs::path pristine_;
  std::string ball_;
  std::string screenshot_;
  std::vector<std::string> replace_;
  std::vector<std::string> following_;
  Snapshot before_;
  Snapshot fresh_;
  Snapshot afterOld_;
  Snapshot afterNew_;
};

TEST_P(KilledAdd, TheBallAndItsScreenshotAreBothOldOrBothNew) {
  const char* syscall = GetParam();
  const fs::path countFolder = root_ / "count";
  CopyFolder(pristine_, countFolder);
  const TracedRun counted = RunTraced(*strace_, CliCommand(countFolder, replace_), syscall,
                                      std::nullopt, root_ / "count.log");
  ASSERT_EQ(counted.result.exitCode, 0) << counted.result.err;
  std::vector<int> points;
  // Points count from 1 over all traced calls, including those outside the folder, which are
  // passed over but still numbered: if only the third and fourth of four calls work in the folder,
  // the points are 3 and 4.
  for (size_t i = 0; i < counted.calls.size(); ++i) {
    if (WorksIn(counted.calls[i], countFolder))
      points.push_back(static_cast<int>(i) + 1);
  }
  ASSERT_FALSE(points.empty()) << "an addition makes no " << syscall << " call in the folder";

  // One slot per point, so the parallel runs write to separate elements and need no lock. The ends
  // are int and not bool, because vector<bool> packs its elements into shared bytes.
  std::vector<std::vector<std::string>> problems(points.size());
  int both[2] = {};  // points after which both were old, both new
  std::vector<int> ends(points.size(), -1);
  ForEachInParallel(points.size(), ParallelRuns(), [&](size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "run-%04d", points[i]);
    const fs::path folder = root_ / name;
    CopyFolder(pristine_, folder);
    const TracedRun run = RunTraced(*strace_, CliCommand(folder, replace_), syscall,
                                    Injection{syscall, "signal=KILL", points[i]},
                                    root_ / (std::string(name) + ".log"));
    const std::string at = "killed at " + run.injected.value_or("?") + ": ";
    if (run.killedBy != "SIGKILL")
      problems[i].push_back(at + "the run was not killed");
    // Runs before the snapshot is taken: leftovers of the killed run are allowed until the next
    // addition, which has to clear them.
    const testing::ProcessResult next = testing::RunCli(folder, following_);
    if (next.exitCode != 0)
      problems[i].push_back(at + "the following addition failed: " + next.err);
    Snapshot after = TakeSnapshot(folder);
    after.erase(std::string(kLockFile));
    // A missing file counts as not new here; the comparison of the whole folder then reports it.
    const bool ballNew = after.contains(ball_) && after.at(ball_) == fresh_.at(ball_);
    const bool screenshotNew =
        after.contains(screenshot_) && after.at(screenshot_) == fresh_.at(screenshot_);
    if (ballNew != screenshotNew)
      problems[i].push_back(at + "the ball is " + (ballNew ? "new" : "old") +
                            " but its screenshot " + (screenshotNew ? "new" : "old"));
    // A mixed result is compared with the old state, so it is reported a second time with the
    // differing files.
    const Snapshot& expected = ballNew && screenshotNew ? afterNew_ : afterOld_;
    if (after != expected)
      problems[i].push_back(at + "the folder is not as clean runs leave it:\n" +
                            DescribeDifferences(expected, after));
    ends[i] = ballNew && screenshotNew;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });

  int reported = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    // The value 0 or 1 is the index into both; -1 marks a point whose run stored no result.
    if (ends[i] >= 0)
      ++both[ends[i]];
    for (const std::string& problem : problems[i]) {
      // Problems past the twentieth are still counted but not printed, so the final check shows
      // the full number.
      if (++reported <= 20)
        ADD_FAILURE() << syscall << " #" << points[i] << " " << problem;
    }
  }
  std::printf(
      "[fault] killed add --replace --screenshot | %s | points %zu | then old %d | new %d\n",
      syscall, points.size(), both[0], both[1]);
  EXPECT_EQ(reported, 0);
}

// Each call name becomes a test with its own SetUp and temporary folder, so no state passes from
// one to the next.
INSTANTIATE_TEST_SUITE_P(Cli, KilledAdd, ::testing::ValuesIn(kKillPoints), NameOfCase());

}  // namespace
}  // namespace kestrova::fault
