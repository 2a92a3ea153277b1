// Two kestrova-cli processes in one data folder at the same time, round after round: two imports
// into two IDs, two imports into one ID that has no backups yet, and an import and a restore of
// one ID. They share the template, the FSH tool's work folder and the game archive, so two runs
// at once must not both go ahead: one may refuse at once with a sentence, or they may follow one
// another. Either way each run that reports success has installed its own files, each run that
// failed has changed nothing, and every backup holds the game's own file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <latch>
#include <optional>
#include <set>
#include <thread>

#include "demo_folder.h"
#include "fault_support.h"
#include "install.h"
#include "layout.h"
#include "named_cases.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 20;
// The second run starts together with the first in some rounds, and later in others, by a part
// of what the first takes alone (from none to nine tenths): a short restore overlaps a long
// import's own file work only when it starts late.
constexpr int kStartOffsets = 10;

// One of the two runs: an import of the demo's ball number `ball` into `id`, or a restore of
// `id` when `ball` is negative.
struct RunWords {
  int ball;
  const char* id;
};

enum class Setup {
  Demo,              // the demo folder as laid out: every ID has its backups
  NoBackupsOfFirst,  // the first run's ID has no backups, so an import makes them
  FirstHoldsABall,   // the first run's ID holds the demo's third ball, installed earlier
};

struct PairCase {
  const char* name;
  Setup setup;
  RunWords first;
  RunWords second;
};

constexpr PairCase kCases[] = {
    {"ImportsIntoTwoIds", Setup::Demo, {0, "7"}, {1, "8"}},
    {"ImportsIntoOneIdWithoutBackups", Setup::NoBackupsOfFirst, {0, "7"}, {1, "7"}},
    {"ImportAndRestoreOfOneId", Setup::FirstHoldsABall, {1, "7"}, {-1, "7"}},
};

// What the rounds of one case came to.
struct Tally {
  int rounds = 0;
  int bothSucceeded = 0;
  int busy = 0;           // runs that refused with the sentence for a data folder in use
  int otherFailures = 0;  // runs that failed with any other sentence, or without one
  int falseSuccesses = 0;
  int changedByFailure = 0;  // an ID on which every run failed does not hold its old files
  int wrongBalls = 0;
  int lostBackups = 0;
  int notOldOrNew = 0;
  int mixedSets = 0;
  int notTakenIn = 0;  // the game archive does not hold what the ID's files hold
  int strayFiles = 0;
};

std::optional<std::string> Content(const Snapshot& snapshot, const std::string& name) {
  const auto it = snapshot.find(name);
  if (it == snapshot.end())
    return std::nullopt;
  return it->second;
}

// An entry of the game archive as the archive tool writes it: the name's length (u32), the name,
// the content's length (u64) and the content, all little-endian.
std::string ArchiveEntry(const std::string& name, const std::string& content) {
  std::string entry;
  auto put = [&entry](uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      entry += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(name.size(), 4);
  entry += name;
  put(content.size(), 8);
  entry += content;
  return entry;
}

class ConcurrentRuns : public ::testing::TestWithParam<PairCase> {
 protected:
  struct Run {
    std::vector<std::string> args;
    std::string id;
    std::string successMessage;
    Snapshot alone;                              // the folder after this run alone
    std::chrono::steady_clock::duration took{};  // how long it took alone
  };

  void SetUp() override {
    const PairCase& c = GetParam();
    pristine_ = root_ / "pristine";
    LayOutDemo(pristine_);
    ASSERT_FALSE(HasFailure()) << "the demo folder could not be laid out";
    KeepOnlyIds(pristine_, {c.first.id, c.second.id});
    const std::vector<std::string> balls = DemoBalls(pristine_);
    ASSERT_GE(balls.size(), 3u) << "the demo folder has too few balls";
    if (c.setup == Setup::NoBackupsOfFirst) {
      for (const std::string& backup : BackupFiles(pristine_, c.first.id))
        fs::remove(pristine_ / backup);
    } else if (c.setup == Setup::FirstHoldsABall) {
      RunCliOrFail(pristine_, {"import", balls[2], c.first.id});
      ASSERT_FALSE(HasFailure());
    }
    before_ = TakeSnapshot(pristine_);
    template_ = fs::relative(ResolvePath(pristine_, TemplateArchive()), pristine_).generic_string();
    archive_ = std::string(demo::kGameArchive);

    // What each run leaves when it runs alone: the reference that a run of the round that
    // reports success must match.
    int n = 0;
    for (const RunWords& words : {c.first, c.second}) {
      Run run;
      run.id = words.id;
      if (words.ball >= 0) {
        run.args = testing::WithDetailedExitCodes(
            {"import", balls[static_cast<size_t>(words.ball)], words.id});
        run.successMessage = std::string(kImportCompletionMessage);
      } else {
        run.args = testing::WithDetailedExitCodes({"restore", words.id});
        run.successMessage = std::string(kRestoreCompletionMessage);
      }
      const fs::path alone = root_ / ("alone-" + std::to_string(n++));
      CopyFolder(pristine_, alone);
      const auto start = std::chrono::steady_clock::now();
      RunCliOrFail(alone, run.args);
      run.took = std::chrono::steady_clock::now() - start;
      ASSERT_FALSE(HasFailure()) << "the run alone failed";
      run.alone = TakeSnapshot(alone);
      fs::remove_all(alone);
      runs_.push_back(std::move(run));
    }
    for (const Run& run : runs_) {
      EXPECT_NE(run.alone, before_) << "a run alone changed nothing";
      for (const auto& [name, content] : run.alone)
        knownNames_.insert(name);
    }
    for (const auto& [name, content] : before_)
      knownNames_.insert(name);
    knownNames_.insert(std::string(kLockFile));
  }

  // Starts the two runs in a copy of the pristine folder, the second `offset` after the first,
  // and checks what they left.
  void RunRound(int round, Tally* tally, std::vector<std::string>* problems) {
    const fs::path folder = root_ / ("round-" + std::to_string(round));
    CopyFolder(pristine_, folder);
    const auto offset = runs_.front().took * (round % kStartOffsets) / kStartOffsets;
    std::vector<testing::ProcessResult> results(runs_.size());
    std::latch start(static_cast<std::ptrdiff_t>(runs_.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs_.size(); ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        if (i > 0)
          std::this_thread::sleep_for(offset);
        results[i] = testing::RunCli(folder, runs_[i].args);
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    WaitForProcessesIn(folder, std::chrono::seconds(30));
    const Snapshot after = TakeSnapshot(folder);
    fs::remove_all(folder);

    std::vector<std::string> found;
    Check(results, after, tally, &found);
    for (const std::string& problem : found) {
      std::string words;
      for (size_t i = 0; i < runs_.size(); ++i)
        words += (i ? " | " : "") + Describe(i, results[i]);
      problems->push_back("round " + std::to_string(round) + " (" + words + "): " + problem);
    }
  }

  std::string Describe(size_t i, const testing::ProcessResult& result) const {
    std::string words;
    for (const std::string& word : runs_[i].args)
      words += (words.empty() ? "" : " ") + word;
    return words + " -> " + std::to_string(result.exitCode);
  }

  void Check(const std::vector<testing::ProcessResult>& results, const Snapshot& after,
             Tally* tally, std::vector<std::string>* problems) const {
    auto problem = [problems](std::string text) { problems->push_back(std::move(text)); };
    std::vector<bool> succeeded(runs_.size());
    for (size_t i = 0; i < runs_.size(); ++i) {
      const testing::ProcessResult& result = results[i];
      succeeded[i] = result.exitCode == 0;
      if (result.exitCode == 0) {
        if (result.out.find(runs_[i].successMessage) == std::string::npos)
          problem("run " + std::to_string(i + 1) + " succeeded without its completion message");
        continue;
      }
      const std::string sentence = LastSentence(result.err);
      if (testing::FailureOfExit(result.exitCode) == FailureKind::Busy) {
        ++tally->busy;
        continue;
      }
      ++tally->otherFailures;
      problem("run " + std::to_string(i + 1) + " ended with " + std::to_string(result.exitCode) +
              (sentence.empty() ? " without a sentence: '" + result.err.substr(0, 300) + "'"
                                : ": '" + sentence + "'"));
    }
    tally->bothSucceeded += std::count(succeeded.begin(), succeeded.end(), true) == 2;

    // Whole ball textures: what any import installs, and the template's own ball (the template
    // before any run, which a run that copies it at the wrong moment installs).
    std::set<std::optional<std::string>> textures = {Content(before_, template_)};
    std::set<std::optional<std::string>> templates = {Content(before_, template_)};
    for (const Run& run : runs_) {
      if (run.args.front() == "import") {
        textures.insert(Content(run.alone, IdFiles(pristine_, run.id).front()));
        templates.insert(Content(run.alone, template_));
      }
    }
    if (!templates.contains(Content(after, template_))) {
      ++tally->notOldOrNew;
      problem(template_ + " is neither as before nor as one of the runs leaves it");
    }

    std::set<std::string> ids;
    for (const Run& run : runs_)
      ids.insert(run.id);
    for (const std::string& id : ids)
      CheckId(id, succeeded, after, textures, tally, problems);

    for (const auto& [name, content] : after) {
      if (!knownNames_.contains(name)) {
        ++tally->strayFiles;
        problem("a stray file was left: " + name);
      }
    }
  }

  // The four files of `id` and their backups.
  void CheckId(const std::string& id, const std::vector<bool>& succeeded, const Snapshot& after,
               const std::set<std::optional<std::string>>& textures, Tally* tally,
               std::vector<std::string>* problems) const {
    auto problem = [problems](std::string text) { problems->push_back(std::move(text)); };
    const std::vector<std::string> files = IdFiles(pristine_, id);
    const std::vector<std::string> backups = BackupFiles(pristine_, id);

    // The states that the four files may be in: as before (-1), or as run i leaves them (i).
    std::vector<std::pair<int, const Snapshot*>> states = {{-1, &before_}};
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (runs_[i].id == id)
        states.emplace_back(static_cast<int>(i), &runs_[i].alone);
    }
    auto inState = [&after](const std::string& file, const Snapshot& state) {
      return Content(after, file) == Content(state, file);
    };
    std::optional<int> setBy;
    bool eachInAState = true;
    for (const auto& [run, state] : states) {
      if (!setBy && std::all_of(files.begin(), files.end(),
                                [&](const std::string& f) { return inState(f, *state); }))
        setBy = run;
    }
    for (const std::string& file : files) {
      if (std::none_of(states.begin(), states.end(),
                       [&](const auto& state) { return inState(file, *state.second); })) {
        eachInAState = false;
        // The texture may be another ball's, whole: then it is the wrong ball, counted below.
        if (file != files.front() || !textures.contains(Content(after, file))) {
          ++tally->notOldOrNew;
          problem(file + " holds neither its old content nor what a run leaves in it");
        }
      }
    }
    if (!setBy && eachInAState) {
      ++tally->mixedSets;
      problem("the four files of ID " + id + " are a mix of the files of different runs");
    }

    bool anySucceeded = false;
    bool explained = false;  // the files are those of a run that reported success
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (runs_[i].id != id || !succeeded[i])
        continue;
      anySucceeded = true;
      explained = explained || setBy == static_cast<int>(i);
    }
    if (anySucceeded && !explained) {
      for (size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].id == id && succeeded[i]) {
          ++tally->falseSuccesses;
          problem("run " + std::to_string(i + 1) + " reported success but ID " + id +
                  " does not hold its files");
        }
      }
      // A whole ball texture, but not that of a run on this ID which reported success.
      bool successfulTexture = false;
      for (size_t i = 0; i < runs_.size(); ++i)
        successfulTexture = successfulTexture || (runs_[i].id == id && succeeded[i] &&
                                                  inState(files.front(), runs_[i].alone));
      if (!successfulTexture && textures.contains(Content(after, files.front()))) {
        ++tally->wrongBalls;
        problem("ID " + id + " holds the texture of a ball that no successful run put there");
      }
    }
    if (!anySucceeded && setBy != -1) {
      ++tally->changedByFailure;
      problem("every run on ID " + id + " failed, but its files were changed");
    }

    // Each backup holds the game's own file: the one that was backed up before, or the file that
    // was in place when there was no backup.
    for (size_t f = 0; f < files.size(); ++f) {
      const std::optional<std::string> own =
          Content(before_, backups[f]) ? Content(before_, backups[f]) : Content(before_, files[f]);
      const std::optional<std::string> now = Content(after, backups[f]);
      if (now ? now != own : Content(after, files[f]) != Content(before_, files[f])) {
        ++tally->lostBackups;
        problem(now ? "the backup " + backups[f] + " does not hold the game's own file"
                    : files[f] + " was replaced but has no backup");
      }
    }

    // The archive tool took the ID's files into the game as they are now.
    if (explained) {
      const std::string archive = Content(after, archive_).value_or("");
      for (const std::string& file : files) {
        if (archive.find(ArchiveEntry(file, Content(after, file).value_or(""))) ==
            std::string::npos) {
          ++tally->notTakenIn;
          problem("the game archive " + archive_ + " does not hold " + file + " as it is now");
          break;
        }
      }
    }
  }

  testing::TempFolder root_;
  fs::path pristine_;
  Snapshot before_;
  std::string template_;
  std::string archive_;
  std::vector<Run> runs_;
  std::set<std::string> knownNames_;  // the files that the folder or a run alone has
};

TEST_P(ConcurrentRuns, EachRunInstallsItsOwnFilesOrChangesNothing) {
  const PairCase& c = GetParam();
  Tally tally;
  tally.rounds = kRounds;
  std::vector<std::vector<std::string>> problems(kRounds);
  std::vector<Tally> tallies(kRounds);
  ForEachInParallel(kRounds, ParallelRuns(), [&](size_t round) {
    RunRound(static_cast<int>(round), &tallies[round], &problems[round]);
  });
  int reported = 0;
  for (int round = 0; round < kRounds; ++round) {
    const Tally& t = tallies[static_cast<size_t>(round)];
    tally.bothSucceeded += t.bothSucceeded;
    tally.busy += t.busy;
    tally.otherFailures += t.otherFailures;
    tally.falseSuccesses += t.falseSuccesses;
    tally.changedByFailure += t.changedByFailure;
    tally.wrongBalls += t.wrongBalls;
    tally.lostBackups += t.lostBackups;
    tally.notOldOrNew += t.notOldOrNew;
    tally.mixedSets += t.mixedSets;
    tally.notTakenIn += t.notTakenIn;
    tally.strayFiles += t.strayFiles;
    for (const std::string& problem : problems[static_cast<size_t>(round)]) {
      if (++reported <= 20)
        ADD_FAILURE() << c.name << ", " << problem;
    }
  }
  std::printf(
      "[fault] concurrent | %s | rounds %d | both succeeded %d | busy %d | other failures %d | "
      "false successes %d | changed by a failure %d | wrong balls %d | lost backups %d | "
      "not old-or-new %d | mixed sets %d | not taken in %d | stray files %d\n",
      c.name, tally.rounds, tally.bothSucceeded, tally.busy, tally.otherFailures,
      tally.falseSuccesses, tally.changedByFailure, tally.wrongBalls, tally.lostBackups,
      tally.notOldOrNew, tally.mixedSets, tally.notTakenIn, tally.strayFiles);
  EXPECT_EQ(reported, 0);
}

KESTROVA_NAMED_CASES(Cli, ConcurrentRuns, PairCase, kCases);

}  // namespace
}  // namespace kestrova::fault
