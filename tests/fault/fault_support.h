#pragma once

// Helpers of the fault-injection suite: demo data folders prepared for one operation, the
// program's own file names, and the processes that a test's tools left running. The helpers that
// every suite shares (snapshots, copies, the demo folder, kestrova-cli runs) are in tests/support.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "find_on_path.h"
#include "folder_snapshot.h"
#include "test_support.h"

namespace kestrova::fault {

using testing::CliCommand;
using testing::CopyFolder;
using testing::DescribeDifferences;
using testing::FindOnPath;
using testing::LayOutDemo;
using testing::RunCliOrFail;
using testing::Snapshot;

/// Files that the program keeps in the data folder under names of its own: the lock that one run
/// holds at a time (it stays between runs), the journal of a set of four files being replaced,
/// and the copy of the template kept while the FSH tool rebuilds it.
inline constexpr std::string_view kLockFile = ".kestrova.lock";
inline constexpr std::string_view kJournalFile = ".kestrova-journal";
inline constexpr std::string_view kKeptTemplate = ".kestrova-template.kept";

/// The regular files under `folder` (testing::TakeSnapshot), the install record's times left
/// out: the invariants compare a run with runs made earlier.
Snapshot TakeSnapshot(const std::filesystem::path& folder);

/// True for the names of the program's temporary files as they land on disk: ".kestrova-",
/// 16 hexadecimal digits, ".tmp".
bool IsProgramTemporary(std::string_view name);

/// True for a temporary that a stand-in tool writes its output to before renaming it in place:
/// the output's name, ".tmp-" and 12 hexadecimal digits ("velmora.fsh.tmp-0123456789ab").
bool IsToolTemporary(std::string_view name);

/// The one kestrova-cli run of a scenario, and the files that it may change.
struct Scenario {
  std::string name;               // "import" or "restore", for test names and reports
  std::vector<std::string> args;  // the CLI's words after "--data-dir DIR", with
                                  // testing::kDetailedExitCodes
  std::string ball;               // the demo ball that imports install
  std::string id;                 // the ball ID the run works on
  std::string successMessage;     // what a successful run prints
  /// The game files the run may replace (the ID's four files and the template), relative.
  std::vector<std::string> gameFiles;
  /// Each backup of the ID, relative, with the game file it is a copy of.
  std::vector<std::pair<std::string, std::string>> backups;
};

/// A demo data folder laid out for one scenario, and what runs of it leave.
struct PreparedScenario {
  Scenario scenario;
  std::filesystem::path pristine;  // the folder before the run; copied for every run
  Snapshot before;                 // its files
  Snapshot success;                // the files after one successful run
  Snapshot settled;                // after a successful run and then a normal import
};

/// The scenarios: an import into an ID without backups (so the run makes them first), and a
/// restore of an ID whose files an earlier import replaced. The files of every other ID are
/// removed, except those of `otherId` when one is given.
PreparedScenario PrepareImport(const std::filesystem::path& root, std::string_view otherId = {});
PreparedScenario PrepareRestore(const std::filesystem::path& root, std::string_view otherId = {});

/// The ID that the scenarios work on.
inline constexpr std::string_view kScenarioId = "7";

/// The normal import that must succeed after any run, however that run ended.
std::vector<std::string> FollowUpArgs(const Scenario& scenario);

/// The balls of the demo folder, by name, sorted.
std::vector<std::string> DemoBalls(const std::filesystem::path& dataFolder);

/// The ball that the demo folder's import uses: the first of DemoBalls.
std::string DemoBall(const std::filesystem::path& dataFolder);

/// The first ball that `kestrova-cli list` names in `dataFolder` other than `ball` (as the list
/// writes names: lower-cased), or an empty text when it names no other.
std::string OtherListedBall(const std::filesystem::path& dataFolder, std::string_view ball);

/// The last line of a run's error output `err` that ends a sentence, or an empty text.
std::string LastSentence(const std::string& err);

/// Removes the four files, their backups and the script of every ID but `ids` from `folder`.
void KeepOnlyIds(const std::filesystem::path& folder, const std::vector<std::string>& ids);

/// The four files of `id` (relative, as named in `folder`) and their backups, in the order of
/// kPerIdFiles.
std::vector<std::string> IdFiles(const std::filesystem::path& folder, std::string_view id);
std::vector<std::string> BackupFiles(const std::filesystem::path& folder, std::string_view id);

/// The pids of the processes whose current folder is `folder` or lies inside it: the tools that
/// a run started there and that are still running.
std::vector<int> ProcessesIn(const std::filesystem::path& folder);

/// Waits until no process runs in `folder`, up to `limit`; kills (by pid) those still there
/// then. True when none had to be killed.
bool WaitForProcessesIn(const std::filesystem::path& folder, std::chrono::milliseconds limit);

/// Calls `work(i)` for every i below `count`, on up to `threads` threads at once; returns when
/// all calls have ended. Each call must work in a folder of its own.
void ForEachInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work);

/// Threads for runs side by side: half the processors, from 1 to 4.
unsigned ParallelRuns();

}  // namespace kestrova::fault
