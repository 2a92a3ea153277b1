// An addition to the ball folder at the same time as another run in one data folder, round after
// round: two additions of one name, two of names that differ only in case, an addition beside an
// import and beside a restore. Each run either succeeds or is refused, at once with the sentence
// for a data folder in use or (an addition of a name that is there by then) with its own
// sentence; a ball is never there twice nor lost, no temporary file is left, and the status of
// the ID tells what it holds.

#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <latch>
#include <set>
#include <thread>

#include "add_ball.h"
#include "fault_support.h"
#include "install.h"
#include "layout.h"
#include "named_cases.h"
#include "text.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;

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
  // Enough rounds to meet each old fault of an addition without the lock many times over; the
  // Windows build through Wine (cli_run.h), whose runs take several times as long, has
  // kWineRounds.
  int rounds;
};

constexpr int kWineRounds = 20;

constexpr AddCase kCases[] = {
    {"TwoAddsOfOneName", {"twin", 0}, {"twin", 1}, 40},
    {"TwoAddsOfCaseTwins", {"Twin", 0}, {"twin", 1}, 40},
    // Twins beyond A-Z: a file system that folds case (Windows', or Wine's view of a Linux
    // folder) folds these too.
    {"TwoAddsOfNonAsciiCaseTwins", {"\xC5\xBB", 0}, {"\xC5\xBC", 1}, 40},  // "Ż", "ż"
    {"TwoAddsOfAccentedCaseTwins",
     {"\xC3\x89T\xC3\x89", 0},
     {"\xC3\xA9t\xC3\xA9", 1},
     40},  // "ÉTÉ", "été"
    {"AddBesideImport", {"import", 2}, {"twin", 0}, 40},
    {"AddBesideRestore", {"restore", 0}, {"twin", 1}, 40},
};

// `name` (UTF-8) in upper case as a file system that ignores case takes it: each character in
// its simple upper case, by the C.UTF-8 locale's mapping (only A-Z, to lower case, without that
// locale).
std::string Folded(const std::string& name) {
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{})
    return AsciiLower(name);
  const locale_t previous = ::uselocale(utf8);
  std::string folded;
  std::mbstate_t in{};
  std::mbstate_t out{};
  for (size_t at = 0; at < name.size();) {
    wchar_t character = 0;
    const size_t length = std::mbrtowc(&character, name.data() + at, name.size() - at, &in);
    if (length == 0 || length > name.size() - at) {  // not UTF-8: the byte as it is
      folded += name[at++];
      in = {};
      continue;
    }
    char bytes[MB_LEN_MAX];
    const size_t written =
        std::wcrtomb(bytes, static_cast<wchar_t>(std::towupper(character)), &out);
    folded.append(bytes, written == static_cast<size_t>(-1) ? 0 : written);
    at += length;
  }
  ::uselocale(previous);
  return folded;
}

bool IsAdd(const RunWords& words) {
  return std::string_view(words.name) != "import" && std::string_view(words.name) != "restore";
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

  static int Rounds() { return testing::WindowsBuild() ? kWineRounds : GetParam().rounds; }

  static std::string StatusOf(const fs::path& folder) {
    return testing::RunCli(folder, {"status", std::string(kScenarioId)}).out;
  }

  // The run's words, with testing::kDetailedExitCodes after the command; the last is the name of
  // an addition.
  std::vector<std::string> Args(const RunWords& words) const {
    const std::string id(kScenarioId);
    if (std::string_view(words.name) == "import")
      return testing::WithDetailedExitCodes(
          {"import", balls_[static_cast<size_t>(words.picture)], id});
    if (std::string_view(words.name) == "restore")
      return testing::WithDetailedExitCodes({"restore", id});
    return testing::WithDetailedExitCodes(
        {"add", Utf8FromPath(pictures_ / (std::to_string(words.picture) + ".bmp")), words.name});
  }

  // Runs the round's two runs in a copy of the pristine folder and returns what went wrong.
  // Beside an import or a restore, the second thread adds ball after ball, each of a name of its
  // own ("twin", "twin 1", ...), for as long as the first run lasts.
  std::vector<std::string> RunRound(int round, int* busy) const {
    const AddCase& c = GetParam();
    const fs::path folder = root_ / ("round-" + std::to_string(round));
    CopyFolder(pristine_, folder);
    // Each round starts the second run at another point of the first's run alone.
    const auto offset = firstTook_ * round / Rounds();
    const bool stream = !IsAdd(c.first);
    struct Ran {
      std::string name;  // the ball's name, for an addition
      int picture = -1;
      bool add = false;
      testing::ProcessResult result;
    };
    std::vector<Ran> ran[2];
    std::atomic<bool> firstEnded = false;
    std::latch start(2);
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
      threads[i] = std::thread([&, i] {
        start.arrive_and_wait();
        const RunWords& words = i == 0 ? c.first : c.second;
        if (i > 0)
          std::this_thread::sleep_for(offset);
        for (int n = 0;; ++n) {
          Ran run;
          run.add = IsAdd(words);
          run.picture = words.picture;
          run.name = words.name + (n > 0 ? " " + std::to_string(n) : std::string());
          std::vector<std::string> args = Args(words);
          if (run.add)
            args.back() = run.name;
          run.result = testing::RunCli(folder, args);
          ran[i].push_back(std::move(run));
          if (i == 0 || !stream || firstEnded)
            break;
        }
        if (i == 0)
          firstEnded = true;
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    WaitForProcessesIn(folder, std::chrono::seconds(30));

    std::vector<std::string> problems;
    const bool firstSucceeded = ran[0].front().result.exitCode == 0;
    std::vector<const Ran*> adds;
    for (const std::vector<Ran>& runs : ran) {
      for (const Ran& run : runs) {
        if (run.add)
          adds.push_back(&run);
      }
    }
    // Whether an addition of a name that folds to `name` succeeded in this round.
    auto addedAs = [&adds](const std::string& name) {
      return std::any_of(adds.begin(), adds.end(), [&name](const Ran* run) {
        return Folded(run->name) == Folded(name) && run->result.exitCode == 0;
      });
    };
    for (const std::vector<Ran>& runs : ran) {
      for (const Ran& run : runs) {
        const std::optional<FailureKind> failure = testing::FailureOfExit(run.result.exitCode);
        if (failure == FailureKind::None)
          continue;
        const bool isBusy = failure == FailureKind::Busy;
        // An addition that comes second is refused, as it finds the ball that the first added.
        const bool isThere = run.add && failure == FailureKind::Refused && addedAs(run.name);
        *busy += isBusy;
        if (!isBusy && !isThere)
          problems.push_back((run.add ? "the addition of '" + run.name + "'" : c.first.name) +
                             " ended with " + std::to_string(run.result.exitCode) + ": '" +
                             run.result.err.substr(0, 300) + "'");
      }
    }

    // The ball folder holds one bitmap of each added name in any case, that of an addition that
    // succeeded, and no temporary file lies anywhere.
    const Snapshot after = TakeSnapshot(folder);
    for (const auto& [name, content] : after) {
      const std::string file = fs::path(name).filename().string();
      if (IsProgramTemporary(file) || name == kJournalFile)
        problems.push_back("a file of the program's own was left: " + name);
    }
    std::set<std::string> names;
    for (const Ran* run : adds)
      names.insert(Folded(run->name));
    for (const std::string& name : names) {
      std::vector<std::string> found;
      for (const auto& [file, content] : after) {
        if (Folded(file) == Folded(Utf8FromPath(BallBitmapPath(name))))
          found.push_back(file);
      }
      std::set<std::string> added;
      for (const Ran* run : adds) {
        if (Folded(run->name) == name && run->result.exitCode == 0)
          added.insert(pictureContent_[static_cast<size_t>(run->picture)]);
      }
      if (added.size() > 1 || std::count_if(adds.begin(), adds.end(), [&](const Ran* run) {
                                return Folded(run->name) == name && run->result.exitCode == 0;
                              }) > 1)
        problems.push_back("two additions of '" + name + "' said that they added it");
      if (found.size() != (added.empty() ? 0u : 1u)) {
        std::string list;
        for (const std::string& file : found)
          list += " " + file;
        problems.push_back("the ball folder holds " + std::to_string(found.size()) +
                           " bitmaps of '" + name + "':" + list);
      } else if (!added.empty() && !added.contains(after.at(found.front()))) {
        problems.push_back(found.front() + " is not the bitmap of the addition that succeeded");
      }
    }

    // The ID: as the import or restore alone leaves it when it succeeded, else as before; and
    // its status says so.
    if (stream) {
      for (const std::string& file : IdFiles(pristine_, kScenarioId)) {
        const Snapshot& expected = firstSucceeded ? firstAlone_ : before_;
        if (after.at(file) != expected.at(file))
          problems.push_back(file + " is not as the " + c.first.name +
                             (firstSucceeded ? " left it" : " found it"));
      }
      const std::string status = StatusOf(folder);
      const std::string& want = firstSucceeded ? statusAlone_ : statusBefore_;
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
  const int rounds = Rounds();
  std::vector<std::vector<std::string>> problems(static_cast<size_t>(rounds));
  std::vector<int> busy(static_cast<size_t>(rounds));
  ForEachInParallel(static_cast<size_t>(rounds), ParallelRuns(), [&](size_t round) {
    problems[round] = RunRound(static_cast<int>(round), &busy[round]);
  });
  int reported = 0;
  int busyRuns = 0;
  int badRounds = 0;
  for (int round = 0; round < rounds; ++round) {
    busyRuns += busy[static_cast<size_t>(round)];
    badRounds += !problems[static_cast<size_t>(round)].empty();
    for (const std::string& problem : problems[static_cast<size_t>(round)]) {
      if (++reported <= 20)
        ADD_FAILURE() << c.name << ", round " << round << ": " << problem;
    }
  }
  std::printf("[fault] concurrent adds | %s | rounds %d | busy %d | rounds with a fault %d\n",
              c.name, rounds, busyRuns, badRounds);
  EXPECT_EQ(reported, 0);
}

KESTROVA_NAMED_CASES(Cli, ConcurrentAdds, AddCase, kCases);

}  // namespace
}  // namespace kestrova::fault
