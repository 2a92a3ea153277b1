// An addition to the ball folder at the same time as another run in one data folder, round after
// round: two additions of one name, two of names that differ only in case, an addition beside an
// import and beside a restore. Each run either succeeds or is refused, at once with the sentence
// for a data folder in use or (an addition of a name that is there by then) with its own
// sentence; a ball is never there twice nor lost, no temporary file is left, and the status of
// the ID tells what it holds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <latch>
#include <set>
#include <sstream>
#include <thread>

#include "add_ball.h"
#include "fault_support.h"
#include "install.h"
#include "layout.h"
#include "text.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;

// Enough rounds to meet the old faults of an addition without the lock many times over (a
// quarter of the rounds of two additions lost a bitmap, most rounds beside an import failed).
constexpr int kRounds = 40;
constexpr int kStartOffsets = 10;

// One of the two runs: an addition of demo ball number `picture` as `name`, an import of demo
// ball number `picture` into the scenario's ID (`name` "import"), or a restore of it ("restore").
struct RunWords {
  const char* name;
  int picture;
};

struct AddCase {
  const char* name;
  RunWords first;
  RunWords second;
};

constexpr AddCase kCases[] = {
    {"TwoAddsOfOneName", {"twin", 0}, {"twin", 1}},
    {"TwoAddsOfCaseTwins", {"Twin", 0}, {"twin", 1}},
    {"AddBesideImport", {"import", 2}, {"twin", 0}},
    {"AddBesideRestore", {"restore", 0}, {"twin", 1}},
};

bool IsAdd(const RunWords& words) {
  return std::string_view(words.name) != "import" && std::string_view(words.name) != "restore";
}

// The last line of `err` that ends a sentence.
std::string Sentence(const std::string& err) {
  std::istringstream lines(err);
  std::string sentence;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '.')
      sentence = line;
  }
  return sentence;
}

class ConcurrentAdds : public ::testing::TestWithParam<AddCase> {
 protected:
  void SetUp() override {
    pristine_ = root_ / "pristine";
    LayOutDemo(pristine_);
    ASSERT_FALSE(HasFailure()) << "the demo folder could not be laid out";
    KeepOnlyIds(pristine_, {std::string(kScenarioId)});
    balls_ = DemoBalls(pristine_);
    ASSERT_GE(balls_.size(), 3u);
    // The pictures that the additions copy in lie outside the data folder.
    pictures_ = root_ / "pictures";
    fs::create_directories(pictures_);
    for (size_t i = 0; i < 3; ++i) {
      const fs::path ball = ResolvePath(pristine_, BallBitmapPath(balls_[i]));
      fs::copy_file(ball, pictures_ / (std::to_string(i) + ".bmp"));
      pictureContent_.push_back(testing::ReadFile(ball));
    }
    // A restore has a ball to take out.
    if (std::string_view(GetParam().first.name) == "restore")
      RunCliOrFail(pristine_, {"import", balls_[2], std::string(kScenarioId)});
    before_ = TakeSnapshot(pristine_);
    statusBefore_ = StatusOf(pristine_);
    const fs::path alone = root_ / "alone";
    CopyFolder(pristine_, alone);
    const auto start = std::chrono::steady_clock::now();
    RunCliOrFail(alone, Args(GetParam().first));
    firstTook_ = std::chrono::steady_clock::now() - start;
    firstAlone_ = TakeSnapshot(alone);
    statusAlone_ = StatusOf(alone);
    fs::remove_all(alone);
  }

  static std::string StatusOf(const fs::path& folder) {
    return testing::RunCli(folder, {"status", std::string(kScenarioId)}).out;
  }

  std::vector<std::string> Args(const RunWords& words) const {
    const std::string id(kScenarioId);
    if (std::string_view(words.name) == "import")
      return {"import", balls_[static_cast<size_t>(words.picture)], id};
    if (std::string_view(words.name) == "restore")
      return {"restore", id};
    return {"add", Utf8FromPath(pictures_ / (std::to_string(words.picture) + ".bmp")), words.name};
  }

  // Runs the round's two runs in a copy of the pristine folder and returns what went wrong.
  std::vector<std::string> RunRound(int round, int* busy) const {
    const AddCase& c = GetParam();
    const fs::path folder = root_ / ("round-" + std::to_string(round));
    CopyFolder(pristine_, folder);
    const auto offset = firstTook_ * (round % kStartOffsets) / kStartOffsets;
    const RunWords words[2] = {c.first, c.second};
    testing::ProcessResult results[2];
    std::latch start(2);
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
      threads[i] = std::thread([&, i] {
        start.arrive_and_wait();
        if (i > 0)
          std::this_thread::sleep_for(offset);
        results[i] = testing::RunCli(folder, Args(words[i]));
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    WaitForProcessesIn(folder, std::chrono::seconds(30));

    std::vector<std::string> problems;
    bool succeeded[2] = {};
    for (int i = 0; i < 2; ++i) {
      const testing::ProcessResult& result = results[i];
      const std::string sentence = Sentence(result.err);
      succeeded[i] = result.exitCode == 0;
      if (result.exitCode == 0)
        continue;
      const bool isBusy = sentence == (IsAdd(words[i]) ? kAddBusyMessage : kBusySentence);
      // An addition that comes second finds the ball that the first added.
      const bool isThere =
          IsAdd(words[i]) && sentence.find(" is there already;") != std::string::npos;
      *busy += isBusy;
      if (result.exitCode != 1 || (!isBusy && !isThere))
        problems.push_back("run " + std::to_string(i + 1) + " ended with " +
                           std::to_string(result.exitCode) + ": '" + result.err.substr(0, 300) +
                           "'");
    }

    // The ball folder holds one bitmap of the added name in any case, that of a run that
    // succeeded, and no temporary file lies anywhere.
    const Snapshot after = TakeSnapshot(folder);
    std::vector<std::string> twins;
    for (const auto& [name, content] : after) {
      const std::string file = fs::path(name).filename().string();
      if (IsProgramTemporary(file) || name == kJournalFile)
        problems.push_back("a file of the program's own was left: " + name);
      if (EqualsIgnoringAsciiCase(name, "qubrin/twin.bmp"))
        twins.push_back(name);
    }
    int adds = 0;
    std::set<std::string> added;
    for (int i = 0; i < 2; ++i) {
      if (IsAdd(words[i]) && succeeded[i]) {
        ++adds;
        added.insert(pictureContent_[static_cast<size_t>(words[i].picture)]);
      }
    }
    if (adds > 1)
      problems.push_back("both additions of one name said that they added it");
    if (twins.size() != (adds > 0 ? 1u : 0u)) {
      std::string names;
      for (const std::string& name : twins)
        names += " " + name;
      problems.push_back("the ball folder holds " + std::to_string(twins.size()) +
                         " bitmaps of the name:" + names);
    } else if (adds > 0 && !added.contains(after.at(twins.front()))) {
      problems.push_back(twins.front() + " is not the bitmap of the addition that succeeded");
    }

    // The ID: as the import or restore alone leaves it when it succeeded, else as before; and
    // its status says so.
    if (!IsAdd(words[0])) {
      for (const std::string& file : IdFiles(pristine_, kScenarioId)) {
        const Snapshot& expected = succeeded[0] ? firstAlone_ : before_;
        if (after.at(file) != expected.at(file))
          problems.push_back(file + " is not as the " + words[0].name +
                             (succeeded[0] ? " left it" : " found it"));
      }
      const std::string status = StatusOf(folder);
      const std::string& want = succeeded[0] ? statusAlone_ : statusBefore_;
      if (status != want)
        problems.push_back("the status is '" + status + "', not '" + want + "'");
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return problems;
  }

  testing::TempFolder root_;
  fs::path pristine_;
  fs::path pictures_;
  std::vector<std::string> balls_;
  std::vector<std::string> pictureContent_;
  Snapshot before_;
  Snapshot firstAlone_;
  std::string statusBefore_;
  std::string statusAlone_;
  std::chrono::steady_clock::duration firstTook_{};
};

TEST_P(ConcurrentAdds, EachRunSucceedsOrIsRefusedAndNoBallIsLost) {
  const AddCase& c = GetParam();
  std::vector<std::vector<std::string>> problems(kRounds);
  std::vector<int> busy(kRounds);
  ForEachInParallel(kRounds, ParallelRuns(), [&](size_t round) {
    problems[round] = RunRound(static_cast<int>(round), &busy[round]);
  });
  int reported = 0;
  int busyRuns = 0;
  int badRounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    busyRuns += busy[static_cast<size_t>(round)];
    badRounds += !problems[static_cast<size_t>(round)].empty();
    for (const std::string& problem : problems[static_cast<size_t>(round)]) {
      if (++reported <= 20)
        ADD_FAILURE() << c.name << ", round " << round << ": " << problem;
    }
  }
  std::printf("[fault] concurrent adds | %s | rounds %d | busy %d | rounds with a fault %d\n",
              c.name, kRounds, busyRuns, badRounds);
  EXPECT_EQ(reported, 0);
}

std::string CaseName(const ::testing::TestParamInfo<AddCase>& info) {
  return info.param.name;
}

void PrintTo(const AddCase& c, std::ostream* out) {
  *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cli, ConcurrentAdds, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace kestrova::fault
