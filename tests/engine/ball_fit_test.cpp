// Imports with the FSH stand-in as strict as the real tool: the work folder emptied around each
// run, and a ball that does not fit the template's first picture refused before any tool runs.

#include "ball_fit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bmp.h"
#include "demo_data_folder.h"
#include "failure_cases.h"
#include "folder_snapshot.h"
#include "fsh.h"
#include "install.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using install_detail::BallDepthFor;
using install_detail::LookAtTemplate;
using install_detail::TemplatePicture;
using testing::kWaits;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The names of what `folder` holds; none when it does not exist.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    names.insert(Utf8FromPath(entry.path().filename()));
  return names;
}

TEST(TemplatePicture, IsReadFromRealArchives) {
  const fs::path samples = KESTROVA_FSH_SAMPLES;
  if (!fs::is_directory(samples))
    GTEST_SKIP() << "the FSH samples are not at " << samples;
  struct Case {
    const char* file;
    std::uint8_t code;
    int width;
    int height;
    std::optional<int> depth;
  };
  const Case cases[] = {
      {"sc4-0x7b.fsh", 0x7B, 64, 64, 8},
      {"sc4-0x7d.fsh", 0x7D, 2, 2, 24},
      {"sc4-0x7f.fsh", 0x7F, 2, 2, 24},
      {"sc4-islands-60-256x256-00030400.fsh", 0x60, 256, 256, 24},
      {"sc4-gracie01-61-32x64-00420000.fsh", 0x61, 32, 64, 24},
      {"nfs-3dobj.fsh", 0x7D, 256, 256, 24},
      {"nfs-GTITLE.FSH", 0x7B, 640, 480, 8},
      {"nfs-sky.fsh", 0x7D, 64, 64, 24},
      {"nfs-AL3.QFS", 0x7B, 318, 444, 8},  // compressed as a whole with RefPack
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::optional<TemplatePicture> picture =
        LookAtTemplate(ReadFile(samples / c.file)).picture;
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->code, c.code);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(BallDepthFor(picture->code), c.depth);
  }
  EXPECT_FALSE(LookAtTemplate(ReadFile(samples / "sc4-not-shpi.fsh")).picture.has_value());
  // Compressed with other EA methods: told apart from a file that is no archive.
  for (const char* file : {"nfs-AL2-46FB.QFS", "nfs-GTITLE-32FB.QFS"}) {
    SCOPED_TRACE(file);
    const install_detail::TemplateLook look = LookAtTemplate(ReadFile(samples / file));
    EXPECT_FALSE(look.picture.has_value());
    ASSERT_TRUE(look.problem.has_value());
    EXPECT_EQ(look.problem->what, FshProblem::What::OtherCompression);
  }
  // DXT5, which the FSH tool may not know: its own words will say.
  EXPECT_FALSE(BallDepthFor(0x62).has_value());
}

class RealToolImport : public testing::DemoDataFolderTest {
 protected:
  Outcome Import(std::string_view ball, BallId id) {
    InstallOptions options;
    options.waits = kWaits;
    options.onStep = [this](InstallStep step) { steps_.push_back(step); };
    return ImportBall(data_.path(), ball, id, options);
  }

  // The first picture of `archive`'s first entry, as BGRA.
  static std::vector<uint8_t> FirstPicture(const fs::path& archive) {
    formats::FshArchive decoded;
    std::string error;
    EXPECT_TRUE(formats::DecodeFsh(ReadFile(archive), "archive", &decoded, &error)) << error;
    return decoded.entries.empty() ? std::vector<uint8_t>{} : decoded.entries[0].image.bgra;
  }

  static std::vector<uint8_t> Pixels(const fs::path& bitmap) {
    formats::Image image;
    std::string error;
    EXPECT_TRUE(formats::DecodeBmp(ReadFile(bitmap), "bitmap", &image, nullptr, &error)) << error;
    return image.bgra;
  }

  std::vector<InstallStep> steps_;
};

TEST_F(RealToolImport, TenImportsInARowIntoChangingIdsEachLeaveTheWorkFolderEmpty) {
  // Left by an earlier run of the tool: the unpack would refuse a folder that holds them.
  WriteFile(data_ / WorkFolder() / "0003-a.BMP", "left over");
  WriteFile(data_ / WorkFolder() / "index.fsh", "left over");
  const char* balls[] = {"aurora", "blue comet", "carbon"};
  for (int i = 0; i < 10; ++i) {
    const std::string ball = balls[i % 3];
    const BallId id = BallId::All()[(i * 4) % 15];  // 0, 4, 8, 12, 1, 5… ; 0 twice
    SCOPED_TRACE(ball + " into " + id.text());
    const Outcome outcome = Import(ball, id);
    ASSERT_TRUE(outcome.ok()) << outcome.message << "\n" << outcome.details;
    EXPECT_EQ(Entries(data_ / WorkFolder()), std::set<std::string>{});
    const fs::path texture = data_ / TargetPath(PerIdFile::Texture, id);
    EXPECT_TRUE(ReadFile(texture) == ReadFile(data_ / TemplateArchive()));
    const fs::path bitmap =
        data_ / BallBitmapPath(demo::BallPack()[static_cast<size_t>(i % 3)].name);
    EXPECT_TRUE(FirstPicture(texture) == Pixels(bitmap)) << "the texture is not the ball";
  }
}

TEST_F(RealToolImport, WhatCannotBeTakenIsRefusedBeforeAnyToolRuns) {
  for (const testing::FailureCase& c : testing::TemplateFitFailures()) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    testing::LayOutDemo(data.path());
    c.prepare(data.path());
    const testing::Snapshot before =
        testing::TakeSnapshot(data.path(), testing::Listing::FilesAndFolders, {LockFile()});
    std::vector<InstallStep> steps;
    const Outcome outcome = c.run(data.path(), &steps);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure, c.kind);
    EXPECT_EQ(testing::InData(outcome, data.path()), c.file);
    EXPECT_EQ(steps, std::vector<InstallStep>{InstallStep::Checking}) << "a tool ran";
    EXPECT_EQ(testing::TakeSnapshot(data.path(), testing::Listing::FilesAndFolders, {LockFile()}),
              before);
  }
}

}  // namespace
}  // namespace kestrova
