#include "fault_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <system_error>
#include <thread>

#include "install.h"
#include "layout.h"
#include "text.h"

namespace kestrova::fault {

namespace fs = std::filesystem;

namespace {

std::string Relative(const fs::path& folder, const fs::path& path) {
  return fs::relative(path, folder).generic_string();
}

// The four files of `id` and the template, and the backups of the four, as they are named in
// `folder` (whatever the case of the names there).
void NameGameFiles(const fs::path& folder, Scenario* scenario) {
  scenario->gameFiles = IdFiles(folder, scenario->id);
  const std::vector<std::string> backups = BackupFiles(folder, scenario->id);
  for (size_t i = 0; i < backups.size(); ++i)
    scenario->backups.emplace_back(backups[i], scenario->gameFiles[i]);
  scenario->gameFiles.push_back(Relative(folder, ResolvePath(folder, TemplateArchive())));
}

// Lays `scenario` out in root/pristine with `prepare` and records what one successful run and a
// following import leave.
PreparedScenario Prepare(const fs::path& root, Scenario scenario, std::string_view otherId,
                         void (*prepare)(const fs::path&, Scenario*)) {
  PreparedScenario prepared;
  prepared.pristine = root / "pristine";
  LayOutDemo(prepared.pristine);
  // The files of the other IDs, which no run touches, are removed so that each run copies and
  // compares less.
  std::vector<std::string> kept = {scenario.id};
  if (!otherId.empty())
    kept.emplace_back(otherId);
  KeepOnlyIds(prepared.pristine, kept);
  scenario.ball = DemoBall(prepared.pristine);
  NameGameFiles(prepared.pristine, &scenario);
  prepare(prepared.pristine, &scenario);
  prepared.before = TakeSnapshot(prepared.pristine);

  const fs::path clean = root / "clean";
  CopyFolder(prepared.pristine, clean);
  RunCliOrFail(clean, scenario.args);
  prepared.success = TakeSnapshot(clean);
  RunCliOrFail(clean, FollowUpArgs(scenario));
  prepared.settled = TakeSnapshot(clean);
  fs::remove_all(clean);
  prepared.scenario = std::move(scenario);
  return prepared;
}

}  // namespace

Snapshot TakeSnapshot(const fs::path& folder) {
  return testing::WithoutRecordTimes(testing::TakeSnapshot(folder));
}

std::vector<std::string> DemoBalls(const fs::path& dataFolder) {
  std::vector<std::string> balls;
  for (const auto& entry : fs::directory_iterator(ResolvePath(dataFolder, BallFolder()))) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() > 4 &&
        EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".bmp"))
      balls.push_back(name.substr(0, name.size() - 4));
  }
  std::sort(balls.begin(), balls.end());
  EXPECT_FALSE(balls.empty()) << "the demo folder has no ball";
  return balls;
}

std::string DemoBall(const fs::path& dataFolder) {
  const std::vector<std::string> balls = DemoBalls(dataFolder);
  return balls.empty() ? std::string() : balls.front();
}

std::string OtherListedBall(const fs::path& dataFolder, std::string_view ball) {
  std::istringstream names(testing::RunCli(dataFolder, {"list"}).out);
  for (std::string name; std::getline(names, name);) {
    if (name != AsciiLower(ball))
      return name;
  }
  return {};
}

std::string LastSentence(const std::string& err) {
  std::istringstream lines(err);
  std::string sentence;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '.')
      sentence = line;
  }
  return sentence;
}

void KeepOnlyIds(const fs::path& folder, const std::vector<std::string>& ids) {
  for (const BallId other : BallId::All()) {
    if (std::find(ids.begin(), ids.end(), other.text()) != ids.end())
      continue;
    std::error_code ignored;
    for (PerIdFile file : kPerIdFiles) {
      fs::remove(ResolvePath(folder, TargetPath(file, other)), ignored);
      fs::remove(ResolvePath(folder, BackupPath(file, other)), ignored);
    }
    fs::remove(ResolvePath(folder, ScriptName(other)), ignored);
  }
}

std::vector<std::string> IdFiles(const fs::path& folder, std::string_view id) {
  std::vector<std::string> files;
  for (PerIdFile file : kPerIdFiles)
    files.push_back(
        Relative(folder, ResolvePath(folder, TargetPath(file, BallId::Parse(id).value()))));
  return files;
}

std::vector<std::string> BackupFiles(const fs::path& folder, std::string_view id) {
  std::vector<std::string> files;
  for (PerIdFile file : kPerIdFiles)
    files.push_back(
        Relative(folder, ResolvePath(folder, BackupPath(file, BallId::Parse(id).value()))));
  return files;
}

std::vector<std::string> FollowUpArgs(const Scenario& scenario) {
  return {"import", scenario.ball, scenario.id};
}

bool IsProgramTemporary(std::string_view name) {
  constexpr std::string_view prefix = ".kestrova-";
  constexpr std::string_view suffix = ".tmp";
  constexpr size_t digits = 16;
  return name.size() == prefix.size() + digits + suffix.size() && name.starts_with(prefix) &&
         name.ends_with(suffix) &&
         name.substr(prefix.size(), digits).find_first_not_of("0123456789abcdef") ==
             std::string_view::npos;
}

bool IsToolTemporary(std::string_view name) {
  constexpr std::string_view marker = ".tmp-";
  constexpr size_t digits = 12;
  if (name.size() <= marker.size() + digits)
    return false;
  const std::string_view tail = name.substr(name.size() - marker.size() - digits);
  return tail.starts_with(marker) &&
         tail.substr(marker.size()).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

PreparedScenario PrepareImport(const fs::path& root, std::string_view otherId) {
  Scenario scenario;
  scenario.name = "import";
  scenario.id = std::string(kScenarioId);
  scenario.successMessage = std::string(kImportCompletionMessage);
  return Prepare(root, std::move(scenario), otherId, [](const fs::path& folder, Scenario* s) {
    s->args = testing::WithDetailedExitCodes({"import", s->ball, s->id});
    for (const auto& [backup, target] : s->backups)
      fs::remove(folder / backup);
  });
}

PreparedScenario PrepareRestore(const fs::path& root, std::string_view otherId) {
  Scenario scenario;
  scenario.name = "restore";
  scenario.id = std::string(kScenarioId);
  scenario.args = testing::WithDetailedExitCodes({"restore", scenario.id});
  scenario.successMessage = std::string(kRestoreCompletionMessage);
  return Prepare(root, std::move(scenario), otherId, [](const fs::path& folder, Scenario* s) {
    RunCliOrFail(folder, FollowUpArgs(*s));
  });
}

std::vector<int> ProcessesIn(const fs::path& folder) {
  const std::string prefix = fs::weakly_canonical(folder).string();
  std::vector<int> pids;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
      continue;
    std::error_code ignored;
    const std::string cwd = fs::read_symlink(entry.path() / "cwd", ignored).string();
    if (!ignored && (cwd == prefix || cwd.starts_with(prefix + "/")))
      pids.push_back(std::stoi(name));
  }
  return pids;
}

bool WaitForProcessesIn(const fs::path& folder, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ProcessesIn(folder).empty()) {
    if (std::chrono::steady_clock::now() >= end) {
      for (int pid : ProcessesIn(folder))
        ::kill(pid, SIGKILL);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void ForEachInParallel(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++)
      work(i);
  };
  std::vector<std::thread> running;
  for (unsigned i = 0; i < std::max(threads, 1u); ++i)
    running.emplace_back(worker);
  for (std::thread& thread : running)
    thread.join();
}

unsigned ParallelRuns() {
  return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
}

}  // namespace kestrova::fault
