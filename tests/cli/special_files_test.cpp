// Files that kestrova-cli reads are plain files. A named pipe, a link to a device, a folder or a
// link that leads nowhere in the place of the ball, the template, a model file, the script, a
// backup, the install record, the journal or a picture to add: each run is refused at once with
// the engine's sentence, which names the file and says what it is (the wording table,
// tests/engine/sentences_test.cpp, holds its words), and nothing is changed. POSIX only: Windows
// makes none of these with a plain call.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "add_ball.h"
#include "cli_run.h"
#include "demo_data_folder.h"
#include "folder_snapshot.h"
#include "install.h"
#include "layout.h"
#include "special_file.h"
#include "status.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::FailureOfExit;
using testing::ProcessResult;
using testing::RunCli;
using testing::Snapshot;
using testing::SpecialFile;
using testing::TakeSnapshot;
using testing::TempFolder;
using testing::WithDetailedExitCodes;

// The kinds that a case makes. The Windows build through Wine (cli_run.h) gets named pipes only:
// Wine shows it a link as what the link leads to.
std::vector<SpecialFile> Kinds() {
  if (testing::WindowsBuild())
    return {SpecialFile::NamedPipe};
  return {SpecialFile::NamedPipe, SpecialFile::DeviceLink, SpecialFile::Folder,
          SpecialFile::DanglingLink};
}

// What a run wrote to its error output, with the "\" of the Windows build's paths as "/".
std::string Said(const ProcessResult& result) {
  std::string said = result.err;
  if (testing::WindowsBuild())
    std::replace(said.begin(), said.end(), '\\', '/');
  return said;
}

// The engine's own call for the CLI's words `args` (import BALL ID, restore ID) in `data`.
Outcome EngineCall(const fs::path& data, const std::vector<std::string>& args) {
  const BallId id = BallId::Parse(args.back()).value();
  return args.front() == "import" ? ImportBall(data, args[1], id) : RestoreBall(data, id);
}

// Checks a refused run of kestrova-cli given --detailed-exit-codes: refused, and its error output
// is the sentence of `engine`, the same call in this process (which the Windows build's sentence,
// in words of its own, only names the file of).
void ExpectRefused(const ProcessResult& result, const std::optional<Outcome>& engine,
                   const fs::path& file) {
  EXPECT_EQ(FailureOfExit(result.exitCode), FailureKind::Refused) << result.out << result.err;
  if (!engine) {
    EXPECT_NE(Said(result).find(Quoted(file.generic_string())), std::string::npos) << result.err;
    return;
  }
  EXPECT_EQ(engine->failure, FailureKind::Refused) << engine->message;
  EXPECT_EQ(result.err, engine->message + "\n");
}

struct FileCase {
  const char* what;
  fs::path file;  // relative to the data folder
  std::vector<std::string> args;
  // Only a named pipe or a device is refused: a folder or a link that leads nowhere is a record
  // that cannot be written, which leaves the run as it would end, with a note.
  bool onlyPipesAndDevices = false;
};

TEST(CliSpecialFiles, EachRunIsRefusedWithTheEnginesSentence) {
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  const std::vector<FileCase> files = {
      {"the ball", BallBitmapPath("Aurora"), {"import", "aurora", "7"}},
      {"the template", TemplateArchive(), {"import", "aurora", "7"}},
      {"a model file", ModelSourcePath(PerIdFile::BallHud), {"import", "aurora", "7"}},
      {"the script", PathFromUtf8(ScriptName("7")), {"restore", "7"}},
      {"a backup", BackupPath(PerIdFile::Model58, "7"), {"restore", "7"}},
      {"the install record for an import", InstallRecordFile(), {"import", "aurora", "7"}, true},
      {"the install record for a restore", InstallRecordFile(), {"restore", "7"}, true},
      {"the journal", JournalFile(), {"import", "aurora", "7"}},
  };
  for (const FileCase& f : files) {
    for (const SpecialFile kind : Kinds()) {
      if (f.onlyPipesAndDevices && kind != SpecialFile::NamedPipe &&
          kind != SpecialFile::DeviceLink)
        continue;
      SCOPED_TRACE(std::string(f.what) + " as a " + NameOf(kind));
      TempFolder data;
      testing::LayOutDemo(data.path());
      MakeSpecialFile(data / f.file, kind);
      const Snapshot before = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);
      const ProcessResult result = RunCli(data.path(), WithDetailedExitCodes(f.args));
      Snapshot after = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);
      after.erase(Utf8FromPath(LockFile()));  // the empty lock file stays, as after any run
      EXPECT_TRUE(after == before);
      std::optional<Outcome> engine;
      if (!testing::WindowsBuild())
        engine = EngineCall(data.path(), f.args);
      ExpectRefused(result, engine, f.file);
    }
  }
}

// status reads the record too: it ends, with the IDs as their files tell them.
TEST(CliSpecialFiles, StatusEndsWhateverTheRecordIs) {
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  for (const SpecialFile kind : Kinds()) {
    SCOPED_TRACE(NameOf(kind));
    TempFolder data;
    testing::LayOutDemo(data.path());
    MakeSpecialFile(data / InstallRecordFile(), kind);
    const ProcessResult result = RunCli(data.path(), {"status", "7"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "7\toriginal\t\n");
  }
}

// The bitmap and the screenshot that add copies in.
TEST(CliSpecialFiles, AddIsRefusedWithTheEnginesSentence) {
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  for (const SpecialFile kind : Kinds()) {
    SCOPED_TRACE(NameOf(kind));
    TempFolder data;
    TempFolder pictures;
    testing::LayOutDemo(data.path());
    const fs::path good = data / BallBitmapPath("Aurora");
    const fs::path odd = pictures / "odd.bmp";
    MakeSpecialFile(odd, kind);
    const Snapshot before =
        TakeSnapshot(data.path(), testing::Listing::FilesAndFolders, {LockFile()});
    const std::vector<std::string> asBall = {"add", Utf8FromPath(odd)};
    const std::vector<std::string> asScreenshot = {"add", Utf8FromPath(good), "new ball",
                                                   "--screenshot", Utf8FromPath(odd)};
    for (const auto& args : {asBall, asScreenshot}) {
      const ProcessResult result = RunCli(data.path(), WithDetailedExitCodes(args));
      std::optional<Outcome> engine;
      if (!testing::WindowsBuild()) {
        AddBallOptions options;
        if (args.size() > 2)
          options.screenshot = odd;
        engine = AddBall(data.path(), PathFromUtf8(args[1]),
                         args.size() > 2 ? std::optional<std::string_view>(args[2]) : std::nullopt,
                         options);
      }
      ExpectRefused(result, engine, odd);
    }
    // The empty lock file, which an addition takes, stays between runs by design.
    EXPECT_TRUE(TakeSnapshot(data.path(), testing::Listing::FilesAndFolders, {LockFile()}) ==
                before);
  }
}

// A journal that someone wrote by hand, whose kept-aside file is a symbolic link (to a file
// outside the folder, or to nothing): putting the set back would rename the link over a game
// file. It is refused, and nothing is renamed.
TEST(CliSpecialFiles, AJournalThatNamesALinkPutsNothingBack) {
  KESTROVA_SKIP_ON_WINDOWS("symbolic links are made on POSIX only");
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a dangling link" : "a link to a file outside");
    TempFolder data;
    TempFolder elsewhere;
    testing::LayOutDemo(data.path());
    testing::WriteFile(elsewhere / "outside", "not a game file");
    const std::string kept = ".kestrova-00000000000000aa.tmp";
    const std::string staged = ".kestrova-00000000000000bb.tmp";
    fs::create_symlink(elsewhere / (dangling ? "nothing" : "outside"), data / kept);
    testing::WriteFile(data / staged, "a staged model");
    // The texture was renamed in (its staged file is gone); the others were not.
    std::string journal = "kestrova-journal 3\nrun import 7\nrecord original\n";
    const std::string fingerprint = "14 " + std::string(64, '0') + " ";  // of the new content
    for (const PerIdFile file : kPerIdFiles) {
      const std::string name = Utf8FromPath(TargetPath(file, "7"));
      journal +=
          file == PerIdFile::Texture
              ? "file " + fingerprint + ".kestrova-00000000000000cc.tmp " + kept + " " + name + "\n"
              : "file " + fingerprint + staged + " - " + name + "\n";
    }
    testing::WriteFile(data / JournalFile(), journal + "end\n");
    const Snapshot before = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);

    const ProcessResult result =
        RunCli(data.path(), WithDetailedExitCodes({"import", "aurora", "7"}));
    Snapshot after = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);
    after.erase(Utf8FromPath(LockFile()));
    EXPECT_TRUE(after == before);
    ExpectRefused(result, EngineCall(data.path(), {"import", "aurora", "7"}), JournalFile());
    EXPECT_FALSE(fs::is_symlink(data / TargetPath(PerIdFile::Texture, "7")));
  }
}

}  // namespace
}  // namespace kestrova
