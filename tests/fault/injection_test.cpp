// Fails every file operation of an import and of a restore in turn, and kills the program before
// each of them and while each tool runs, then checks that the data folder is whole; kills it
// before each rename, write and flush, then checks the killed ID after a run on another ID. Faults
// are injected with strace into kestrova-cli's own process only: the engine's file work is what
// is under test, while the stand-in tools (whose faults misbehaving_tools_test covers) run
// untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "demo_folder.h"
#include "fault_support.h"
#include "invariants.h"
#include "layout.h"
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
  RunEnd end = EndOf(run.result);
  end.killed = run.killedBy == "SIGKILL" && std::string_view(c.action) == "signal=KILL";
  end.mustFail = run.injected && MustFail(c.syscall, *run.injected, folder);
  end.outputLost = run.injected &&
                   (run.injected->starts_with("write(1<") || run.injected->starts_with("write(2<"));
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

// A kill before each rename, write and flush of an import or a restore of one ID (so before
// each of the four renames and while a journal of them is written), then a run that leaves that
// ID alone: an import into another ID, or a restore of another ID. That run must first make the
// killed ID's four files a whole set again, all old or all new, and leave nothing behind but
// what a clean run leaves.
struct KillCase {
  const char* scenario;  // "import" or "restore"
  const char* syscall;
};

constexpr KillCase kKillCases[] = {
    {"import", "rename"}, {"import", "write"},  {"import", "fsync"},
    {"import", "link"},   {"import", "unlink"}, {"restore", "rename"},
    {"restore", "write"}, {"restore", "fsync"}, {"restore", "unlink"},
};

constexpr std::string_view kOtherId = "8";

// What the runs after the kills of one case came to, for one kind of following run.
struct FollowingTally {
  int runs = 0;
  int failed = 0;       // the following run did not succeed
  int mixed = 0;        // the killed ID's files are some old and some new
  int notOldOrNew = 0;  // one of them, or a backup, holds neither its old nor its new content
  int journals = 0;     // the journal is still there
  int leftovers = 0;    // anything else differs from what clean runs leave
  // What a killed import left that only an import uses, which a restore leaves for the next one
  int importLeftovers = 0;
  int wrongStatus = 0;  // the status of the killed ID does not tell what its files hold
};

std::string StatusOf(const fs::path& folder, const std::string& id) {
  return testing::RunCli(folder, {"status", id}).out;
}

class KilledThenOtherId : public ::testing::TestWithParam<KillCase> {
 protected:
  struct Following {
    std::string name;
    std::vector<std::string> args;
    Snapshot afterOld;      // what it leaves after the killed run's files stayed old
    Snapshot afterNew;      // and after a whole run of the scenario
    std::string statusOld;  // what the status of the killed ID says then
    std::string statusNew;
  };

  // Runs `following` in `folder`, where the scenario's run was killed, and checks what it left.
  std::vector<std::string> CheckFollowing(const fs::path& folder, const Following& following,
                                          FollowingTally* counts) const {
    std::vector<std::string> problems;
    FollowingTally& tally = *counts;
    ++tally.runs;
    const testing::ProcessResult run = testing::RunCli(folder, following.args);
    if (run.exitCode != 0) {
      ++tally.failed;
      problems.push_back("the following " + following.name +
                         " failed: " + run.err.substr(0, run.err.find('\n')));
    }
    Snapshot after = TakeSnapshot(folder);
    after.erase(std::string(kLockFile));

    // The killed ID's four files: all old or all new, never some of each nor anything else.
    const Scenario& scenario = prepared_.scenario;
    const std::vector<std::string> files(scenario.gameFiles.begin(), scenario.gameFiles.end() - 1);
    int oldFiles = 0;
    int newFiles = 0;
    for (const std::string& file : files) {
      const auto now = after.find(file);
      const bool isOld = now != after.end() && now->second == prepared_.before.at(file);
      const bool isNew = now != after.end() && now->second == prepared_.success.at(file);
      oldFiles += isOld;
      newFiles += isNew;
      if (!isOld && !isNew) {
        ++tally.notOldOrNew;
        problems.push_back(file + " holds neither its old nor its new content");
      }
    }
    const bool allNew = newFiles == static_cast<int>(files.size());
    if (oldFiles < static_cast<int>(files.size()) && !allNew) {
      ++tally.mixed;
      problems.push_back("the four files of ID " + scenario.id + " are " +
                         std::to_string(oldFiles) + " old and " + std::to_string(newFiles) +
                         " new");
    }
    Snapshot expected = allNew ? following.afterNew : following.afterOld;
    expected.erase(std::string(kLockFile));
    // The status tells the files as they are. Old files are 'original' once the killed import's
    // first backups of them are whole; a part of a set of backups never shows as 'changed'.
    bool backedUp = true;
    for (const auto& [backup, file] : scenario.backups)
      backedUp = backedUp && after.contains(backup) && after.at(backup) == after.at(file);
    const std::string wanted = allNew     ? following.statusNew
                               : backedUp ? scenario.id + "\toriginal\t\n"
                                          : following.statusOld;
    if (const std::string status = StatusOf(folder, scenario.id); status != wanted) {
      ++tally.wrongStatus;
      problems.push_back("the status of ID " + scenario.id + " is '" + status + "', not '" +
                         wanted + "'");
    }

    // A backup that the killed import made before it changed the ID's files holds the game's own
    // file, and stays.
    for (const auto& [backup, file] : scenario.backups) {
      const auto now = after.find(backup);
      if (now == after.end() || expected.contains(backup))
        continue;
      if (now->second == prepared_.before.at(file)) {
        expected[backup] = now->second;
      } else {
        ++tally.notOldOrNew;
        problems.push_back("the backup " + backup + " does not hold the game's own file");
      }
    }

    // A restore leaves what only an import uses as the killed import left it, for the next
    // import to put back or clear (the import as the following run shows that it does): the
    // template, old or new, and the copy of it kept while the FSH tool rebuilt it, which must
    // both be whole; the FSH tool's work folder; the temporary copies in the backup folder.
    if (scenario.name == "import" && following.args.front() == "restore") {
      const std::string& archive = scenario.gameFiles.back();
      const std::string& old = prepared_.before.at(archive);
      const auto now = after.find(archive);
      if (now == after.end() ||
          (now->second != old && now->second != prepared_.success.at(archive))) {
        ++tally.notOldOrNew;
        problems.push_back(archive + " holds neither its old nor its new content");
      }
      const auto kept = after.find(std::string(kKeptTemplate));
      if (kept != after.end() && kept->second != old) {
        ++tally.notOldOrNew;
        problems.push_back(std::string(kKeptTemplate) + " is not the template as it was");
      }
      const std::string work = WorkFolder().generic_string() + "/";
      const std::string backups = BackupFolder().generic_string() + "/";
      auto importsOwn = [&](const std::string& name) {
        return name == archive || name == kKeptTemplate || name.starts_with(work) ||
               (name.starts_with(backups) &&
                IsProgramTemporary(fs::path(name).filename().string()));
      };
      bool left = false;
      for (const auto& [name, content] : after) {
        if (importsOwn(name) && name != archive && expected.find(name) == expected.end())
          left = true;
      }
      tally.importLeftovers += left;
      std::erase_if(after, [&](const auto& entry) { return importsOwn(entry.first); });
      std::erase_if(expected, [&](const auto& entry) { return importsOwn(entry.first); });
    }

    // The four files are judged above. When they are new, the game archive does not hold them:
    // the run was killed before its archive tool took them in, and a run on another ID does
    // not take them in either.
    for (Snapshot* snapshot : {&after, &expected}) {
      for (const std::string& file : files)
        snapshot->erase(file);
      if (allNew)
        snapshot->erase(std::string(demo::kGameArchive));
    }
    // A killed FSH tool may leave the temporary it wrote its archive to ("velmora.fsh.tmp-"
    // and twelve hex digits, as the stand-ins name theirs). It is the tool's own file: the
    // program removes only what it made itself, so it stays, and the folder is judged without it.
    std::erase_if(after, [](const auto& entry) { return IsToolTemporary(entry.first); });
    if (after.erase(std::string(kJournalFile)) > 0) {
      ++tally.journals;
      problems.push_back("the journal " + std::string(kJournalFile) + " was left");
    }
    if (after != expected) {
      ++tally.leftovers;
      problems.push_back("the folder is not as clean runs leave it:\n" +
                         DescribeDifferences(expected, after));
    }
    return problems;
  }

  testing::TempFolder root_;
  PreparedScenario prepared_;
};

TEST_P(KilledThenOtherId, TheKilledIdIsAWholeSetAfterIt) {
  const KillCase& c = GetParam();
  const std::optional<fs::path> strace = FindOnPath("strace");
  if (!strace)
    GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
  prepared_ = std::string_view(c.scenario) == "import" ? PrepareImport(root_.path(), kOtherId)
                                                       : PrepareRestore(root_.path(), kOtherId);
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
  const std::vector<std::string> balls = DemoBalls(prepared_.pristine);
  ASSERT_GE(balls.size(), 2u);

  std::array<Following, 2> followings;
  followings[0].name = "import into ID " + std::string(kOtherId);
  followings[0].args = {"import", balls[1], std::string(kOtherId)};
  followings[1].name = "restore of ID " + std::string(kOtherId);
  followings[1].args = {"restore", std::string(kOtherId)};
  for (Following& following : followings) {
    const fs::path clean = root_ / "clean";
    CopyFolder(prepared_.pristine, clean);
    RunCliOrFail(clean, following.args);
    following.afterOld = TakeSnapshot(clean);
    following.statusOld = StatusOf(clean, prepared_.scenario.id);
    fs::remove_all(clean);
    CopyFolder(prepared_.pristine, clean);
    RunCliOrFail(clean, prepared_.scenario.args);
    RunCliOrFail(clean, following.args);
    following.afterNew = TakeSnapshot(clean);
    following.statusNew = StatusOf(clean, prepared_.scenario.id);
    fs::remove_all(clean);
  }
  ASSERT_FALSE(HasFailure()) << "a clean run failed";

  const fs::path countFolder = root_ / "count";
  CopyFolder(prepared_.pristine, countFolder);
  const TracedRun counted = RunTraced(*strace, CliCommand(countFolder, prepared_.scenario.args),
                                      c.syscall, std::nullopt, root_ / "count.log");
  ASSERT_EQ(counted.result.exitCode, 0) << counted.result.err;
  // Every call on a file of the data folder, and every flush (of a file or of a folder).
  std::vector<int> points;
  for (size_t i = 0; i < counted.calls.size(); ++i) {
    if (std::string_view(c.syscall) != "write" || WorksIn(counted.calls[i], countFolder))
      points.push_back(static_cast<int>(i) + 1);
  }
  ASSERT_FALSE(points.empty()) << "a " << c.scenario << " makes no " << c.syscall << " call";

  std::vector<std::vector<std::string>> problems(points.size());
  std::vector<int> killed(points.size());
  std::vector<std::array<FollowingTally, 2>> tallies(points.size());
  ForEachInParallel(points.size(), ParallelRuns(), [&](size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "run-%04d", points[i]);
    const fs::path folder = root_ / name;
    CopyFolder(prepared_.pristine, folder);
    const TracedRun run = RunTraced(*strace, CliCommand(folder, prepared_.scenario.args), c.syscall,
                                    Injection{c.syscall, "signal=KILL", points[i]},
                                    root_ / (std::string(name) + ".log"));
    WaitForProcessesIn(folder, 30s);
    killed[i] = run.killedBy == "SIGKILL";
    if (!killed[i])
      problems[i].push_back("the run was not killed ('" +
                            run.result.err.substr(0, run.result.err.find('\n')) + "')");
    const std::string at = "killed at " + run.injected.value_or("?") + ", then ";
    // Each following run gets a copy of the folder as the kill left it.
    const fs::path copy = root_ / (std::string(name) + "-copy");
    CopyFolder(folder, copy);
    for (size_t f = 0; f < followings.size(); ++f) {
      for (const std::string& problem :
           CheckFollowing(f == 0 ? folder : copy, followings[f], &tallies[i][f]))
        problems[i].push_back(at + followings[f].name + ": " + problem);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove_all(copy, ignored);
  });

  int reported = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    for (const std::string& problem : problems[i]) {
      if (++reported <= 20)
        ADD_FAILURE() << c.syscall << " #" << points[i] << " " << problem;
    }
  }
  for (size_t f = 0; f < followings.size(); ++f) {
    FollowingTally t;
    for (const auto& point : tallies) {
      t.runs += point[f].runs;
      t.failed += point[f].failed;
      t.mixed += point[f].mixed;
      t.notOldOrNew += point[f].notOldOrNew;
      t.journals += point[f].journals;
      t.leftovers += point[f].leftovers;
      t.importLeftovers += point[f].importLeftovers;
      t.wrongStatus += point[f].wrongStatus;
    }
    std::printf(
        "[fault] killed, then another ID | %s %s | then %s | points %zu | killed %d | runs %d | "
        "failed %d | mixed sets %d | not old-or-new %d | journal left %d | other leftovers %d | "
        "import's leftovers left for the next import %d | wrong status %d\n",
        c.scenario, c.syscall, followings[f].name.c_str(), points.size(),
        static_cast<int>(std::count(killed.begin(), killed.end(), 1)), t.runs, t.failed, t.mixed,
        t.notOldOrNew, t.journals, t.leftovers, t.importLeftovers, t.wrongStatus);
  }
  EXPECT_EQ(reported, 0);
}

std::string KillCaseName(const ::testing::TestParamInfo<KillCase>& info) {
  return std::string(info.param.scenario) + "_" + info.param.syscall;
}

void PrintTo(const KillCase& c, std::ostream* out) {
  *out << c.scenario << " killed at " << c.syscall;
}

INSTANTIATE_TEST_SUITE_P(Cli, KilledThenOtherId, ::testing::ValuesIn(kKillCases), KillCaseName);

}  // namespace
}  // namespace kestrova::fault
