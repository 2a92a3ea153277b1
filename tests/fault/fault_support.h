#pragma once

// Helpers of the fault-injection suite: snapshots of a data folder, demo data folders prepared
// for one operation, strace runs, and the processes that a test's tools left running.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace kestrova::fault {

/// Every regular file under a folder: its path relative to the folder ('/' separated) and its
/// content.
using Snapshot = std::map<std::string, std::string>;

/// The files under `folder`, recursively. Symbolic links are not followed.
Snapshot TakeSnapshot(const std::filesystem::path& folder);

/// Copies `from` with everything in it to the new folder `to` (permissions kept).
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

/// The program `name` found on PATH, or nothing.
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

/// The one kestrova-cli run of a scenario, and the files that it may change.
struct Scenario {
  std::string name;               // "import" or "restore", for test names and reports
  std::vector<std::string> args;  // the CLI's words after "--data-dir DIR"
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
/// restore of an ID whose files an earlier import replaced.
PreparedScenario PrepareImport(const std::filesystem::path& root);
PreparedScenario PrepareRestore(const std::filesystem::path& root);

/// The CLI's command line for `args` on `dataFolder`.
std::vector<std::string> CliCommand(const std::filesystem::path& dataFolder,
                                    const std::vector<std::string>& args);

/// The normal import that must succeed after any run, however that run ended.
std::vector<std::string> FollowUpArgs(const Scenario& scenario);

/// The ball that the demo folder's import uses.
std::string DemoBall(const std::filesystem::path& dataFolder);

/// Lays out a demo data folder with a few balls and the real stand-in tools; fails the test
/// when it cannot.
void LayOutDemo(const std::filesystem::path& folder);

/// The pids of the processes whose current folder is `folder` or lies inside it: the tools that
/// a run started there and that are still running.
std::vector<int> ProcessesIn(const std::filesystem::path& folder);

/// Waits until no process runs in `folder`, up to `limit`; kills (by pid) those still there
/// then. True when none had to be killed.
bool WaitForProcessesIn(const std::filesystem::path& folder, std::chrono::milliseconds limit);

/// Readable differences between two snapshots, for failure messages.
std::string DescribeDifferences(const Snapshot& expected, const Snapshot& actual);

}  // namespace kestrova::fault
