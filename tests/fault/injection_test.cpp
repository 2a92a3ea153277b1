// Fails every file operation of an import and of a restore in turn, and kills the program before
// each of them and while each tool runs, then checks that the data folder is whole. Faults are
// injected with strace into kestrova-cli's own process only: the engine's file work is what is
// under test, while the stand-in tools (whose faults misbehaving_tools_test covers) run untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fault_support.h"
#include "invariants.h"
#include "strace_run.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct InjectionCase {
  const char* scenario;  // "import" or "restore"
  const char* syscall;
  const char* action;  // strace's inject action
};

// The calls with which kestrova-cli reads, writes, names and flushes files and waits for its
// tools. CallCensus fails when it starts to use another kind of call that could change a file.
constexpr InjectionCase kCases[] = {
    {"import", "openat", "error=ENOSPC"}, {"import", "read", "error=EIO"},
    {"import", "write", "error=ENOSPC"},  {"import", "fsync", "error=EIO"},
    {"import", "rename", "error=EIO"},    {"import", "unlink", "error=EIO"},
    {"import", "fchmod", "error=EPERM"},  {"import", "link", "error=EIO"},
    {"import", "rename", "signal=KILL"},  {"import", "fsync", "signal=KILL"},
    {"import", "poll", "signal=KILL"},    {"import", "openat", "signal=KILL"},
    {"import", "write", "signal=KILL"},   {"import", "unlink", "signal=KILL"},
    {"import", "link", "signal=KILL"},    {"restore", "openat", "error=ENOSPC"},
    {"restore", "read", "error=EIO"},     {"restore", "write", "error=ENOSPC"},
    {"restore", "fsync", "error=EIO"},    {"restore", "rename", "error=EIO"},
    {"restore", "unlink", "error=EIO"},   {"restore", "fchmod", "error=EPERM"},
    {"restore", "link", "error=EIO"},     {"restore", "rename", "signal=KILL"},
    {"restore", "fsync", "signal=KILL"},  {"restore", "openat", "signal=KILL"},
    {"restore", "write", "signal=KILL"},  {"restore", "unlink", "signal=KILL"},
    {"restore", "link", "signal=KILL"},   {"restore", "poll", "signal=KILL"},
};

// Other calls that write, name or flush files: none of them may reach the data folder without a
// case. (A sanitized build's runtime opens files of its own elsewhere.)
constexpr const char* kUncoveredFileCalls =
    "creat,open,openat2,pwrite64,pwritev,pwritev2,writev,copy_file_range,sendfile,splice,"
    "fdatasync,sync_file_range,syncfs,renameat,renameat2,unlinkat,rmdir,linkat,symlink,"
    "symlinkat,mkdir,mkdirat,truncate,ftruncate,fallocate,chmod,fchmodat";
// Other ways to wait for a tool, which the kills while a tool runs would miss.
constexpr const char* kUncoveredWaits = "ppoll,select,pselect6,epoll_wait,epoll_pwait";

// What the runs of one case came to; the suite's report is made of these rows.
struct Tally {
  int points = 0;
  int runs = 0;
  int hit = 0;       // runs in which the fault hit a call
  int mustFail = 0;  // runs in which it hit a call that the run cannot succeed without
  int failed = 0;    // runs that reported failure
  int killed = 0;    // runs that the fault killed
  int notOldOrNew = 0;
  int falseSuccess = 0;
  int mixed = 0;
};

// The outcome of one injection point.
struct PointResult {
  int when = 0;
  std::string call;      // the call that the fault hit, as strace printed it
  std::string sentence;  // the first line of what kestrova-cli wrote to its error output
  Verdict verdict;
  bool mustFail = false;
  bool failed = false;
  bool killed = false;
};

class FaultInjection : public ::testing::TestWithParam<InjectionCase> {};

PointResult RunPoint(const fs::path& strace, const PreparedScenario& prepared, const fs::path& root,
                     const InjectionCase& c, int when) {
  char name[32];
  std::snprintf(name, sizeof name, "run-%04d", when);
  const fs::path folder = root / name;
  CopyFolder(prepared.pristine, folder);

  const TracedRun run =
      RunTraced(strace, CliCommand(folder, prepared.scenario.args), c.syscall,
                Injection{c.syscall, c.action, when}, root / (std::string(name) + ".log"));
  // A run killed while a tool worked leaves that tool running on its own: let it finish.
  WaitForProcessesIn(folder, 30s);

  PointResult point;
  point.when = when;
  point.call = run.injected.value_or("");
  point.sentence = run.result.err.substr(0, run.result.err.find('\n'));
  RunEnd end;
  end.exitCode = run.result.exitCode;
  end.killed = run.killedBy == "SIGKILL" && std::string_view(c.action) == "signal=KILL";
  end.mustFail = run.injected && MustFail(c.syscall, *run.injected, folder);
  end.outputLost = run.injected &&
                   (run.injected->starts_with("write(1<") || run.injected->starts_with("write(2<"));
  end.out = run.result.out;
  end.err = run.result.err;
  if (!run.killedBy.empty() && !end.killed)
    point.verdict.problems.push_back("kestrova-cli was killed by " + run.killedBy);
  const Snapshot after = TakeSnapshot(folder);
  Verdict checked = CheckRun(prepared, after, end);
  point.verdict.notOldOrNew = checked.notOldOrNew;
  point.verdict.falseSuccess = checked.falseSuccess;
  point.verdict.mixed = checked.mixed;
  point.verdict.problems.insert(point.verdict.problems.end(), checked.problems.begin(),
                                checked.problems.end());
  point.mustFail = end.mustFail && !end.killed;
  point.killed = end.killed;
  point.failed = !end.killed && end.exitCode != 0;
  // A run that left exactly what a clean run leaves needs no following import to clean up.
  if (end.exitCode != 0 || after != prepared.success)
    CheckFollowUp(prepared, folder, &point.verdict);

  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return point;
}

// Runs every point on a few threads; each run has a folder of its own.
std::vector<PointResult> RunPoints(const fs::path& strace, const PreparedScenario& prepared,
                                   const fs::path& root, const InjectionCase& c,
                                   const std::vector<int>& points) {
  std::vector<PointResult> results(points.size());
  ForEachInParallel(points.size(), ParallelRuns(),
                    [&](size_t i) { results[i] = RunPoint(strace, prepared, root, c, points[i]); });
  return results;
}

TEST_P(FaultInjection, EveryPointHolds) {
  const InjectionCase& c = GetParam();
  const std::optional<fs::path> strace = FindOnPath("strace");
  if (!strace)
    GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";

  testing::TempFolder root;
  const PreparedScenario prepared = std::string_view(c.scenario) == "import"
                                        ? PrepareImport(root.path())
                                        : PrepareRestore(root.path());
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";

  const fs::path countFolder = root / "count";
  CopyFolder(prepared.pristine, countFolder);
  const TracedRun counted = RunTraced(*strace, CliCommand(countFolder, prepared.scenario.args),
                                      c.syscall, std::nullopt, root / "count.log");
  ASSERT_EQ(counted.result.exitCode, 0)
      << "the traced run without a fault failed: " << counted.result.err;
  const std::vector<int> points = InjectionPoints(counted, c.syscall, countFolder);
  if (points.empty())
    GTEST_SKIP() << "kestrova-cli makes no " << c.syscall << " call that matters in a "
                 << c.scenario;

  Tally tally;
  tally.points = static_cast<int>(points.size());
  int reported = 0;
  for (const PointResult& point : RunPoints(*strace, prepared, root.path(), c, points)) {
    ++tally.runs;
    tally.hit += !point.call.empty();
    if (point.call.empty())
      ADD_FAILURE() << c.syscall << " #" << point.when << " was never reached ('" << point.sentence
                    << "'): the runs are not repeatable";
    tally.mustFail += point.mustFail;
    tally.failed += point.failed;
    tally.killed += point.killed;
    tally.notOldOrNew += point.verdict.notOldOrNew;
    tally.falseSuccess += point.verdict.falseSuccess;
    tally.mixed += point.verdict.mixed;
    for (const std::string& problem : point.verdict.problems) {
      if (++reported <= 20)
        ADD_FAILURE() << c.syscall << " #" << point.when << " " << c.action << " at " << point.call
                      << ":\n  " << problem;
    }
  }
  std::printf(
      "[fault] %s | %s %s | points %d | runs %d | hit %d | must fail %d | failed %d | "
      "killed %d | not old-or-new %d | success despite fault %d | mixed after failure %d\n",
      c.scenario, c.syscall, c.action, tally.points, tally.runs, tally.hit, tally.mustFail,
      tally.failed, tally.killed, tally.notOldOrNew, tally.falseSuccess, tally.mixed);
  EXPECT_EQ(reported, 0);
}

// The calls that the cases cover are all that kestrova-cli uses to change files: a new kind
// of call in the file layer needs its cases above.
TEST(CallCensus, EveryCallThatChangesFilesHasItsCases) {
  const std::optional<fs::path> strace = FindOnPath("strace");
  if (!strace)
    GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
  for (const std::string_view scenario : {"import", "restore"}) {
    testing::TempFolder root;
    const PreparedScenario prepared =
        scenario == "import" ? PrepareImport(root.path()) : PrepareRestore(root.path());
    ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
    const fs::path folder = root / "run";
    CopyFolder(prepared.pristine, folder);
    const TracedRun run = RunTraced(*strace, CliCommand(folder, prepared.scenario.args),
                                    std::string(kUncoveredFileCalls) + "," + kUncoveredWaits,
                                    std::nullopt, root / "census.log");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::string waits = std::string(",") + kUncoveredWaits + ",";
    for (const std::string& call : run.calls) {
      const bool wait = waits.find("," + call.substr(0, call.find('(')) + ",") != std::string::npos;
      if (wait || WorksIn(call, folder))
        ADD_FAILURE() << "a " << scenario << " makes a call that no case covers: " << call;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<InjectionCase>& info) {
  std::string action = info.param.action;
  action = action.substr(action.find('=') + 1);
  return std::string(info.param.scenario) + "_" + info.param.syscall + "_" + action;
}

void PrintTo(const InjectionCase& c, std::ostream* out) {
  *out << c.scenario << " " << c.syscall << " " << c.action;
}

INSTANTIATE_TEST_SUITE_P(Cli, FaultInjection, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace kestrova::fault
