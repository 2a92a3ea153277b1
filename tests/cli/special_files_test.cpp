// Files that kestrova-cli reads are plain files. A named pipe, a link to a device, a folder or a
// link that leads nowhere in the place of the ball, the template, a model file, the script, a
// backup, the install record, the journal or a picture to add: each run ends at once with a
// sentence that names the file and says what it is (never "does not exist"), and nothing is
// changed. POSIX only: Windows makes none of these with a plain call.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "folder_snapshot.h"
#include "layout.h"
#include "status.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::RunCli;
using testing::Snapshot;
using testing::TakeSnapshot;
using testing::TempFolder;

enum class Kind { NamedPipe, DeviceLink, Folder, DanglingLink };

struct KindCase {
  Kind kind;
  const char* name;
  const char* clause;      // what the file is, links followed
  const char* linkClause;  // what it is where links are not followed
};

constexpr KindCase kKinds[] = {
    {Kind::NamedPipe, "named pipe", "is a named pipe, not a file", "is a named pipe, not a file"},
    {Kind::DeviceLink, "link to /dev/zero", "is a device, not a file",
     "is a symbolic link, not a file"},
    {Kind::Folder, "folder", "is a folder, not a file", "is a folder, not a file"},
    {Kind::DanglingLink, "dangling link", "is a symbolic link that leads nowhere",
     "is a symbolic link, not a file"},
};

// The kinds that a case makes. The Windows build through Wine (cli_run.h) gets named pipes only:
// Wine shows it a link as what the link leads to, and it tells a named pipe or a device of the
// file system that Wine runs on only as something that is not a plain file.
std::vector<KindCase> Kinds() {
  if (!testing::WindowsBuild())
    return {std::begin(kKinds), std::end(kKinds)};
  constexpr const char* pipe = "is not a plain file (a named pipe or a device)";
  return {{Kind::NamedPipe, "named pipe", pipe, pipe}};
}

// What a run wrote to its error output, with the "\" of the Windows build's paths as "/".
std::string Said(const ProcessResult& result) {
  std::string said = result.err;
  if (testing::WindowsBuild())
    std::replace(said.begin(), said.end(), '\\', '/');
  return said;
}

// Puts a file of `kind` at `path`, in place of what is there.
void Make(const fs::path& path, Kind kind) {
  fs::remove_all(path);
  fs::create_directories(path.parent_path());
  switch (kind) {
    case Kind::NamedPipe:
#ifndef _WIN32
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << Quoted(path);
#endif
      break;
    case Kind::DeviceLink:
      fs::create_symlink("/dev/zero", path);
      break;
    case Kind::Folder:
      fs::create_directory(path);
      break;
    case Kind::DanglingLink:
      fs::create_symlink(path.parent_path() / "nothing here", path);
      break;
  }
}

struct FileCase {
  const char* what;
  fs::path file;  // relative to the data folder, or to the pictures folder for `add`
  std::vector<std::string> args;
  std::string before;  // the sentence up to the clause
  std::string after;   // and after it
  bool linksFollowed = true;
  // Only a named pipe or a device is refused: a folder or a link that leads nowhere is a record
  // that cannot be written, which leaves the run as it would end, with a note.
  bool onlyPipesAndDevices = false;
};

TEST(CliSpecialFiles, EachRunEndsWithASentenceThatSaysWhatTheFileIs) {
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  const std::string unchanged = "; no game file was changed.\n";
  const std::string plain = ", where the program keeps a plain file; delete it";
  const std::vector<FileCase> files = {
      {"the ball",
       BallBitmapPath("Aurora"),
       {"import", "aurora", "7"},
       "The ball bitmap " + Quoted(BallBitmapPath("Aurora")) + " ",
       unchanged},
      {"the template",
       TemplateArchive(),
       {"import", "aurora", "7"},
       "The template archive " + Quoted(TemplateArchive()) + " ",
       unchanged},
      {"a model file",
       ModelSourcePath(PerIdFile::BallHud),
       {"import", "aurora", "7"},
       "The ball model file " + Quoted(ModelSourcePath(PerIdFile::BallHud)) + " ",
       unchanged},
      {"the script",
       PathFromUtf8(ScriptName("7")),
       {"restore", "7"},
       "The archive tool's script " + Quoted(PathFromUtf8(ScriptName("7"))) + " for ball ID 7 ",
       unchanged},
      {"a backup",
       BackupPath(PerIdFile::Model58, "7"),
       {"restore", "7"},
       "The backup " + Quoted(BackupPath(PerIdFile::Model58, "7")) + " ",
       ", so ball ID 7 cannot be restored" + unchanged},
      {"the install record for an import",
       InstallRecordFile(),
       {"import", "aurora", "7"},
       "The install record " + Quoted(InstallRecordFile()) + " ",
       plain + unchanged,
       true,
       true},
      {"the install record for a restore",
       InstallRecordFile(),
       {"restore", "7"},
       "The install record " + Quoted(InstallRecordFile()) + " ",
       plain + unchanged,
       true,
       true},
      {"the journal",
       JournalFile(),
       {"import", "aurora", "7"},
       "The journal " + Quoted(JournalFile()) + " ",
       ", where the program keeps a plain file; no run left it, delete it" + unchanged,
       false},
  };
  for (const FileCase& f : files) {
    for (const KindCase& k : Kinds()) {
      if (f.onlyPipesAndDevices && k.kind != Kind::NamedPipe && k.kind != Kind::DeviceLink)
        continue;
      SCOPED_TRACE(std::string(f.what) + " as a " + k.name);
      TempFolder data;
      testing::LayOutDemo(data.path());
      Make(data / f.file, k.kind);
      const Snapshot before = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);
      const ProcessResult result = RunCli(data.path(), f.args);
      EXPECT_EQ(result.exitCode, 1) << result.out;
      EXPECT_EQ(Said(result), f.before + (f.linksFollowed ? k.clause : k.linkClause) + f.after);
      Snapshot after = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);
      after.erase(Utf8FromPath(LockFile()));  // the empty lock file stays, as after any run
      EXPECT_TRUE(after == before);
    }
  }
}

// status reads the record too: it ends, with the IDs as their files tell them.
TEST(CliSpecialFiles, StatusEndsWhateverTheRecordIs) {
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  for (const KindCase& k : Kinds()) {
    SCOPED_TRACE(k.name);
    TempFolder data;
    testing::LayOutDemo(data.path());
    Make(data / InstallRecordFile(), k.kind);
    const ProcessResult result = RunCli(data.path(), {"status", "7"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "7\toriginal\t\n");
  }
}

// The bitmap and the screenshot that add copies in.
TEST(CliSpecialFiles, AddSaysWhatThePictureIs) {
  KESTROVA_SKIP_ON_WINDOWS("named pipes and symbolic links are made on POSIX only");
  for (const KindCase& k : Kinds()) {
    SCOPED_TRACE(k.name);
    TempFolder data;
    TempFolder pictures;
    testing::LayOutDemo(data.path());
    const fs::path good = data / BallBitmapPath("Aurora");
    const fs::path odd = pictures / "odd.bmp";
    Make(odd, k.kind);
    // A folder keeps the sentence it always had. The Windows build through Wine opens the
    // picture before it asks what it is, and so learns that it is a named pipe.
    const std::string clause = k.kind == Kind::Folder    ? "is a folder"
                               : testing::WindowsBuild() ? "is a named pipe, not a file"
                                                         : k.clause;
    const Snapshot before =
        TakeSnapshot(data.path(), testing::Listing::FilesAndFolders, {LockFile()});
    const ProcessResult asBall = RunCli(data.path(), {"add", Utf8FromPath(odd)});
    EXPECT_EQ(asBall.exitCode, 1);
    EXPECT_EQ(Said(asBall),
              "The bitmap " + Quoted(odd) + " " + clause + "; nothing was written.\n");
    const ProcessResult asScreenshot = RunCli(
        data.path(), {"add", Utf8FromPath(good), "new ball", "--screenshot", Utf8FromPath(odd)});
    EXPECT_EQ(asScreenshot.exitCode, 1);
    EXPECT_EQ(Said(asScreenshot),
              "The screenshot " + Quoted(odd) + " " + clause + "; nothing was written.\n");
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

    const ProcessResult result = RunCli(data.path(), {"import", "aurora", "7"});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(result.err,
              "The journal " + Quoted(JournalFile()) +
                  " of an import or restore that did not finish is damaged (it names '" + kept +
                  "', which is a symbolic link, not a file), so its ball's files "
                  "cannot be put back as they were; delete it and restore the ball ID "
                  "it names; no game file was changed.\n");
    Snapshot after = TakeSnapshot(data.path(), testing::Listing::FilesAndFolders);
    after.erase(Utf8FromPath(LockFile()));
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(fs::is_symlink(data / TargetPath(PerIdFile::Texture, "7")));
  }
}

}  // namespace
}  // namespace kestrova
