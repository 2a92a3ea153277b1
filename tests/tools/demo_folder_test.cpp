// The demo data folder: every file that the program and the stand-ins expect, and the stand-ins
// working on it as an import does.

#include "demo_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "bmp.h"
#include "demo_data_folder.h"
#include "fsh.h"
#include "layout.h"
#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;

formats::Image ReadBitmap(const fs::path& path, int* bits) {
  formats::Image image;
  std::string error;
  EXPECT_TRUE(formats::DecodeBmp(ReadFile(path), path.string(), &image, bits, &error)) << error;
  return image;
}

class DemoFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    demo::DemoOptions options;
    options.fshTool = KESTROVA_FSH_STANDIN;
    options.archiveTool = KESTROVA_ARCHIVE_STANDIN;
    std::string error;
    ASSERT_TRUE(demo::LayOutDemoFolder(folder_->path(), options, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static fs::path At(const fs::path& relative) { return folder_->path() / relative; }

  static TempFolder* folder_;
};

TempFolder* DemoFolder::folder_ = nullptr;

TEST_F(DemoFolder, HoldsEveryFileOfTheLayout) {
  std::set<std::string> pixels;
  for (const demo::Ball& ball : demo::BallPack()) {
    SCOPED_TRACE(std::string(ball.name));
    int bits = 0;
    const formats::Image texture = ReadBitmap(At(BallBitmapPath(ball.name)), &bits);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(texture.width, 256);
    pixels.insert(std::string(texture.bgra.begin(), texture.bgra.end()));
    const formats::Image screen = ReadBitmap(At(ScreenshotPath(ball.name)), &bits);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(screen.width, 100);
  }
  EXPECT_EQ(pixels.size(), 29u) << "every ball looks different";
  EXPECT_TRUE(fs::is_regular_file(At(PlaceholderPreview())));

  std::set<std::string> models;
  for (PerIdFile kind : {PerIdFile::Model58, PerIdFile::BallHud, PerIdFile::Model8428955078125})
    models.insert(ReadFile(At(ModelSourcePath(kind))));
  for (const BallId id : BallId::All()) {
    SCOPED_TRACE("ID " + id.text());
    for (PerIdFile kind : kPerIdFiles) {
      const std::string backup = ReadFile(At(BackupPath(kind, id)));
      ASSERT_FALSE(backup.empty());
      EXPECT_EQ(ReadFile(At(TargetPath(kind, id))), backup);
      if (kind != PerIdFile::Texture)
        models.insert(backup);
    }
    formats::FshArchive texture;
    std::string error;
    EXPECT_TRUE(formats::DecodeFsh(ReadFile(At(BackupPath(PerIdFile::Texture, id))), "texture",
                                   &texture, &error))
        << error;
    const std::string script = ReadFile(At(ScriptName(id)));
    for (PerIdFile kind : kPerIdFiles)
      EXPECT_NE(script.find("add " + TargetPath(kind, id).generic_string() + "\n"),
                std::string::npos)
          << script;
  }
  EXPECT_EQ(models.size(), 3u + 15u * 3u) << "every model file is told apart";

  formats::FshArchive templateArchive;
  std::string error;
  ASSERT_TRUE(
      formats::DecodeFsh(ReadFile(At(TemplateArchive())), "velmora.fsh", &templateArchive, &error))
      << error;
  ASSERT_GE(templateArchive.entries.size(), 2u);
  EXPECT_EQ(templateArchive.entries[0].name, "0000");

  for (const char* tool : {"fshtoolVM.exe", "fifaFS.exe"}) {
    const fs::perms perms = fs::status(At(tool)).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << tool;
  }
}

// The tests' own demo folder (three balls, copied from the one laid out for the run) is enough
// to show the stand-ins working on the demo's files.
TEST(DemoFolderWithTools, TakesAnImportThroughTheStandIns) {
  TempFolder folder;
  const fs::path game = folder / "game";
  ASSERT_NO_FATAL_FAILURE(testing::LayOutDemo(game));
  ASSERT_EQ(RunProcess({(game / "fshtoolVM.exe").string(), "velmora.fsh"}, game).exitCode, 0);
  // Not fs::copy_file: MinGW's libstdc++ 12 refuses to overwrite with it ("File exists").
  testing::WriteFile(game / WorkPicture(), ReadFile(game / BallBitmapPath("Blue Comet")));
  const ProcessResult repack =
      RunProcess({(game / "fshtoolVM.exe").string(), ".\\velmora\\index.fsh"}, game);
  ASSERT_EQ(repack.exitCode, 0) << repack.err;

  const ProcessResult takeIn = RunProcess({(game / "fifaFS.exe").string(), "pilka7.txt"}, game);
  ASSERT_EQ(takeIn.exitCode, 0) << takeIn.err;
  EXPECT_NE(takeIn.out.find("Taking in balltexobj.texobj55__texture56__7.fsh ("), std::string::npos)
      << takeIn.out;
  EXPECT_NE(takeIn.out.find("Taking in ball____model8428955078125__7.o ("), std::string::npos);
}

TEST(DemoFolderAgain, OverwritesTheDemosFiles) {
  TempFolder game;
  demo::DemoOptions options;
  options.ballCount = 2;
  options.screenshots = false;
  std::string error;
  ASSERT_TRUE(demo::LayOutDemoFolder(game.path(), options, &error)) << error;
  const std::string backup = ReadFile(game / BackupPath(PerIdFile::Model58, "3"));
  testing::WriteFile(game / BackupPath(PerIdFile::Model58, "3"), "changed");
  ASSERT_TRUE(demo::LayOutDemoFolder(game.path(), options, &error)) << error;
  EXPECT_EQ(ReadFile(game / BackupPath(PerIdFile::Model58, "3")), backup);
  EXPECT_TRUE(fs::exists(game / BallBitmapPath("Blue Comet")));
  EXPECT_FALSE(fs::exists(game / BallBitmapPath("Carbon")));
  EXPECT_FALSE(fs::exists(game / ScreenshotPath("Aurora")));
  EXPECT_FALSE(fs::exists(game / "fshtoolVM.exe"));
}

}  // namespace
}  // namespace kestrova
