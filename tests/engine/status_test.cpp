// What each ball ID holds, told from the files after real imports and restores with the stand-in
// tools, hand changes and a damaged or missing install record; the record as it lands on disk.

#include "status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo_data_folder.h"
#include "files.h"
#include "install.h"
#include "install_record.h"
#include "layout.h"
#include "script_tool.h"
#include "sha256.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFile;
using testing::WriteFile;

const Waits kWaits{0ms, 5000ms, 1000ms};

std::vector<fs::path> TargetsOf(BallId id) {
  std::vector<fs::path> targets;
  for (const PerIdFile file : kPerIdFiles)
    targets.push_back(TargetPath(file, id));
  return targets;
}

// The tests' demo data folder (the balls 'Aurora', 'Blue Comet' and 'Carbon', the stand-in
// tools), and what the cases of the table below do in it.
class StatusTest : public testing::DemoDataFolderTest {
 public:
  using DemoDataFolderTest::data_;  // for the cases of the table below

  void Import(std::string_view ball, BallId id) {
    const Outcome outcome = ImportBall(data_.path(), ball, id, {kWaits, {}});
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    EXPECT_EQ(outcome.details, "");  // no note: the record was written
  }
  void Restore(BallId id) {
    const Outcome outcome = RestoreBall(data_.path(), id, {kWaits, {}});
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    EXPECT_EQ(outcome.details, "");
  }
  // Changes one byte of a file and keeps its size, as a hand copy of another ball of the same
  // kind would.
  void ChangeByHand(const fs::path& relative) {
    std::string content = ReadFile(data_ / relative);
    ASSERT_FALSE(content.empty()) << relative;
    content[content.size() / 2] ^= 0x5A;
    WriteFile(data_ / relative, content);
  }
  void RemoveBackups(BallId id) {
    for (const PerIdFile file : kPerIdFiles)
      ASSERT_TRUE(fs::remove(data_ / BackupPath(file, id)));
  }
  fs::path Record() const { return data_ / InstallRecordFile(); }
  // The record with `from` replaced by `to` once; fails when `from` is not in it.
  void EditRecord(std::string_view from, std::string_view to) {
    std::string text = ReadFile(Record());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in\n" << text;
    text.replace(at, from.size(), to);
    WriteFile(Record(), text);
  }
};

struct StateCase {
  const char* name;
  std::function<void(StatusTest&)> make;
  BallId id;
  BallState state;
  std::string ball;  // for Installed
};

const StateCase kStateCases[] = {
    {"TheDemoAsLaidOut", [](StatusTest&) {}, "7", BallState::Original, ""},
    {"Imported", [](StatusTest& t) { t.Import("Blue Comet", "7"); }, "7", BallState::Installed,
     "blue comet"},
    {"AnotherIdImported", [](StatusTest& t) { t.Import("Blue Comet", "8"); }, "7",
     BallState::Original, ""},
    {"ImportedTwiceIntoOneId",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.Import("blue comet", "7");
     },
     "7", BallState::Installed, "blue comet"},
    {"ImportedThenRestored",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.Restore("7");
     },
     "7", BallState::Original, ""},
    {"HandChangedWithoutAnImport", [](StatusTest& t) { t.ChangeByHand(TargetsOf("7")[0]); }, "7",
     BallState::Changed, ""},
    // The record names a ball whose files were changed since: one byte, the sizes the same.
    {"ImportedThenTextureChangedByHand",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.ChangeByHand(TargetsOf("7")[0]);
     },
     "7", BallState::Changed, ""},
    {"ImportedThenLastModelChangedByHand",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.ChangeByHand(TargetsOf("7")[3]);
     },
     "7", BallState::Changed, ""},
    {"ImportedThenAFileRemoved",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       ASSERT_TRUE(fs::remove(t.data_ / TargetsOf("7")[2]));
     },
     "7", BallState::Changed, ""},
    {"NoBackupsAndNoRecord", [](StatusTest& t) { t.RemoveBackups("7"); }, "7", BallState::Unknown,
     ""},
    {"NoBackupsButARecordOfTheImport",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.RemoveBackups("7");
     },
     "7", BallState::Installed, "aurora"},
    {"NoBackupsAndTheImportChangedSince",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.RemoveBackups("7");
       t.ChangeByHand(TargetsOf("7")[1]);
     },
     "7", BallState::Changed, ""},
    // The record's fingerprints of what the restore put back stand in for the backups.
    {"RestoredThenBackupsRemoved",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.Restore("7");
       t.RemoveBackups("7");
     },
     "7", BallState::Original, ""},
    {"OneBackupChangedByHand",
     [](StatusTest& t) { t.ChangeByHand(BackupPath(PerIdFile::BallHud, "7")); }, "7",
     BallState::Changed, ""},
    // A damaged or missing record counts as none.
    {"ImportedThenRecordRemoved",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       ASSERT_TRUE(fs::remove(t.Record()));
     },
     "7", BallState::Changed, ""},
    {"ImportedThenRecordIsNotARecord",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.EditRecord("kestrova-installs 1", "kestrova-installs 2");
     },
     "7", BallState::Changed, ""},
    {"ImportedThenRecordCutShort",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       const std::string text = ReadFile(t.Record());
       WriteFile(t.Record(), text.substr(0, text.size() - 30));
     },
     "7", BallState::Changed, ""},
    {"ImportedThenADigitOfTheRecordChanged",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       const std::string digest = HexOf(Sha256Of(ReadFile(t.data_ / TargetsOf("7")[1])));
       std::string other = digest;
       other[10] = other[10] == '0' ? '1' : '0';
       t.EditRecord(digest, other);
     },
     "7", BallState::Changed, ""},
    {"ImportedThenAnotherIdsEntryDamaged",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.Import("blue comet", "8");
       t.EditRecord("8 file ball____model58__8.o", "8 file ball____model58__9.o");
     },
     "7", BallState::Installed, "aurora"},
    {"AnIdWhoseEntryIsDamaged",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       t.Import("blue comet", "8");
       t.EditRecord("8 installed", "8 instaled");
     },
     "8", BallState::Changed, ""},
    // Written by hand on Windows: CRLF line ends and a note.
    {"ARecordWithCrLfAndComments",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       std::string text;
       for (const char c : ReadFile(t.Record()))
         text += c == '\n' ? std::string("\r\n") : std::string(1, c);
       WriteFile(t.Record(), "# my balls\r\n" + text + "\r\n");
     },
     "7", BallState::Installed, "aurora"},
    {"TheBallFolderInCapitals",
     [](StatusTest& t) {
       t.Import("aurora", "7");
       fs::rename(t.data_ / "Qubrin", t.data_ / "QUBRIN");
     },
     "7", BallState::Installed, "aurora"},
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusStates : public StatusTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StatusStates, AreToldFromTheFiles) {
  const StateCase& c = GetParam();
  const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  c.make(*this);
  ASSERT_FALSE(HasFatalFailure());
  const BallStatus status = Status(data_.path(), c.id);
  EXPECT_EQ(StateName(status.state), StateName(c.state));
  EXPECT_EQ(status.ballName, c.ball);
  EXPECT_EQ(status.installedAt.has_value(), c.state == BallState::Installed);
  if (status.installedAt) {
    EXPECT_GE(*status.installedAt, before);
    EXPECT_LE(*status.installedAt, std::chrono::system_clock::now());
  }
}

INSTANTIATE_TEST_SUITE_P(Made, StatusStates, ::testing::ValuesIn(kStateCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StatusTest, TheRecordIsPlainTextWithTheFingerprintsOfTheInstalledFiles) {
  Import("Blue Comet", "7");
  Import("aurora", "12");
  Restore("12");

  std::vector<std::string> lines;
  std::istringstream text(ReadFile(Record()));
  for (std::string line; std::getline(text, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 11u) << ReadFile(Record());
  EXPECT_EQ(lines[0], "kestrova-installs 1");
  const std::string time = "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z";
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("7 installed " + time + " blue comet")))
      << lines[1];
  EXPECT_TRUE(std::regex_match(lines[6], std::regex("12 original " + time))) << lines[6];
  for (const auto& [id, first] : {std::pair{BallId("7"), 2}, std::pair{BallId("12"), 7}}) {
    const std::vector<fs::path> targets = TargetsOf(id);
    for (size_t i = 0; i < targets.size(); ++i) {
      const std::string content = ReadFile(data_ / targets[i]);
      EXPECT_EQ(lines[first + i], id.text() + " file " + Utf8FromPath(targets[i]) + " " +
                                      std::to_string(content.size()) + " " +
                                      HexOf(Sha256Of(content)));
    }
  }
  // No temporary file of the crash-safe write is left beside it.
  for (const fs::directory_entry& entry : fs::directory_iterator(data_ / BallFolder()))
    EXPECT_FALSE(IsTemporaryName(Utf8FromPath(entry.path().filename()))) << entry.path();
}

// A damaged record never stops an import or a restore; what is whole in it is kept, and the
// rest is written anew.
TEST_F(StatusTest, ADamagedRecordIsRebuiltByTheNextImport) {
  Import("aurora", "7");
  Import("blue comet", "8");
  EditRecord("8 file ballhud", "8 fil ballhud");
  Import("blue comet", "9");

  EXPECT_EQ(Status(data_.path(), "7").ballName, "aurora");
  EXPECT_EQ(Status(data_.path(), "8").state, BallState::Changed);
  EXPECT_EQ(Status(data_.path(), "9").ballName, "blue comet");
  const std::string text = ReadFile(Record());
  EXPECT_EQ(text.find("\n8 "), std::string::npos) << text;

  WriteFile(Record(), "\x89PNG garbage");
  Restore("7");
  EXPECT_EQ(Status(data_.path(), "7").state, BallState::Original);
  EXPECT_TRUE(ReadFile(Record()).starts_with("kestrova-installs 1\n7 original "));
}

// What a run killed after its renames (or another program) left: files that the record's
// entry no longer matches. The next import or restore leaves that entry out.
// An import reads no other ID's files: their entries stay as they were, and the status tells
// from the files that one no longer holds.
TEST_F(StatusTest, AnotherIdsEntryStaysAndItsFilesDecide) {
  Import("aurora", "7");
  Import("aurora", "9");
  ChangeByHand(TargetsOf("7")[2]);
  Import("blue comet", "8");
  const std::string text = ReadFile(Record());
  EXPECT_NE(text.find("\n7 installed "), std::string::npos) << text;
  EXPECT_NE(text.find("\n9 installed "), std::string::npos) << text;
  EXPECT_EQ(Status(data_.path(), "7").state, BallState::Changed);  // its backups are there
  EXPECT_EQ(Status(data_.path(), "9").ballName, "aurora");
}

// The import has done its work when the record cannot be written: its outcome stays, with a
// note in the details; the ID then shows as changed.
TEST_F(StatusTest, ARecordThatCannotBeWrittenLeavesTheImportASuccessWithANote) {
  fs::create_directories(Record() / "in the way");
  const Outcome outcome = ImportBall(data_.path(), "aurora", "7", {kWaits, {}});
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.message, kImportCompletionMessage);
  EXPECT_TRUE(outcome.gameFilesChanged);
  EXPECT_TRUE(outcome.details.starts_with("The install record " + Quoted(InstallRecordFile()) +
                                          " could not be updated: "))
      << outcome.details;
  EXPECT_TRUE(outcome.details.ends_with(
      ", so the status of ball ID 7 does not show 'aurora' until it is imported again."))
      << outcome.details;
  EXPECT_TRUE(ReadFile(data_ / TargetsOf("7")[0]) == ReadFile(data_ / TemplateArchive()));
  EXPECT_EQ(Status(data_.path(), "7").state, BallState::Changed);
}

// The archive tool fails after the four files are in place: they are the ball's, and the
// record says so.
TEST_F(StatusTest, AnImportWhoseArchiveToolFailsRecordsTheFilesItInstalled) {
  KESTROVA_SKIP_ON_WINDOWS("a shell script stands in for the archive tool");
  testing::InstallScriptTool(data_.path(), "fifaFS.exe", "exit 2");
  const Outcome outcome = ImportBall(data_.path(), "aurora", "7", {kWaits, {}});
  EXPECT_FALSE(outcome.ok());
  EXPECT_TRUE(outcome.gameFilesChanged);
  EXPECT_EQ(Status(data_.path(), "7").ballName, "aurora");
}

// A failed import leaves the record as it was.
TEST_F(StatusTest, AFailedImportLeavesTheRecordAsItWas) {
  Import("aurora", "7");
  const std::string record = ReadFile(Record());
  EXPECT_FALSE(ImportBall(data_.path(), "no such ball", "7", {kWaits, {}}).ok());
  ASSERT_TRUE(fs::remove(data_ / ModelSourcePath(PerIdFile::BallHud)));
  EXPECT_FALSE(ImportBall(data_.path(), "blue comet", "7", {kWaits, {}}).ok());
  EXPECT_EQ(ReadFile(Record()), record);
  EXPECT_EQ(Status(data_.path(), "7").ballName, "aurora");
}

TEST(StatusLine, SaysWhatTheIdHolds) {
  using std::chrono::sys_days;
  using namespace std::chrono;
  // Noon UTC falls on the same day in nearly every time zone.
  const system_clock::time_point december = sys_days(2026y / December / 21) + 12h;
  const system_clock::time_point march = sys_days(2027y / March / 1) + 12h;
  struct Case {
    BallId id;
    BallStatus status;
    std::string line;
  };
  const Case cases[] = {
      {"7", {BallState::Installed, "red star", december}, "ID 7: red star, installed 21 Dec 2026"},
      {"12",
       {BallState::Installed, "blue comet", march},
       "ID 12: blue comet, installed 1 Mar 2027"},
      {"7", {BallState::Original, "", std::nullopt}, "ID 7: the game's own ball"},
      {"0", {BallState::Changed, "", std::nullopt}, "ID 0: changed by another program"},
      {"14",
       {BallState::Unknown, "", std::nullopt},
       "ID 14: unknown, no backup to compare it with"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StatusLineText(c.id, c.status), c.line);
}

}  // namespace
}  // namespace kestrova
