// The Linux runner with real Windows programs: the stand-ins and the test tool of the Windows
// build, run through Wine. KESTROVA_WINDOWS_TOOLS names a folder holding kestrova-fshtool.exe,
// kestrova-fifafs.exe and kestrova-test-tool.exe (scripts/test-windows.sh sets it after the
// Windows build); without it the tests are skipped.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "demo_data_folder.h"
#include "demo_folder.h"
#include "folder_snapshot.h"
#include "install.h"
#include "layout.h"
#include "runner.h"
#include "status.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadFile;
using testing::TempFolder;
using testing::Words;
using Status = RunResult::Status;

class WineRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("KESTROVA_WINDOWS_TOOLS");
    if (folder == nullptr || *folder == '\0')
      GTEST_SKIP() << "KESTROVA_WINDOWS_TOOLS is not set: scripts/test-windows.sh runs these "
                      "tests with the Windows build's programs";
    tools = folder;
    for (const char* name :
         {"kestrova-fshtool.exe", "kestrova-fifafs.exe", "kestrova-test-tool.exe"})
      ASSERT_TRUE(fs::is_regular_file(tools / name)) << tools / name;
  }

  fs::path tools;
  TempFolder data;
};

TEST_F(WineRunnerTest, AWindowsProgramEndsAsItWouldOnWindows) {
  fs::copy_file(tools / "kestrova-test-tool.exe", data / "fshtoolVM.exe");
  struct Case {
    std::string_view steps;
    WindowMode mode;
    int exitCode;
    std::string_view output;
  };
  const Case cases[] = {
      {"exit 0", WindowMode::Hidden, 0, ""},
      {"exit 7", WindowMode::Hidden, 7, ""},
      {"say \"cannot read velmora.fsh\" exit 1", WindowMode::Hidden, 1,
       "cannot read velmora.fsh\r\n"},
      {"exit 4", WindowMode::Shown, 4, ""},
  };
  for (const Case& c : cases) {
    const RunResult result =
        RunAndWait(data.path(), {"fshtoolVM.exe", Words(c.steps), c.mode}, {0ms, 20000ms, 20000ms});
    EXPECT_EQ(result.status, Status::Exited) << c.steps << ": " << RunSentence(result);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.steps;
    EXPECT_EQ(result.output, c.output) << c.steps;
  }
}

TEST_F(WineRunnerTest, ImportAndRestoreWithTheWindowsStandIns) {
  demo::DemoOptions options;
  options.fshTool = tools / "kestrova-fshtool.exe";
  options.archiveTool = tools / "kestrova-fifafs.exe";
  options.ballCount = 2;
  options.screenshots = false;
  std::string error;
  ASSERT_TRUE(demo::LayOutDemoFolder(data.path(), options, &error)) << error;
  const std::string ball(demo::BallPack()[1].name);
  const fs::path texture = data / TargetPath(PerIdFile::Texture, "7");
  const std::string original = ReadFile(texture);
  const std::string templateBefore = ReadFile(data / TemplateArchive());

  const Outcome imported = ImportBall(data.path(), ball, "7");
  ASSERT_TRUE(imported.ok()) << imported.message << "\n" << imported.details;
  EXPECT_EQ(imported.message, kImportCompletionMessage);
  const std::string installed = ReadFile(texture);
  EXPECT_NE(installed, original);
  EXPECT_NE(installed, templateBefore) << "the FSH tool did not repack the template";
  EXPECT_EQ(installed, ReadFile(data / TemplateArchive()));

  const Outcome restored = RestoreBall(data.path(), "7");
  ASSERT_TRUE(restored.ok()) << restored.message << "\n" << restored.details;
  EXPECT_EQ(restored.message, kRestoreCompletionMessage);
  EXPECT_EQ(ReadFile(texture), ReadFile(data / BackupPath(PerIdFile::Texture, "7")));
}

// The Windows build of the program under Wine and this one in the same data folder: while a
// Windows program holds the folder's lock file as the Windows build's lock takes it, an import
// here is refused at once and changes nothing; once that program has ended, it runs.
TEST_F(WineRunnerTest, AFolderThatAWindowsRunHoldsIsRefusedHere) {
  testing::LayOutDemo(data.path());
  fs::copy_file(tools / "kestrova-test-tool.exe", data / "locker.exe");
  const RunResult locker = RunAndWait(
      data.path(),
      {"locker.exe", Words("lock .kestrova.lock pid locked.txt sleep 10000"), WindowMode::Hidden},
      {0ms, 100ms, 100ms});
  ASSERT_NE(locker.status, Status::NotStarted) << RunSentence(locker);
  const auto until = std::chrono::steady_clock::now() + 30s;
  // The file is made before its number is written into it: the snapshot waits for both.
  const auto locked = [&] {
    std::error_code error;
    return fs::file_size(data / "locked.txt", error) > 0 && !error;
  };
  while (!locked() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(locked()) << "the Windows program did not take the lock";
  const testing::Snapshot before = testing::TakeSnapshot(data.path());

  const Outcome refused = ImportBall(data.path(), "aurora", "7");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure, FailureKind::Busy);
  EXPECT_EQ(testing::TakeSnapshot(data.path()), before);

  Outcome imported;
  const auto ended = std::chrono::steady_clock::now() + 30s;  // the locker ends within 10 s
  while (std::chrono::steady_clock::now() < ended) {
    imported = ImportBall(data.path(), "aurora", "7");
    if (imported.failure != FailureKind::Busy)
      break;
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(imported.ok()) << imported.message;
}

// Wine follows a symbolic link of the file system it runs on, and shows no reparse point: the
// Windows build's lock must still never create the file that a link leading nowhere names
// outside the data folder, and must say what the lock file is.
TEST_F(WineRunnerTest, TheWindowsLockCreatesNothingWhereALinkLeads) {
  if (!fs::is_regular_file(tools / "kestrova-cli.exe"))
    GTEST_SKIP() << "kestrova-cli.exe is not among the Windows programs";
  testing::LayOutDemo(data.path());
  fs::copy_file(tools / "kestrova-cli.exe", data / "kestrova-cli.exe");
  TempFolder elsewhere;
  fs::create_symlink(elsewhere / "created", data / LockFile());
  const testing::Snapshot before = testing::TakeSnapshot(data.path());
  const RunResult run =
      RunAndWait(data.path(),
                 {"kestrova-cli.exe", Words("--detailed-exit-codes restore 7"), WindowMode::Hidden},
                 {0ms, 30s, 30s});
  ASSERT_EQ(run.status, Status::Exited) << RunSentence(run);
  // A failure of the lock file, which the sentence names.
  EXPECT_EQ(run.exitCode, 5) << run.output;
  EXPECT_NE(run.output.find(Quoted(LockFile())), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(elsewhere / "created"));
  EXPECT_TRUE(testing::TakeSnapshot(data.path()) == before) << "the data folder was changed";
}

// A named pipe or a link to a device of the file system that Wine runs on, as the ball or as the
// install record: the Windows build's run ends at once with a sentence that names the file and
// changes nothing (Wine shows such a file as neither a file nor missing).
TEST_F(WineRunnerTest, TheWindowsBuildRefusesANamedPipeOrADevice) {
  if (!fs::is_regular_file(tools / "kestrova-cli.exe"))
    GTEST_SKIP() << "kestrova-cli.exe is not among the Windows programs";
  struct Case {
    const char* what;
    fs::path file;
    bool pipe;
    std::string shown;  // the file as the sentence names it
  };
  const Case cases[] = {
      {"the ball as a named pipe", BallBitmapPath("Aurora"), true, "'Qubrin\\Aurora.bmp'"},
      {"the ball as a link to /dev/zero", BallBitmapPath("Aurora"), false, "'Qubrin\\Aurora.bmp'"},
      {"the install record as a named pipe", InstallRecordFile(), true,
       "'Qubrin\\kestrova-installs.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    testing::LayOutDemo(folder.path());
    fs::copy_file(tools / "kestrova-cli.exe", folder / "kestrova-cli.exe");
    fs::remove(folder / c.file);
    if (c.pipe)
      ASSERT_EQ(::mkfifo((folder / c.file).c_str(), 0644), 0);
    else
      fs::create_symlink("/dev/zero", folder / c.file);
    const testing::Snapshot before = testing::TakeSnapshot(folder.path());
    const RunResult run = RunAndWait(
        folder.path(),
        {"kestrova-cli.exe", Words("--detailed-exit-codes import aurora 7"), WindowMode::Hidden},
        {0ms, 30s, 30s});
    ASSERT_EQ(run.status, Status::Exited) << RunSentence(run);
    // Refused, with the file named.
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
    testing::Snapshot after = testing::TakeSnapshot(folder.path());
    after.erase(Utf8FromPath(LockFile()));  // the empty lock file stays, as after any run
    EXPECT_TRUE(after == before) << "the data folder was changed";
  }
}

}  // namespace
}  // namespace kestrova
