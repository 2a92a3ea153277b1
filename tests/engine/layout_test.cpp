#include "layout.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

TEST(PerIdPaths, FollowTheGamesNamesInTheirOrder) {
  struct Case {
    PerIdFile file;
    const char* target7;
    const char* model;
  };
  const Case cases[] = {
      {PerIdFile::Texture, "balltexobj.texobj55__texture56__7.fsh", nullptr},
      {PerIdFile::Model58, "ball____model58__7.o", "ball____model58__5.o"},
      {PerIdFile::BallHud, "ballhud____model311279296875__7.o",
       "ballhud____model311279296875__5.o"},
      {PerIdFile::Model8428955078125, "ball____model8428955078125__7.o",
       "ball____model8428955078125__5.o"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(kPerIdFiles[i], c.file);
    EXPECT_EQ(TargetPath(c.file, "7"), fs::path(c.target7));
    EXPECT_EQ(BackupPath(c.file, "7"), fs::path("Qubrin") / "backup" / c.target7);
    if (c.model) {
      EXPECT_EQ(ModelSourcePath(c.file), fs::path("Qubrin") / "model" / c.model);
    }
  }
  EXPECT_EQ(TargetPath(PerIdFile::Texture, "0"), fs::path("balltexobj.texobj55__texture56__0.fsh"));
  EXPECT_EQ(BallBitmapPath("red star"), fs::path("Qubrin") / "red star.bmp");
  EXPECT_EQ(ScreenshotPath("red star"), fs::path("Qubrin") / "screens" / "red star-screen.bmp");
  EXPECT_EQ(ScriptName("12"), "pilka12.txt");
  EXPECT_EQ(WorkIndex(), fs::path("velmora") / "index.fsh");
}

TEST(PathFromWindowsText, SplitsAtBothSeparatorsAndDropsDots) {
  EXPECT_EQ(PathFromWindowsText(".\\Qubrin\\"), fs::path("Qubrin"));
  EXPECT_EQ(PathFromWindowsText(".\\velmora\\index.fsh"), fs::path("velmora") / "index.fsh");
  EXPECT_EQ(PathFromWindowsText("Qubrin/screens\\x.bmp"), fs::path("Qubrin") / "screens" / "x.bmp");
  EXPECT_EQ(PathFromWindowsText(".\\"), fs::path());
}

TEST(ResolvePath, ReachesExistingFilesWhateverTheirCase) {
  KESTROVA_SKIP_ON_WINDOWS("Windows finds a name in any case as written");
  TempFolder data;
  WriteFile(data / "QUBRIN" / "Backup" / "BallTexObj.TexObj55__Texture56__7.FSH", "old");
  WriteFile(data / "velmora.fsh", "template");

  EXPECT_EQ(ResolvePath(data.path(), BackupPath(PerIdFile::Texture, "7")),
            data / "QUBRIN" / "Backup" / "BallTexObj.TexObj55__Texture56__7.FSH");
  EXPECT_EQ(ResolvePath(data.path(), TemplateArchive()), data / "velmora.fsh");
  // A name that matches nothing keeps its written form, below the folders that do exist.
  EXPECT_EQ(ResolvePath(data.path(), BackupPath(PerIdFile::Model58, "7")),
            data / "QUBRIN" / "Backup" / "ball____model58__7.o");
  EXPECT_EQ(ResolvePath(data.path(), ScreenshotPath("zenit")),
            data / "QUBRIN" / "screens" / "zenit-screen.bmp");
}

TEST(ResolvePath, PrefersTheExactName) {
  TempFolder data;
  WriteFile(data / "Ball.bmp", "upper");
  WriteFile(data / "ball.bmp", "lower");
  EXPECT_EQ(ResolvePath(data.path(), "ball.bmp"), data / "ball.bmp");
  EXPECT_EQ(ResolvePath(data.path(), "Ball.bmp"), data / "Ball.bmp");
}

}  // namespace
}  // namespace kestrova
