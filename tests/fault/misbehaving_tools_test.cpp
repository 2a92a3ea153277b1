// Outside tools that hang, crash, fail, flood their outputs, leave a process behind, or break the
// template, even while they report success: each import ends with the right outcome (without
// sitting out the waits when the tool ends, and leaving a tool that never ends running), the
// game's files whole, and no tool left behind as a zombie. Each misbehaving tool is a small script
// from tools/ installed under the tool's name, with the real stand-in beside it as
// "kestrova-real-tool". The imports run in this process with waits of their own; one case runs
// kestrova-cli with its own waits, which it sits out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "fault_support.h"
#include "install.h"
#include "invariants.h"
#include "layout.h"
#include "named_cases.h"
#include "script_tool.h"
#include "text.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Files {
  Unchanged,  // every game file and backup as before
  Installed,  // as a successful import leaves them
  OldOrNew,   // the files were installed before the tool failed: old or new, never a mix
  // As Unchanged, but the template may stand aside: when something else took its place, the
  // copy kept while the tool rebuilt it holds it, and the sentence says where
  TemplateKeptAside,
};

// How long the tool runs.
enum class Runs {
  Briefly,      // it ends at once (a process it left behind may run on)
  FiveSeconds,  // longer than the short waits here, shorter than kestrova-cli's
  Forever,      // until the test ends it
};

struct ToolCase {
  const char* name;
  const char* tool;    // the name it is installed under
  const char* script;  // in tools/
  bool succeeds;       // the import reports success
  Files files;
  Runs runs;
  bool lingers;  // the tool or a process it started runs on until the test ends it
};

constexpr ToolCase kCases[] = {
    {"FshToolHangs", "fshtoolVM.exe", "hang.sh", false, Files::Unchanged, Runs::Forever, true},
    {"FshToolCrashes", "fshtoolVM.exe", "crash.sh", false, Files::Unchanged, Runs::Briefly, false},
    {"FshToolFails", "fshtoolVM.exe", "fail.sh", false, Files::Unchanged, Runs::Briefly, false},
    {"FshToolFloodsItsOutput", "fshtoolVM.exe", "flood.sh", true, Files::Installed, Runs::Briefly,
     false},
    // The FSH tool's process group ends with it: what it left behind writes on no more.
    {"FshToolLeavesAGrandchild", "fshtoolVM.exe", "grandchild.sh", true, Files::Installed,
     Runs::Briefly, false},
    {"FshToolCutsTemplateAndCrashes", "fshtoolVM.exe", "broken-repack.sh", false, Files::Unchanged,
     Runs::Briefly, false},
    {"FshToolEmptiesTemplateAndHangs", "fshtoolVM.exe", "stuck-repack.sh", false, Files::Unchanged,
     Runs::Forever, true},
    // The repack reports success, but the template is not a rebuilt one.
    {"FshToolRepacksNothing", "fshtoolVM.exe", "repack-unchanged.sh", false, Files::Unchanged,
     Runs::Briefly, false},
    {"FshToolWritesTheOldBytesAgain", "fshtoolVM.exe", "repack-same-bytes.sh", false,
     Files::Unchanged, Runs::Briefly, false},
    {"FshToolEmptiesTemplate", "fshtoolVM.exe", "repack-empty.sh", false, Files::Unchanged,
     Runs::Briefly, false},
    {"FshToolCutsTemplateShort", "fshtoolVM.exe", "repack-truncated.sh", false, Files::Unchanged,
     Runs::Briefly, false},
    {"FshToolPutsAFolderInTemplatesPlace", "fshtoolVM.exe", "repack-folder.sh", false,
     Files::TemplateKeptAside, Runs::Briefly, false},
    {"ArchiveToolHangs", "fifaFS.exe", "hang.sh", true, Files::Installed, Runs::Forever, true},
    {"ArchiveToolOutlastsWaitsThenEnds", "fifaFS.exe", "slow.sh", true, Files::Installed,
     Runs::FiveSeconds, false},
    {"ArchiveToolCrashes", "fifaFS.exe", "crash.sh", false, Files::OldOrNew, Runs::Briefly, false},
    {"ArchiveToolFails", "fifaFS.exe", "fail.sh", false, Files::OldOrNew, Runs::Briefly, false},
    {"ArchiveToolFloodsItsOutput", "fifaFS.exe", "flood.sh", true, Files::Installed, Runs::Briefly,
     false},
    {"ArchiveToolLeavesAGrandchild", "fifaFS.exe", "grandchild.sh", true, Files::Installed,
     Runs::Briefly, true},
};

// Puts the misbehaving script in place of `c.tool` in `folder`, the real tool beside it.
void InstallMisbehaving(const fs::path& folder, const ToolCase& c) {
  testing::InstallScriptTool(folder, c.tool,
                             testing::ReadFile(fs::path(KESTROVA_FAULT_TOOLS) / c.script));
}

// The command name of process `pid`, as /proc has it.
std::string CommandName(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// The children of this process: those that have ended and not been reaped, or all of them.
std::vector<int> Children(bool endedOnly) {
  std::vector<int> children;
  const std::string self = std::to_string(::getpid());
  for (const int pid : [] {
         std::vector<int> pids;
         for (const auto& entry : fs::directory_iterator("/proc")) {
           const std::string name = entry.path().filename().string();
           if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit))
             pids.push_back(std::stoi(name));
         }
         return pids;
       }()) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
      continue;
    std::istringstream rest(stat.substr(end + 1));
    std::string state;
    std::string parent;
    rest >> state >> parent;
    if ((state == "Z" || !endedOnly) && parent == self)
      children.push_back(pid);
  }
  return children;
}

void ExpectFiles(const PreparedScenario& prepared, const Snapshot& after, Files files) {
  if (files == Files::OldOrNew)
    return;  // CheckRun has judged them
  const Snapshot& expected = files == Files::Installed ? prepared.success : prepared.before;
  std::vector<std::string> names = prepared.scenario.gameFiles;
  for (const auto& [backup, file] : prepared.scenario.backups)
    names.push_back(backup);
  for (const std::string& name : names) {
    const auto now = after.find(name);
    const auto want = expected.find(name);
    const bool same = (now == after.end()) == (want == expected.end()) &&
                      (now == after.end() || now->second == want->second);
    EXPECT_TRUE(same) << name << " is not as "
                      << (files == Files::Installed ? "an import leaves it" : "before the import");
  }
}

// A data folder with one misbehaving tool installed, ready for an import.
class ToolRun {
 public:
  explicit ToolRun(const ToolCase& c) : case_(c) {
    prepared_ = PrepareImport(root_.path());
    folder_ = root_ / "run";
    CopyFolder(prepared_.pristine, folder_);
    InstallMisbehaving(folder_, c);
  }
  // The hanging tools and the grandchildren were started here: end them by pid.
  ~ToolRun() { WaitForProcessesIn(folder_, 0ms); }
  ToolRun(const ToolRun&) = delete;
  ToolRun& operator=(const ToolRun&) = delete;

  const fs::path& folder() const { return folder_; }
  const PreparedScenario& prepared() const { return prepared_; }

  // Checks what the import left, given how it ended (`failure`, None for a success) and what it
  // said.
  void Check(std::optional<FailureKind> failure, const std::string& message) const {
    const bool ok = failure == FailureKind::None;
    EXPECT_EQ(ok, case_.succeeds) << case_.name << ": " << message;
    if (!ok) {
      EXPECT_NE(message.find(case_.tool), std::string::npos)
          << case_.name << ": the sentence does not name " << case_.tool << ": " << message;
    }
    RunEnd end;
    end.exitCode = ok ? 0 : 1;
    end.failure = failure;
    end.mustFail = !case_.succeeds;
    (ok ? end.out : end.err) = message;
    Snapshot after = TakeSnapshot(folder_);
    const std::string& archive = prepared_.scenario.gameFiles.back();
    if (case_.files == Files::TemplateKeptAside && !after.contains(archive)) {
      // Nothing is lost while the kept copy holds the template and the sentence names it.
      const auto kept = after.find(std::string(kKeptTemplate));
      EXPECT_TRUE(kept != after.end() && kept->second == prepared_.before.at(archive))
          << case_.name << ": the template is neither in place nor kept whole under "
          << kKeptTemplate;
      EXPECT_NE(message.find(kKeptTemplate), std::string::npos)
          << case_.name << ": the sentence does not say where the template is kept: " << message;
      if (kept != after.end()) {
        after[archive] = kept->second;
        after.erase(kept);
      }
    }
    for (const std::string& problem : CheckRun(prepared_, after, end).problems)
      ADD_FAILURE() << case_.name << ": " << problem;
    ExpectFiles(prepared_, after, case_.files);
  }

  // An import through kestrova-cli, which waits for the tool as a user's run does: it must
  // give up on a tool that never ends once both waits are over, and say so.
  void ImportThroughCli() const {
    const auto start = Clock::now();
    const testing::ProcessResult run = testing::RunCli(folder_, prepared_.scenario.args);
    const auto took = Clock::now() - start;
    // A tool that never ends is stopped, a failure of the tool, or left to run on.
    const std::optional<FailureKind> failure = testing::FailureOfExit(run.exitCode);
    ASSERT_TRUE(failure == FailureKind::None || failure == FailureKind::Tool)
        << case_.name << ": " << run.exitCode << ": " << run.err;
    Check(failure, run.exitCode == 0 ? run.out : run.err);
    EXPECT_GE(took, 19s) << case_.name;
    ExpectToolsLeft(ProcessesIn(folder_).empty(), case_);
  }

  // What an import leaves of a tool that never ends: the FSH tool is stopped with everything it
  // started, so that nothing writes on after the run; the archive tool runs on to the end of its
  // work (the user waits for its window; ending it would cut the game's archive short).
  static void ExpectToolsLeft(bool noneLeft, const ToolCase& c) {
    if (std::string_view(c.tool) == "fshtoolVM.exe")
      EXPECT_TRUE(noneLeft) << c.name << ": the FSH tool was left running";
    else
      EXPECT_FALSE(noneLeft) << c.name << ": the import waited for a tool that never ends";
  }

 private:
  const ToolCase& case_;
  testing::TempFolder root_;
  PreparedScenario prepared_;
  fs::path folder_;
};

// kestrova-cli with its own waits (ten seconds for the tool to end, then ten more; asserted by
// value in DefaultWaits of tests/engine), with the tools that never end: the one case that sits
// them out, about 20 s, the three side by side. ctest runs it first and beside the rest (label
// "waits"). The folders are laid out first: a program file written while another thread starts
// a process could be inherited open for writing, and then could not be run (ETXTBSY).
TEST(CliWaits, AToolThatNeverEndsIsLeftOnceBothWaitsAreOver) {
  std::vector<std::unique_ptr<ToolRun>> runs;
  for (const ToolCase& c : kCases) {
    if (c.runs == Runs::Forever)
      runs.push_back(std::make_unique<ToolRun>(c));
  }
  ASSERT_FALSE(::testing::Test::HasFailure()) << "the demo folders could not be prepared";
  std::vector<std::thread> imports;
  for (const auto& run : runs)
    imports.emplace_back([&run] { run->ImportThroughCli(); });
  for (std::thread& import : imports)
    import.join();
}

// In this process with short waits, so that what the runner leaves behind shows: an import with
// a tool that ends does not sit out the waits (not even when a process the tool left holds its
// outputs open), and once every tool has ended, none of them may stay a zombie child of the
// caller.
class EngineImport : public ::testing::TestWithParam<ToolCase> {};

TEST_P(EngineImport, EndsInTimeAndLeavesNoZombie) {
  const ToolCase& c = GetParam();
  const ToolRun run(c);
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
  InstallOptions options;
  // A tool that ends has long waits, which an import that waits for nothing more than the tool
  // never reaches, however loaded the machine. The others have waits shorter than slow.sh takes
  // (it can only take longer on a loaded machine), and still long beside the real tools' runs.
  options.waits = c.runs == Runs::Briefly ? Waits{100ms, 30s, 30s} : Waits{100ms, 2s, 2s};
  const auto start = Clock::now();
  const Outcome outcome = ImportBall(run.folder(), run.prepared().scenario.ball,
                                     BallId::Parse(run.prepared().scenario.id).value(), options);
  const auto took = Clock::now() - start;
  if (c.runs == Runs::Briefly) {
    EXPECT_LT(took, options.waits.process + options.waits.thread)
        << "the import sat out the waits of a tool that had ended";
  }
  if (c.runs == Runs::Forever)
    ToolRun::ExpectToolsLeft(ProcessesIn(run.folder()).empty(), c);
  run.Check(outcome.failure, outcome.message);

  // End what lingers (by pid), or let the slow tool finish; then allow a moment for reaping.
  const bool ended = WaitForProcessesIn(run.folder(), c.lingers ? 0ms : 30s);
  if (!c.lingers) {
    EXPECT_TRUE(ended) << "a process that the tool started runs on after the import";
  }
  // A tool that was killed takes a moment to end, and the reaping thread may be slow to run on
  // a loaded machine: every child is waited for until it has ended and been reaped. A zombie
  // that stays this long was left.
  auto deadline = Clock::now() + 30s;
  while (!Children(false).empty() && Clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  std::string zombies;
  for (const int pid : Children(true))
    zombies += " " + std::to_string(pid) + " (" + CommandName(pid) + ")";
  EXPECT_EQ(zombies, "") << "tools were left as zombies";
}

// The program and the FSH tool die together while the tool rewrites the template in place (a
// Ctrl+C reaches the whole process group; a power cut ends everything): the template is cut
// short, and no one was left to put it back. The next import must do so before it unpacks.
TEST(ProgramDiesWithTool, NextImportPutsTheTemplateBack) {
  testing::TempFolder root;
  const PreparedScenario prepared = PrepareImport(root.path());
  ASSERT_FALSE(::testing::Test::HasFailure()) << "the demo folder could not be prepared";
  const fs::path folder = root / "run";
  CopyFolder(prepared.pristine, folder);
  InstallMisbehaving(folder, {"", "fshtoolVM.exe", "dies-with-program.sh", false, Files::Unchanged,
                              Runs::Briefly, false});

  const testing::ProcessResult run = testing::RunCli(folder, prepared.scenario.args);
  ASSERT_EQ(run.exitCode, -1) << "kestrova-cli was not killed: " << run.err;
  RunEnd end;
  end.killed = true;
  const Snapshot after = TakeSnapshot(folder);
  for (size_t i = 0; i + 1 < prepared.scenario.gameFiles.size(); ++i) {
    const std::string& file = prepared.scenario.gameFiles[i];
    EXPECT_EQ(after.at(file), prepared.before.at(file)) << file << " was changed";
  }

  // The real tool again, and a normal import.
  fs::rename(folder / "kestrova-real-tool", folder / "fshtoolVM.exe");
  Verdict verdict;
  CheckFollowUp(prepared, folder, &verdict);
  for (const std::string& problem : verdict.problems)
    ADD_FAILURE() << problem;
}

// The program alone is killed while the FSH tool unpacks: the tool ends with it, so that nothing
// writes after the program's lock has gone, and the next import installs its own ball.
TEST(ProgramKilledAlone, TheFshToolEndsWithItAndTheNextImportInstallsItsOwnBall) {
  testing::TempFolder root;
  const PreparedScenario prepared = PrepareImport(root.path());
  ASSERT_FALSE(::testing::Test::HasFailure()) << "the demo folder could not be prepared";
  const fs::path folder = root / "run";
  CopyFolder(prepared.pristine, folder);
  InstallMisbehaving(folder, {"", "fshtoolVM.exe", "kills-its-caller.sh", false, Files::Unchanged,
                              Runs::Forever, true});

  const testing::ProcessResult run = testing::RunCli(folder, prepared.scenario.args);
  ASSERT_EQ(run.exitCode, -1) << "kestrova-cli was not killed: " << run.err;
  EXPECT_TRUE(WaitForProcessesIn(folder, 30s)) << "the FSH tool outlived the program";

  fs::rename(folder / "kestrova-real-tool", folder / "fshtoolVM.exe");
  const std::string other = OtherListedBall(folder, prepared.scenario.ball);
  ASSERT_FALSE(other.empty());
  const testing::ProcessResult next =
      testing::RunCli(folder, {"import", other, prepared.scenario.id});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(testing::RunCli(folder, {"status", prepared.scenario.id}).out,
            prepared.scenario.id + "\tinstalled\t" + other + "\n");
}

void PrintTo(const ToolCase& c, std::ostream* out) {
  *out << c.tool << " as " << c.script;
}

INSTANTIATE_TEST_SUITE_P(Tools, EngineImport, ::testing::ValuesIn(kCases), NameOfCase());

}  // namespace
}  // namespace kestrova::fault
