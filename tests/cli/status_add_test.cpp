// kestrova-cli's status and add commands end to end: the real program on a demo data folder with
// the stand-in tools, and bitmaps of every kind written here.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli_run.h"
#include "demo_data_folder.h"
#include "folder_snapshot.h"
#include "install.h"
#include "layout.h"
#include "refused_pictures.h"
#include "status.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::IsTemplateSizedBall;
using testing::ProcessResult;
using testing::PutU32;
using testing::ReadFile;
using testing::RunCli;
using testing::Snapshot;
using testing::TakeSnapshot;
using testing::TempFolder;
using testing::WriteFile;

// A whole Windows bitmap of `width` x `height` (negative: top-down) pixels of `bits` each, with
// an info header of `infoSize` bytes (12: the old OS/2 core header).
std::string Bitmap(int width, int height, int bits, std::uint32_t infoSize = 40) {
  return testing::BitmapFile(width, height, bits, infoSize);
}

// The tests' demo data folder: the balls 'Aurora', 'Blue Comet' and 'Carbon', the stand-ins.
class CliStatusAdd : public testing::DemoDataFolderTest {
 protected:
  // The status output with `lines` (ID -> line) in place of the demo's original ones.
  static std::string StatusWith(const std::map<std::string, std::string>& lines) {
    std::string out;
    for (int id = 0; id <= 14; ++id) {
      const auto it = lines.find(std::to_string(id));
      out += (it != lines.end() ? it->second : std::to_string(id) + "\toriginal\t") + "\n";
    }
    return out;
  }

  TempFolder pictures_;  // the user's own folder, where the files to add come from
};

TEST_F(CliStatusAdd, StatusFollowsAnImportAndARestore) {
  const auto run = [&](const std::vector<std::string>& args) {
    const ProcessResult result = RunCli(data_.path(), args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  };
  EXPECT_EQ(run({"status"}), StatusWith({}));
  run({"import", "Blue Comet", "7"});
  EXPECT_EQ(run({"status"}), StatusWith({{"7", "7\tinstalled\tblue comet"}}));
  EXPECT_EQ(run({"status", "7"}), "7\tinstalled\tblue comet\n");
  EXPECT_EQ(run({"status", "8"}), "8\toriginal\t\n");

  // Another program writes a file of ID 7: the ball is no longer the one installed.
  WriteFile(data_ / TargetPath(PerIdFile::Model58, "7"), "a model of another tool");
  EXPECT_EQ(run({"status", "7"}), "7\tchanged\t\n");

  run({"restore", "7"});
  EXPECT_EQ(run({"status"}), StatusWith({}));

  for (const PerIdFile file : kPerIdFiles)
    fs::remove(data_ / BackupPath(file, "3"));
  fs::remove(data_ / InstallRecordFile());
  EXPECT_EQ(run({"status", "3"}), "3\tunknown\t\n");
}

TEST_F(CliStatusAdd, StatusRefusesWhatIsNotAnId) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"status", "15"}, {"status", "07"}, {"status", "5 - Standard"}, {"status", "7", "8"}}) {
    const ProcessResult result = RunCli(data_.path(), args);
    EXPECT_EQ(result.exitCode, 2) << args.back();
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kestrova-cli: ")) << result.err;
    EXPECT_NE(result.err.find("usage: kestrova-cli"), std::string::npos) << result.err;
  }
  const ProcessResult missing = RunCli(data_ / "no such folder", {"status"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "");
}

TEST_F(CliStatusAdd, AddTakesABitmapOfAnyDepthAndTheListShowsIt) {
  struct Case {
    const char* name;
    std::string bitmap;
  };
  const Case cases[] = {
      {"one bit", Bitmap(33, 5, 1)},       {"four bits", Bitmap(7, 3, 4)},
      {"eight bits", Bitmap(5, 5, 8)},     {"sixteen bits", Bitmap(3, 2, 16)},
      {"true colour", Bitmap(64, 64, 24)}, {"with alpha", Bitmap(2, 2, 32, 124)},
      {"top down", Bitmap(3, -4, 24)},     {"os2 core header", Bitmap(9, 9, 8, 12)},
  };
  for (const Case& c : cases) {
    const fs::path file = pictures_ / (std::string(c.name) + ".bmp");
    WriteFile(file, c.bitmap);
    const ProcessResult result = RunCli(data_.path(), {"add", Utf8FromPath(file)});
    EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
    // Made into the ball the FSH tool takes, with a screenshot.
    EXPECT_EQ(result.out, "Added the ball '" + std::string(c.name) + "' as " +
                              Quoted(BallBitmapPath(c.name)) + ", with its screenshot " +
                              Quoted(ScreenshotPath(c.name)) + ".\n");
    EXPECT_TRUE(IsTemplateSizedBall(ReadFile(data_ / BallBitmapPath(c.name)))) << c.name;
  }
  const std::string list = RunCli(data_.path(), {"list"}).out;
  for (const Case& c : cases)
    EXPECT_NE(list.find("\n" + std::string(c.name) + "\n"), std::string::npos) << list;
}

TEST_F(CliStatusAdd, AddWithANameAndAScreenshot) {
  const std::string bitmap = Bitmap(256, 256, 24);  // of the template's picture size
  const std::string screenshot = Bitmap(4, 4, 8);
  WriteFile(pictures_ / "night.bmp", bitmap);
  WriteFile(pictures_ / "night small.bmp", screenshot);

  const ProcessResult added =
      RunCli(data_.path(), {"add", "--screenshot", Utf8FromPath(pictures_ / "night small.bmp"),
                            Utf8FromPath(pictures_ / "night.bmp"), "Night Sky"});
  EXPECT_EQ(added.exitCode, 0) << added.err;
  EXPECT_EQ(added.out, "Added the ball 'night sky' as " + Quoted(BallBitmapPath("Night Sky")) +
                           ", with its screenshot " + Quoted(ScreenshotPath("Night Sky")) + ".\n");
  EXPECT_TRUE(ReadFile(data_ / BallBitmapPath("Night Sky")) == bitmap);
  EXPECT_TRUE(ReadFile(data_ / ScreenshotPath("Night Sky")) == screenshot);
  // The list's name reaches the screenshot (on Windows the path is printed as asked for).
  const std::string preview = RunCli(data_.path(), {"preview", "night sky"}).out;
  EXPECT_TRUE(
      EqualsIgnoringAsciiCase(preview, Utf8FromPath(data_ / ScreenshotPath("Night Sky")) + "\n"))
      << preview;

  // The new ball imports like any other.
  const ProcessResult imported = RunCli(data_.path(), {"import", "night sky", "3"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(RunCli(data_.path(), {"status", "3"}).out, "3\tinstalled\tnight sky\n");
}

// --replace puts the new bitmap in the file of the ball that was there, whatever the case of its
// name, so that the list still shows the ball once.
TEST_F(CliStatusAdd, AddReplacesABallOnlyWhenToldTo) {
  const std::string bitmap = Bitmap(256, 256, 24);  // copied in as it is
  WriteFile(pictures_ / "new.bmp", bitmap);
  const fs::path existing = data_ / BallBitmapPath("Aurora");
  ASSERT_TRUE(fs::exists(existing));

  const ProcessResult result =
      RunCli(data_.path(), {"add", Utf8FromPath(pictures_ / "new.bmp"), "AURORA", "--replace"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "Replaced the ball 'aurora' as " + Quoted(BallBitmapPath("Aurora")) +
                            ", with its screenshot " + Quoted(ScreenshotPath("AURORA")) + ".\n");
  EXPECT_TRUE(ReadFile(existing) == bitmap);
  const std::string list = RunCli(data_.path(), {"list"}).out;
  EXPECT_TRUE(list.starts_with("aurora\nblue comet\n")) << list;
}

// Each refusal is one sentence on stderr, the engine's for the same addition (the wording table
// of the engine's tests holds its words), exit 1, and not one file of the data folder written.
TEST_F(CliStatusAdd, AddRefusesWithASentenceAndWritesNothing) {
  testing::WriteRefusedPictures(pictures_.path());
  WriteFile(data_ / ScreenshotPath("orphan"), Bitmap(2, 2, 24));
  const auto picture = [&](std::string name) { return Utf8FromPath(pictures_ / name); };

  struct Case {
    std::vector<std::string> args;
    std::string bitmap;  // the picture that the engine's addition is given
    std::optional<std::string> name = std::nullopt;  // and the name
    std::optional<std::string> screenshot = std::nullopt;
  };
  const Case cases[] = {
      // A PNG or JPEG is taken, under any name, but these are only their first bytes.
      {{picture("png.bmp")}, "png.bmp"},
      {{picture("jpeg.bmp")}, "jpeg.bmp"},
      {{picture("text.bmp")}, "text.bmp"},
      {{picture("empty.bmp")}, "empty.bmp"},
      {{picture("cut header.bmp")}, "cut header.bmp"},
      {{picture("cut pixels.bmp")}, "cut pixels.bmp"},
      {{picture("lying size.bmp")}, "lying size.bmp"},
      {{picture("cut without size.bmp")}, "cut without size.bmp"},
      {{picture("strange header.bmp")}, "strange header.bmp"},
      {{picture("no width.bmp")}, "no width.bmp"},
      {{picture("pixels in header.bmp")}, "pixels in header.bmp"},
      {{picture("missing.bmp")}, "missing.bmp"},
      {{picture("good.bmp"), "--screenshot", picture("png.bmp")}, "good.bmp", {}, "png.bmp"},
      {{picture("good.bmp"), "a/b"}, "good.bmp", "a/b"},
      {{picture("good.bmp"), "..\\up"}, "good.bmp", "..\\up"},
      {{picture("good.bmp"), "C:ball"}, "good.bmp", "C:ball"},
      {{picture("good.bmp"), ""}, "good.bmp", ""},
      {{picture("good.bmp"), "my.ball"}, "good.bmp", "my.ball"},
      // The name taken from the file's.
      {{picture("my.ball.bmp")}, "my.ball.bmp"},
      {{picture("good.bmp"), "v1..2."}, "good.bmp", "v1..2."},
      {{picture("good.bmp"), "blue COMET"}, "good.bmp", "blue COMET"},
      {{picture("good.bmp"), "orphan", "--screenshot", picture("good.bmp")},
       "good.bmp",
       "orphan",
       "good.bmp"},
  };
  const Snapshot before = TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders);
  for (const Case& c : cases) {
    std::vector<std::string> args = {"add"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args[1] + (args.size() > 2 ? " " + args[2] : ""));
    const ProcessResult result = RunCli(data_.path(), args);
    const Outcome engine =
        testing::AddFromPictures(data_.path(), pictures_.path(), c.bitmap, c.name, c.screenshot);
    EXPECT_EQ(engine.failure, FailureKind::Refused);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, engine.message + "\n");
  }
  // The empty lock file, which every run takes, stays between runs by design.
  EXPECT_TRUE(TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders, {LockFile()}) ==
              before);
}

TEST_F(CliStatusAdd, MistakesOnAddsCommandLineAreUsageErrors) {
  WriteFile(pictures_ / "good.bmp", Bitmap(2, 2, 24));
  const std::string good = Utf8FromPath(pictures_ / "good.bmp");
  const std::vector<std::string> cases[] = {
      {"add"},
      {"add", good, "a", "b"},
      {"add", good, "--screenshot"},
      {"add", good, "--screenshot", good, "--screenshot", good},
      {"add", good, "--force"},
  };
  const Snapshot before = TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders);
  for (const std::vector<std::string>& args : cases) {
    const ProcessResult result = RunCli(data_.path(), args);
    EXPECT_EQ(result.exitCode, 2) << args.size();
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: kestrova-cli"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(TakeSnapshot(data_.path(), testing::Listing::FilesAndFolders) == before);
}

}  // namespace
}  // namespace kestrova
