// kestrova-cli with names beyond ASCII: a data folder, ball names and an ID that the ANSI code
// page of Windows would lose or turn into other names. The arguments reach the program as the
// user typed them (in UTF-16 on Windows), so nothing may be taken for a look-alike.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bmp.h"
#include "cli_run.h"
#include "cli_sentences.h"
#include "demo_data_folder.h"
#include "demo_folder.h"
#include "folder_snapshot.h"
#include "fsh.h"
#include "install.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteFile;

// Beyond every ANSI code page at once, and a character outside the Basic Multilingual Plane,
// which UTF-16 writes as two units.
constexpr std::string_view kFolderName = "Dåta Łódź ⚽ 𝄞";

bool SamePicture(const formats::Image& a, const formats::Image& b) {
  return a.width == b.width && a.height == b.height && a.bgra == b.bgra;
}

formats::Image BitmapPicture(const fs::path& bitmap) {
  formats::Image image;
  std::string error;
  EXPECT_TRUE(formats::DecodeBmp(ReadFile(bitmap), Utf8FromPath(bitmap), &image, nullptr, &error))
      << error;
  return image;
}

// True when one entry of the FSH file `archive` shows `picture`.
bool ArchiveShows(const fs::path& archive, const formats::Image& picture) {
  formats::FshArchive fsh;
  std::string error;
  if (!formats::DecodeFsh(ReadFile(archive), Utf8FromPath(archive), &fsh, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  for (const formats::FshEntry& entry : fsh.entries) {
    if (SamePicture(entry.image, picture))
      return true;
  }
  return false;
}

TEST(CliUnicode, ListAndPreviewInAFolderBeyondAscii) {
  TempFolder temporary;
  const fs::path data = temporary / PathFromUtf8(kFolderName);
  const fs::path screens = data / "Qubrin" / "screens";
  WriteFile(data / "Qubrin" / PathFromUtf8("Café.bmp"), "BM");
  WriteFile(data / "Qubrin" / PathFromUtf8("Łatka.bmp"), "BM");
  WriteFile(screens / PathFromUtf8("Café-screen.bmp"), "BM");
  WriteFile(screens / "Latka-screen.bmp", "BM");  // what a best-fit 'Łatka' would find

  const ProcessResult listed = RunCli(data, {"list"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out, "café\nŁatka\n");  // only A-Z are lower-cased

  struct Case {
    std::string ball;
    fs::path shown;
  };
  const Case cases[] = {
      {"Café", screens / PathFromUtf8("Café-screen.bmp")},
      {"Łatka", screens / "noball.bmp"},  // the placeholder, whether or not it exists
  };
  for (const Case& c : cases) {
    const ProcessResult previewed = RunCli(data, {"preview", c.ball});
    EXPECT_EQ(previewed.exitCode, 0) << previewed.err;
    EXPECT_EQ(previewed.out, Utf8FromPath(c.shown) + "\n") << c.ball;
  }
}

// A demo data folder, its balls copied under the names of a case.
class CliUnicodeImport : public ::testing::Test {
 protected:
  // Lays out the folder `name` in a temporary folder.
  void LayOut(std::string_view name) {
    data_ = temporary_ / PathFromUtf8(name);
    testing::LayOutDemo(data_);
  }

  // Qubrin/NAME.bmp with the picture of the demo's ball number `ball`.
  fs::path Ball(std::string_view name, size_t ball) {
    const fs::path demoBall = data_ / BallBitmapPath(demo::BallPack()[ball].name);
    const fs::path bitmap = data_ / BallBitmapPath(name);
    WriteFile(bitmap, ReadFile(demoBall));
    return bitmap;
  }

  fs::path Texture(BallId id) const { return data_ / TargetPath(PerIdFile::Texture, id); }

  TempFolder temporary_;
  fs::path data_;
};

TEST_F(CliUnicodeImport, ABallWithAnAccentIsImportedIntoAFolderBeyondAscii) {
  ASSERT_NO_FATAL_FAILURE(LayOut(kFolderName));
  const formats::Image cafe = BitmapPicture(Ball("Café", 0));

  const ProcessResult imported = RunCli(data_, {"import", "Café", "8"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_TRUE(imported.out.ends_with(std::string(kImportCompletionMessage) + "\n")) << imported.out;
  EXPECT_TRUE(ArchiveShows(Texture("8"), cafe));
}

// The next two in a plain folder, so that nothing but the name or the ID is beyond ASCII.
TEST_F(CliUnicodeImport, ALookAlikeNameIsNotTakenForTheBall) {
  ASSERT_NO_FATAL_FAILURE(LayOut("data"));
  const formats::Image latka = BitmapPicture(Ball("Łatka", 0));
  const formats::Image lookAlike = BitmapPicture(Ball("Latka", 1));
  ASSERT_FALSE(SamePicture(latka, lookAlike));

  const ProcessResult imported = RunCli(data_, {"import", "Łatka", "7"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_TRUE(ArchiveShows(Texture("7"), latka));
  EXPECT_FALSE(ArchiveShows(Texture("7"), lookAlike));
}

TEST_F(CliUnicodeImport, AFullWidthDigitIsNoIdAndTouchesNothing) {
  ASSERT_NO_FATAL_FAILURE(LayOut("data"));
  // ID 7 is installed, so that a restore of 7 would change it back.
  ASSERT_EQ(RunCli(data_, {"import", std::string(demo::BallPack()[0].name), "7"}).exitCode, 0);
  const testing::Snapshot before = testing::TakeSnapshot(data_, testing::Listing::FilesAndFolders);

  const ProcessResult restored = RunCli(data_, {"restore", "７"});
  EXPECT_EQ(restored.exitCode, 2);
  EXPECT_EQ(restored.out, "");
  EXPECT_TRUE(
      restored.err.starts_with(cli::UsageMessage(cli::MistakeClause(cli::Mistake::BadId, "７"))))
      << restored.err;
  EXPECT_TRUE(testing::TakeSnapshot(data_, testing::Listing::FilesAndFolders) == before);
}

}  // namespace
}  // namespace kestrova
