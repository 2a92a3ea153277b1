#include "install.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "demo_data_folder.h"
#include "demo_folder.h"
#include "failure_cases.h"
#include "files.h"
#include "folder_lock.h"
#include "folder_snapshot.h"
#include "layout.h"
#include "locked_file.h"
#include "script_tool.h"
#include "sha256.h"
#include "small_disk.h"
#include "status.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFile;
using testing::SmallDisk;
using testing::TempFolder;
using testing::WriteFile;

using testing::ChangedNames;
using testing::FailureCase;
using testing::FileLock;
using testing::ImportOf;
using testing::InData;
using testing::InstallScriptTool;
using testing::kArchiveTool;
using testing::kFshTool;
using testing::kShortWaits;
using testing::kWaits;
using testing::LayOutDemo;
using testing::ListNames;
using testing::LockedFile;
using testing::RepackEndsWith;
using testing::Snapshot;

// Every file and folder of a data folder but the FSH tool's work folder, where the unpack may
// leave other pictures, and the empty lock file, which stays between runs by design.
Snapshot Take(const fs::path& folder) {
  return testing::TakeSnapshot(folder, testing::Listing::FilesAndFolders,
                               {WorkFolder(), LockFile()});
}

std::vector<std::string> TargetNames(BallId id) {
  std::vector<std::string> names;
  for (const PerIdFile file : kPerIdFiles)
    names.push_back(Utf8FromPath(TargetPath(file, id)));
  return names;
}

std::vector<std::string> BackupNames(BallId id) {
  std::vector<std::string> names;
  for (const PerIdFile file : kPerIdFiles)
    names.push_back(Utf8FromPath(BackupPath(file, id)));
  return names;
}

class InstallTest : public testing::DemoDataFolderTest {
 protected:
  Outcome Import(std::string_view ball, BallId id, const Waits& waits = kWaits) {
    InstallOptions options;
    options.waits = waits;
    options.onStep = [this](InstallStep step) { steps_.push_back(step); };
    return ImportBall(data_.path(), ball, id, options);
  }
  Outcome Restore(BallId id, const Waits& waits = kWaits) {
    InstallOptions options;
    options.waits = waits;
    return RestoreBall(data_.path(), id, options);
  }
  std::string Read(const fs::path& relative) const { return ReadFile(data_ / relative); }

  std::vector<InstallStep> steps_;
};

// Where a shell script stands in for a tool: POSIX only, skipped before the folder is laid out.
class ScriptToolTest : public InstallTest {
 protected:
  void SetUp() override {
    KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
    InstallTest::SetUp();
  }
};

// Names in another case than the program writes them: different files only where names are
// told apart by case.
class CaseSensitiveNamesTest : public InstallTest {
 protected:
  void SetUp() override {
    KESTROVA_SKIP_ON_WINDOWS("Windows finds a name in any case as written");
    InstallTest::SetUp();
  }
};

TEST_F(InstallTest, ImportWritesTheFourFilesOfTheIdAndTheArchiveToolTakesThemIn) {
  const std::string models[] = {Read(ModelSourcePath(PerIdFile::Model58)),
                                Read(ModelSourcePath(PerIdFile::BallHud)),
                                Read(ModelSourcePath(PerIdFile::Model8428955078125))};
  for (const auto& [ball, id] :
       {std::pair{"Blue Comet", BallId("7")}, std::pair{"aurora", BallId("0")}}) {
    SCOPED_TRACE(id.text());
    steps_.clear();
    const Snapshot before = Take(data_.path());
    const Outcome outcome = Import(ball, id);
    ASSERT_TRUE(outcome.ok()) << outcome.message << "\n" << outcome.details;
    EXPECT_EQ(outcome.message, kImportCompletionMessage);
    EXPECT_TRUE(outcome.gameFilesChanged);
    EXPECT_EQ(steps_, (std::vector<InstallStep>{
                          InstallStep::Checking, InstallStep::Unpacking, InstallStep::Repacking,
                          InstallStep::InstallingFiles, InstallStep::RunningArchiveTool}));

    // The texture is the rebuilt template, the models are those of ID 5.
    const std::vector<std::string> targets = TargetNames(id);
    const std::string archive = Read(TemplateArchive());
    EXPECT_TRUE(archive != before.at("velmora.fsh"));
    EXPECT_TRUE(Read(targets[0]) == archive);
    for (size_t i = 1; i < targets.size(); ++i)
      EXPECT_TRUE(Read(targets[i]) == models[i - 1]) << targets[i];
    EXPECT_FALSE(fs::exists(data_ / WorkPicture()));
    EXPECT_FALSE(fs::exists(data_ / WorkIndex()));

    // Only the template, the four files, the game archive and the install record changed; no
    // work file or temporary is left.
    const std::set<std::string> changed = ChangedNames(before, Take(data_.path()));
    std::set<std::string> expected(targets.begin(), targets.end());
    expected.insert(
        {"velmora.fsh", std::string(demo::kGameArchive), InstallRecordFile().generic_string()});
    EXPECT_EQ(changed, expected) << ListNames(changed);

    // The archive tool has taken in the four files.
    const std::string game = Read(demo::kGameArchive);
    for (const std::string& target : targets)
      EXPECT_NE(game.find(Read(target)), std::string::npos) << target;
  }
}

TEST_F(InstallTest, BackupsAreMadeBeforeTheFirstImportAndNeverOverwritten) {
  const Snapshot game = Take(data_.path());
  fs::remove_all(data_ / BackupFolder());

  const Outcome first = Import("Aurora", "7");
  ASSERT_TRUE(first.ok()) << first.message;
  const fs::path firstDir = data_.path();
  std::set<std::string> namesAfterFirst;
  for (const fs::directory_entry& entry : fs::directory_iterator(firstDir))
    namesAfterFirst.insert(Utf8FromPath(entry.path().filename()));
  const std::string firstTexture = Read(TargetNames("7")[0]);

  const Outcome second = Import("Blue Comet", "7");
  ASSERT_TRUE(second.ok()) << second.message;
  EXPECT_TRUE(Read(TargetNames("7")[0]) != firstTexture);
  std::set<std::string> namesAfterSecond;
  for (const fs::directory_entry& entry : fs::directory_iterator(firstDir))
    namesAfterSecond.insert(Utf8FromPath(entry.path().filename()));
  EXPECT_EQ(namesAfterSecond, namesAfterFirst);

  // The backups hold the game's own files, not the first import.
  const std::vector<std::string> targets = TargetNames("7");
  const std::vector<std::string> backups = BackupNames("7");
  for (size_t i = 0; i < targets.size(); ++i)
    EXPECT_TRUE(Read(backups[i]) == game.at(targets[i])) << backups[i];

  const Outcome restored = Restore("7");
  ASSERT_TRUE(restored.ok()) << restored.message;
  EXPECT_EQ(restored.message, kRestoreCompletionMessage);
  for (const std::string& target : targets)
    EXPECT_TRUE(Read(target) == game.at(target)) << target;
}

TEST_F(CaseSensitiveNamesTest, GameFilesNamedInOtherCaseAreOverwrittenNotDuplicated) {
  const std::string texture = TargetNames("7")[0];
  const std::string texture7 = Read(texture);
  fs::rename(data_ / texture, data_ / "BallTexObj.TexObj55__Texture56__7.FSH");
  fs::rename(data_ / "Qubrin", data_ / "QUBRIN");
  fs::remove(data_ / "QUBRIN" / "backup" / "balltexobj.texobj55__texture56__7.fsh");
  const Snapshot before = Take(data_.path());

  const Outcome outcome = Import("blue comet", "7");
  ASSERT_TRUE(outcome.ok()) << outcome.message;
  const std::set<std::string> changed = ChangedNames(before, Take(data_.path()));
  EXPECT_EQ(changed, (std::set<std::string>{
                         "BallTexObj.TexObj55__Texture56__7.FSH", "ball____model58__7.o",
                         "ballhud____model311279296875__7.o", "ball____model8428955078125__7.o",
                         "velmora.fsh", std::string(demo::kGameArchive),
                         "QUBRIN/backup/balltexobj.texobj55__texture56__7.fsh",
                         "QUBRIN/kestrova-installs.txt"}))
      << ListNames(changed);
  EXPECT_TRUE(Read("BallTexObj.TexObj55__Texture56__7.FSH") == Read("velmora.fsh"));
  EXPECT_TRUE(Read("QUBRIN/backup/balltexobj.texobj55__texture56__7.fsh") == texture7);
}

TEST_F(InstallTest, TemporariesOfAKilledRunAreRemoved) {
  const std::string stale = ".kestrova-0123456789abcdef.tmp";
  for (const fs::path& folder : {fs::path(), WorkFolder(), BackupFolder()})
    WriteFile(data_ / folder / stale, "left by a killed run");
  const Outcome outcome = Import("aurora", "7");
  ASSERT_TRUE(outcome.ok()) << outcome.message;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data_.path()))
    EXPECT_FALSE(IsTemporaryName(Utf8FromPath(entry.path().filename()))) << entry.path();
}

// Bad input and misbehaving tools: a failure of its kind naming the file or tool, and not one byte
// of the data folder changed. A refusal comes before any tool runs.
class InstallFault : public InstallTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    if (GetParam().shellTool) {
      KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the tool");
    }
    InstallTest::SetUp();
  }
};

TEST_P(InstallFault, SaysWhatFailedAndChangesNothing) {
  const FailureCase& c = GetParam();
  c.prepare(data_.path());
  const Snapshot before = Take(data_.path());

  std::vector<InstallStep> steps;
  const Outcome outcome = c.run(data_.path(), &steps);
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.gameFilesChanged);
  EXPECT_EQ(outcome.failure, c.kind);
  EXPECT_EQ(InData(outcome, data_.path()), c.file);
  EXPECT_EQ(outcome.tool, c.tool);
  if (c.kind == FailureKind::Refused) {
    EXPECT_EQ(steps, std::vector<InstallStep>{InstallStep::Checking}) << "a tool ran";
  }
  const std::set<std::string> changed = ChangedNames(before, Take(data_.path()));
  EXPECT_TRUE(changed.empty()) << ListNames(changed);
}

INSTANTIATE_TEST_SUITE_P(BadInput, InstallFault, ::testing::ValuesIn(testing::UnchangedFailures()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

// The tool's own last words, on its output or its error output, are in the failure's details.
TEST_F(ScriptToolTest, TheToolsOwnWordsAreInTheDetails) {
  struct Case {
    const char* repack;
    const char* words;
  };
  const Case cases[] = {
      {"echo 'cannot read 0000.bmp' >&2; exit 4", "cannot read 0000.bmp\n"},
      // As the real tool refuses: on its console, with code 0, the template left as it was.
      {"echo 'Incorrect geometry (128x128 instead of 256x256)'; echo 'Unsuccessful termination.'",
       "Incorrect geometry (128x128 instead of 256x256)\nUnsuccessful termination.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repack);
    InstallScriptTool(data_.path(), "fshtoolVM.exe", RepackEndsWith(c.repack));
    const Outcome outcome = Import("aurora", "7");
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.details.find("fshtoolVM.exe"), std::string::npos) << outcome.details;
    EXPECT_TRUE(outcome.details.ends_with(std::string("What it wrote last:\n") + c.words))
        << outcome.details;
  }
}

// The archive tool runs after the four files are in place: its failure is reported with them
// installed; outlasting its waits is how it normally looks (the user waits for its window).
TEST_F(ScriptToolTest, TheArchiveToolsFailureIsReportedWithTheFilesInstalled) {
  struct Case {
    const char* script;
    bool ok;
  };
  const Case cases[] = {
      {"exit 2", false},
      // (The archive tool writes to the program's own output: the test's, which ctest reads to
      // its end.)
      {"exec sleep 30 >/dev/null 2>&1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    InstallScriptTool(data_.path(), "fifaFS.exe", c.script);
    WriteFile(data_ / TargetNames("7")[1], "not yet installed");

    const Outcome imported = Import("aurora", "7", kShortWaits);
    EXPECT_EQ(imported.ok(), c.ok);
    EXPECT_TRUE(imported.gameFilesChanged);
    EXPECT_EQ(imported.failure, c.ok ? FailureKind::None : FailureKind::PartlyChanged);
    EXPECT_EQ(imported.tool, c.ok ? "" : kArchiveTool);
    if (c.ok) {
      EXPECT_EQ(imported.message, kImportCompletionMessage);
    }
    EXPECT_TRUE(Read(TargetNames("7")[0]) == Read(TemplateArchive()));
    EXPECT_TRUE(Read(TargetNames("7")[1]) == Read(ModelSourcePath(PerIdFile::Model58)));

    const Outcome restored = Restore("7", kShortWaits);
    EXPECT_EQ(restored.ok(), c.ok);
    EXPECT_EQ(restored.failure, c.ok ? FailureKind::None : FailureKind::PartlyChanged);
    EXPECT_TRUE(restored.gameFilesChanged);
    EXPECT_EQ(restored.tool, c.ok ? "" : kArchiveTool);
    EXPECT_TRUE(Read(TargetNames("7")[1]) == Read(BackupNames("7")[1]));
  }
}

// A disk that runs full while the four files are staged: the game's files stay as they were and
// no staged copy is left. The FSH tool fills the disk as it ends the repack.
TEST(InstallOnAFullDisk, StagingFailsAndChangesNothing) {
  SmallDisk disk(32 * 1024 * 1024);
  if (!disk.mounted())
    GTEST_SKIP() << disk.whyNot();
  const fs::path data = disk.path();
  ASSERT_NO_FATAL_FAILURE(LayOutDemo(data));
  InstallScriptTool(data, "fshtoolVM.exe", testing::kFillsTheDiskAsTheRepackEnds);
  const Snapshot before = Take(data);

  const Outcome outcome = ImportOf(data, "aurora", "7");
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure, FailureKind::File);
  EXPECT_EQ(InData(outcome, data), TargetNames("7")[0]);
  EXPECT_FALSE(outcome.gameFilesChanged);
  ASSERT_TRUE(fs::remove(data / "filler"));
  ASSERT_GT(fs::remove_all(data / "held"), 0u);
  const std::set<std::string> changed = ChangedNames(before, Take(data));
  EXPECT_TRUE(changed.empty()) << ListNames(changed);
}

// Should a rename fail once others are done (here a target that the platform keeps from being
// replaced: immutable on Linux, held open by another program on Windows), those are put back;
// once the file can be written again, the next import leaves what it leaves in a folder where
// nothing failed. The file is the second or the last of the four: one or three renames undone.
class LockedTargetTest : public InstallTest, public ::testing::WithParamInterface<size_t> {
 protected:
  // Decided on a file of its own, before the data folder is laid out.
  void SetUp() override {
    TempFolder probe;
    WriteFile(probe / "file", "x");
    LockedFile lock(probe / "file", testing::RenameRefusingLock());
    if (!lock.locked())
      GTEST_SKIP() << lock.whyNot();
    lock.Unlock();
    InstallTest::SetUp();
  }
};

TEST_P(LockedTargetTest, AFailedRenamePutsBackTheFilesAlreadyRenamed) {
  const std::string target = TargetNames("7")[GetParam()];
  TempFolder reference;
  testing::CopyFolder(data_.path(), reference.path());
  ASSERT_TRUE(ImportOf(reference.path(), "aurora", "7").ok());
  const Snapshot before = Take(data_.path());

  LockedFile lock(data_ / target, testing::RenameRefusingLock());
  ASSERT_TRUE(lock.locked()) << lock.whyNot();
  const Outcome outcome = Import("aurora", "7");
  lock.Unlock();
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.gameFilesChanged);
  EXPECT_EQ(outcome.failure, FailureKind::File);
  EXPECT_EQ(InData(outcome, data_.path()), target);
  std::set<std::string> changed = ChangedNames(before, Take(data_.path()));
  // Windows deletes no name of a file that another program holds unshared, so the link that kept
  // the held file's content aside stays until the next run removes it (as it does below).
  if (testing::RenameRefusingLock() == FileLock::HeldOpen)
    std::erase_if(changed, [](const std::string& name) { return IsTemporaryName(name); });
  EXPECT_TRUE(changed.empty()) << ListNames(changed);

  const Outcome again = Import("aurora", "7");
  ASSERT_TRUE(again.ok()) << again.message;
  const Snapshot after = testing::WithoutRecordTimes(
      testing::TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders));
  const Snapshot expected = testing::WithoutRecordTimes(
      testing::TakeSnapshot(reference.path(), testing::Listing::FilesAndFolders));
  EXPECT_TRUE(after == expected) << testing::DescribeDifferences(expected, after);
}

INSTANTIATE_TEST_SUITE_P(Files, LockedTargetTest, ::testing::Values(1u, 3u),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return "File" + std::to_string(info.param);
                         });

// The waits of a caller that sets none (kestrova-cli, the windows): a second for the tool to be
// ready for input, then ten seconds and ten more for it to end. Asserted by value here; only the
// fault suite's CliWaits case sits them out, once.
TEST(DefaultWaits, ASecondThenTenAndTenSeconds) {
  const InstallOptions options;
  EXPECT_EQ(options.waits.inputIdle, 1000ms);
  EXPECT_EQ(options.waits.process, 10000ms);
  EXPECT_EQ(options.waits.thread, 10000ms);
}

// Importing the ball that the template holds already rebuilds it with the same bytes: that is
// no tool failure.
TEST_F(InstallTest, TheSameBallCanBeImportedAgain) {
  ASSERT_TRUE(Import("aurora", "12").ok());
  const std::string first = Read(TargetNames("12")[0]);
  const Outcome again = Import("aurora", "12");
  ASSERT_TRUE(again.ok()) << again.message;
  EXPECT_TRUE(Read(TargetNames("12")[0]) == first);
}

// While one run holds the data folder, another fails at once and changes nothing.
TEST_F(InstallTest, ASecondRunAtTheSameTimeIsRefused) {
  const Snapshot before = Take(data_.path());
  const FolderLock held(data_.path());
  ASSERT_EQ(held.state(), FolderLock::State::Held) << held.problem();
  for (const Outcome& outcome : {Import("aurora", "7"), Restore("7")}) {
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.gameFilesChanged);
    EXPECT_EQ(outcome.failure, FailureKind::Busy);
  }
  EXPECT_EQ(FolderLock(data_.path()).state(), FolderLock::State::Busy);
  const std::set<std::string> changed = ChangedNames(before, Take(data_.path()));
  EXPECT_TRUE(changed.empty()) << ListNames(changed);
}

// The journal's file line of `target` whose new content is `content`.
std::string FileLine(std::string_view target, std::string_view content, std::string_view staged,
                     std::string_view kept) {
  return "file " + std::to_string(content.size()) + " " + HexOf(Sha256Of(content)) + " " +
         std::string(staged) + " " + std::string(kept) + " " + std::string(target) + "\n";
}

// What a run killed between the renames of ID 7's four files leaves: the journal, the staged
// new contents not yet renamed in, and the old contents kept aside. `renamed` files were
// renamed in already; with `stagedGone`, the staged files of those not renamed in are gone too,
// as a power cut may leave them when it keeps their removal and loses the renames.
void LeaveAHalfDoneSet(const fs::path& data, int renamed, std::string_view journalEnd = "end\n",
                       bool stagedGone = false) {
  std::string journal = "kestrova-journal 3\nrun import 7\nrecord installed aurora\n";
  for (int i = 0; i < 4; ++i) {
    const std::string target = TargetNames("7")[static_cast<size_t>(i)];
    const std::string staged = ".kestrova-00000000000000" + std::to_string(i) + "0.tmp";
    const std::string kept = ".kestrova-00000000000000" + std::to_string(i) + "1.tmp";
    fs::copy_file(data / target, data / kept);
    if (i < renamed)
      WriteFile(data / target, "new " + target);
    else if (!stagedGone)
      WriteFile(data / staged, "new " + target);
    journal += FileLine(target, "new " + target, staged, kept);
  }
  WriteFile(data / ".kestrova-journal", journal + std::string(journalEnd));
}

// After a half-done set of ID 7 and a restore of ID 3, which mends the set first: ID 7's four
// files all new (`endsNew`, the set finished and recorded as the killed run would have recorded
// it) or all as `before`, and neither a temporary nor the journal left.
void ExpectIdSevenMended(const fs::path& data, const Snapshot& before, bool endsNew) {
  const Outcome restored = RestoreBall(data, "3", {kWaits, {}});
  ASSERT_TRUE(restored.ok()) << restored.message;
  for (const std::string& target : TargetNames("7")) {
    if (endsNew)
      EXPECT_EQ(ReadFile(data / target), "new " + target);
    else
      EXPECT_TRUE(ReadFile(data / target) == before.at(target)) << target;
  }
  const BallStatus status = Status(data, "7");
  EXPECT_EQ(status.state, endsNew ? BallState::Installed : BallState::Original);
  EXPECT_EQ(status.ballName, endsNew ? "aurora" : "");
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    const std::string name = Utf8FromPath(entry.path().filename());
    EXPECT_FALSE(IsTemporaryName(name) || name == ".kestrova-journal") << name;
  }
}

TEST_F(InstallTest, AHalfDoneSetIsPutBackOrFinishedBeforeAnythingElse) {
  struct Case {
    int renamed;
    bool stagedGone;
    bool endsNew;  // all four renamed in: the set is finished, not undone
  };
  for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{3, false, false},
                       Case{4, false, true}, Case{0, true, false}, Case{2, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.renamed << (c.stagedGone ? ", staged files gone" : ""));
    TempFolder root;
    const fs::path data = root / "data";
    testing::CopyFolder(data_.path(), data);
    const Snapshot before = Take(data);
    LeaveAHalfDoneSet(data, c.renamed, "end\n", c.stagedGone);

    // A restore of another ID mends the set first.
    ExpectIdSevenMended(data, before, c.endsNew);
  }
}

// A journal of format 2, as the release before format 3 left it: the ID's four files, each with
// its staged new content and its kept old content, and no fingerprints. The next run finishes the
// set when the files show that all four were renamed in, and otherwise puts it back; above all it
// never takes a set for finished because its staged files are gone, as that release did after
// its own rollback had removed them and lost the journal's removal.
TEST_F(InstallTest, AJournalOfTheReleaseBeforeIsFinishedOrPutBack) {
  struct Case {
    const char* name;
    int renamed;      // the first files renamed in
    int putBack;      // of those, the first put back over again by that release's rollback
    bool stagedGone;  // the staged files of those not renamed in are gone too
    bool keptGone;    // the kept files that are still there are gone too
    bool recorded;    // the install record holds the killed run's entry
    bool endsNew;
  };
  const Case cases[] = {
      {"killed between the renames", 2, 0, false, false, false, false},
      {"killed after the renames", 4, 0, false, false, false, true},
      {"killed after the record", 4, 0, false, false, true, true},
      {"the journal's removal lost, the kept files' removal kept", 4, 0, false, true, true, true},
      {"a rollback whose journal's removal was lost", 2, 2, true, true, false, false},
      {"a rollback that had removed the staged files only", 2, 2, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    const fs::path data = root / "data";
    testing::CopyFolder(data_.path(), data);
    const Snapshot before = Take(data);
    std::string journal = "kestrova-journal 2\nid 7\nrecord installed aurora\n";
    std::string record = "kestrova-installs 1\n7 installed 2026-12-21T14:03:05Z aurora\n";
    for (int i = 0; i < 4; ++i) {
      const std::string target = TargetNames("7")[static_cast<size_t>(i)];
      const std::string staged = ".kestrova-00000000000000" + std::to_string(i) + "0.tmp";
      const std::string kept = ".kestrova-00000000000000" + std::to_string(i) + "1.tmp";
      const std::string fresh = "new " + target;
      journal += "file " + target + " " + staged + " " + kept + "\n";
      record += "7 file " + target + " " + std::to_string(fresh.size()) + " " +
                HexOf(Sha256Of(fresh)) + "\n";
      const bool renamed = i < c.renamed;
      const bool putBack = i < c.putBack;
      if (!putBack && !c.keptGone)
        fs::copy_file(data / target, data / kept);
      if (renamed && !putBack)
        WriteFile(data / target, fresh);
      if (!renamed && !c.stagedGone)
        WriteFile(data / staged, fresh);
    }
    WriteFile(data / ".kestrova-journal", journal + "end\n");
    if (c.recorded)
      WriteFile(data / InstallRecordFile(), record);

    ExpectIdSevenMended(data, before, c.endsNew);
  }
}

// A run killed while it made the first backups of an ID: the journal names them, and the next
// run finishes them, so that the status tells the game's own files.
TEST_F(InstallTest, APartlyMadeSetOfFirstBackupsIsFinished) {
  for (const std::string& backup : BackupNames("7"))
    fs::remove(data_ / backup);
  std::string journal = "kestrova-journal 3\nrun import 7\nrecord installed aurora\n";
  for (int i = 0; i < 4; ++i) {
    const std::string target = TargetNames("7")[static_cast<size_t>(i)];
    const std::string backup = BackupNames("7")[static_cast<size_t>(i)];
    const std::string staged = ".kestrova-00000000000000" + std::to_string(i) + "2.tmp";
    if (i == 0)
      fs::copy_file(data_ / target, data_ / backup);  // renamed in before the kill
    else
      fs::copy_file(data_ / target, (data_ / backup).parent_path() / staged);
    journal += "backup " + staged + " " + fs::path(backup).generic_string() + "\n";
  }
  for (int i = 0; i < 4; ++i) {
    const std::string target = TargetNames("7")[static_cast<size_t>(i)];
    const std::string staged = ".kestrova-00000000000000" + std::to_string(i) + "0.tmp";
    WriteFile(data_ / staged, "new " + target);
    journal += FileLine(target, "new " + target, staged, "-");
  }
  WriteFile(data_ / ".kestrova-journal", journal + "end\n");
  const Snapshot files = Take(data_.path());

  ASSERT_TRUE(RecoverUnfinishedWork(data_.path()).ok());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Read(BackupNames("7")[i]) == files.at(TargetNames("7")[i])) << BackupNames("7")[i];
    EXPECT_TRUE(Read(TargetNames("7")[i]) == files.at(TargetNames("7")[i])) << TargetNames("7")[i];
  }
  EXPECT_EQ(Status(data_.path(), "7").state, BallState::Original);
  EXPECT_FALSE(fs::exists(data_ / ".kestrova-journal"));
}

// A journal that is not whole, or that names other files than the ID's four and temporaries
// beside them, is never acted on.
TEST_F(InstallTest, ADamagedJournalStopsTheRunAndTouchesNothing) {
  const std::string cases[] = {
      "",  // cut short before its last line
      "file ../outside .kestrova-0000000000000000.tmp -\nend\n",
  };
  for (const std::string& end : cases) {
    SCOPED_TRACE(end);
    TempFolder root;
    const fs::path data = root / "data";
    testing::CopyFolder(data_.path(), data);
    LeaveAHalfDoneSet(data, 2, end);
    const Snapshot before = Take(data);
    for (const Outcome& outcome : {ImportOf(data, "aurora", "7"), RecoverUnfinishedWork(data)}) {
      EXPECT_FALSE(outcome.ok());
      EXPECT_EQ(outcome.failure, FailureKind::Refused);
      EXPECT_EQ(InData(outcome, data), ".kestrova-journal");
    }
    const std::set<std::string> changed = ChangedNames(before, Take(data));
    EXPECT_TRUE(changed.empty()) << ListNames(changed);
  }
}

// The template that a run killed during the repack kept aside is put back when the journal names
// it; a copy that no journal names (the run was killed before it wrote one, while the template
// was still whole) never replaces the template.
TEST_F(InstallTest, ATemplateCopyIsPutBackOnlyWhenTheJournalNamesIt) {
  const std::string kept = ".kestrova-template.kept";
  const std::string good = Read(TemplateArchive());
  ASSERT_TRUE(Import("aurora", "7").ok());
  const std::string rebuilt = Read(TemplateArchive());

  WriteFile(data_ / kept, good);
  EXPECT_FALSE(Import("no such ball", "7").ok());
  EXPECT_TRUE(Read(TemplateArchive()) == rebuilt);

  WriteFile(data_ / TemplateArchive(), "half written by a repack");
  WriteFile(
      data_ / ".kestrova-journal",
      "kestrova-journal 3\nrun import 7\nrecord installed aurora\ntemplate " + kept + "\nend\n");
  EXPECT_FALSE(Import("no such ball", "7").ok());
  EXPECT_TRUE(Read(TemplateArchive()) == good);
  EXPECT_FALSE(fs::exists(data_ / kept));
  EXPECT_FALSE(fs::exists(data_ / ".kestrova-journal"));
}

// A repack that leaves a folder where the template was: the template as it was cannot be put
// back, so its copy stays and the sentence says where it is.
TEST_F(ScriptToolTest, TheTemplateCopyStaysWhenItCannotBePutBack) {
  const std::string good = Read(TemplateArchive());
  InstallScriptTool(data_.path(), "fshtoolVM.exe",
                    RepackEndsWith("rm velmora.fsh && mkdir velmora.fsh && touch velmora.fsh/x"));
  const Outcome outcome = Import("aurora", "7");
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.gameFilesChanged);
  EXPECT_EQ(outcome.failure, FailureKind::Tool);
  EXPECT_EQ(InData(outcome, data_.path()), "velmora.fsh");
  EXPECT_EQ(outcome.tool, kFshTool);
  EXPECT_TRUE(Read(".kestrova-template.kept") == good);
}

}  // namespace
}  // namespace kestrova
