// A game file that cannot be replaced: made immutable (what `chattr +i` does) or read-only
// through a bind mount. The import or restore fails with a sentence naming it, and none of the
// ID's files changes; once the file can be written again, a normal import succeeds. An import
// with an immutable file is the engine's case (LockedTargetTest in tests/engine), with its
// sentence and the next import.

#include <gtest/gtest.h>

#include "fault_support.h"
#include "invariants.h"
#include "locked_file.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using testing::FileLock;
using testing::LockedFile;

struct LockCase {
  const char* scenario;  // "import" or "restore"
  FileLock lock;
  size_t file;  // which of the ID's four files is locked
};

// The second file, so that a run which replaced files one by one would have replaced the first.
constexpr LockCase kCases[] = {
    {"import", FileLock::ReadOnlyMount, 1},
    {"restore", FileLock::Immutable, 1},
    {"restore", FileLock::ReadOnlyMount, 1},
};

class ReadOnlyFileTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(ReadOnlyFileTest, FailsNamingTheFileAndChangesNone) {
  const LockCase& c = GetParam();
  testing::TempFolder root;
  {
    // Whether the lock can be had is decided on a file of its own, before anything is laid out.
    testing::WriteFile(root / "probe", "x");
    LockedFile probe(root / "probe", c.lock);
    if (!probe.locked())
      GTEST_SKIP() << probe.whyNot();
  }
  const PreparedScenario prepared = std::string_view(c.scenario) == "import"
                                        ? PrepareImport(root.path())
                                        : PrepareRestore(root.path());
  ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
  const fs::path folder = root / "run";
  CopyFolder(prepared.pristine, folder);
  const std::string locked = prepared.scenario.gameFiles.at(c.file);

  testing::ProcessResult run;
  {
    LockedFile lock(folder / locked, c.lock);
    ASSERT_TRUE(lock.locked()) << lock.whyNot();
    run = testing::RunCli(folder, prepared.scenario.args);
  }

  EXPECT_EQ(testing::FailureOfExit(run.exitCode), FailureKind::File) << run.out << run.err;
  const std::string name = fs::path(locked).filename().string();
  EXPECT_NE(run.err.find(name), std::string::npos)
      << "the sentence does not name " << name << ": " << run.err;
  RunEnd end = EndOf(run);
  end.mustFail = true;
  const Snapshot after = TakeSnapshot(folder);
  Verdict verdict = CheckRun(prepared, after, end);
  for (size_t i = 0; i + 1 < prepared.scenario.gameFiles.size(); ++i) {
    const std::string& file = prepared.scenario.gameFiles[i];
    EXPECT_EQ(after.at(file), prepared.before.at(file)) << file << " was changed";
  }
  CheckFollowUp(prepared, folder, &verdict);
  for (const std::string& problem : verdict.problems)
    ADD_FAILURE() << problem;
}

std::string CaseName(const ::testing::TestParamInfo<LockCase>& info) {
  return std::string(info.param.scenario) +
         (info.param.lock == FileLock::Immutable ? "_Immutable_" : "_ReadOnlyBind_") +
         std::to_string(info.param.file);
}

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << CaseName({c, 0});
}

INSTANTIATE_TEST_SUITE_P(Locks, ReadOnlyFileTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace kestrova::fault
