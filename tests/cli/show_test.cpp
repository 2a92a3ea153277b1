// kestrova-cli show end to end: the real program on the demo data folder, its texture archives
// as the stand-in tools leave them, and the PNG it writes read back.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmp.h"
#include "cli_run.h"
#include "cli_sentences.h"
#include "demo_data_folder.h"
#include "fsh_picture.h"
#include "layout.h"
#include "png_file.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using cli::Mistake;
using cli::MistakeClause;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteFile;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

Picture ReadPng(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  Picture picture;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &picture.width,
                                          &picture.height, &channels, 4);
  if (pixels == nullptr)
    return {};
  picture.rgba.assign(pixels, pixels + std::size_t(picture.width) * picture.height * 4);
  stbi_image_free(pixels);
  return picture;
}

Picture ReadBmp(const fs::path& file) {
  formats::Image image;
  std::string error;
  if (!formats::DecodeBmp(ReadFile(file), "ball", &image, nullptr, &error))
    return {};
  Picture picture{image.width, image.height, {}};
  for (std::size_t i = 0; i < image.bgra.size(); i += 4)
    picture.rgba.insert(picture.rgba.end(),
                        {image.bgra[i + 2], image.bgra[i + 1], image.bgra[i], image.bgra[i + 3]});
  return picture;
}

class CliShow : public testing::DemoDataFolderTest {
 protected:
  fs::path Texture(BallId id) const { return data_ / TargetPath(PerIdFile::Texture, id); }

  TempFolder out_;
};

TEST_F(CliShow, TheInstalledBallIsThePicture) {
  const ProcessResult imported = RunCli(data_.path(), {"import", "Blue Comet", "7"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  const fs::path png = out_ / "ball 7.png";
  const ProcessResult shown = RunCli(data_.path(), {"show", "7", "--png", Utf8FromPath(png)});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  const Picture ball = ReadBmp(data_ / BallBitmapPath("Blue Comet"));
  ASSERT_GT(ball.width, 0);
  const std::string size = std::to_string(ball.width) + "x" + std::to_string(ball.height);
  EXPECT_EQ(shown.out, "0000\t8888\t" + size + "\t1\nshad\t8888\t32x32\t1\n");

  const Picture picture = ReadPng(png);
  EXPECT_EQ(picture.width, ball.width);
  EXPECT_EQ(picture.height, ball.height);
  EXPECT_TRUE(picture.rgba == ball.rgba) << "the PNG's pixels are not the ball's";
}

TEST_F(CliShow, TheOptionMayComeFirst) {
  const fs::path png = out_ / "first.png";
  const ProcessResult shown = RunCli(data_.path(), {"show", "--png", Utf8FromPath(png), "3"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, RunCli(data_.path(), {"show", "3"}).out);
  EXPECT_GT(ReadPng(png).width, 0);
}

// What is wrong with the words: exit 2 and the usage, nothing read or written.
TEST_F(CliShow, BadWordsAreAUsageError) {
  const struct {
    std::vector<std::string> args;
    std::string first;
  } cases[] = {
      {{"show", "15"}, MistakeClause(Mistake::BadId, "15")},
      {{"show", "07"}, MistakeClause(Mistake::BadId, "07")},
      {{"show"}, MistakeClause(Mistake::ShowNeedsId)},
      {{"show", "1", "2"}, MistakeClause(Mistake::ShowNeedsId)},
      {{"show", "7", "--png"}, MistakeClause(Mistake::PngNeedsFile)},
      {{"show", "7", "--png", "a.png", "--png", "b.png"}, MistakeClause(Mistake::ShowTakesOnePng)},
      {{"show", "7", "--jpeg", "a.jpg"}, MistakeClause(Mistake::ShowHasNoOption, "--jpeg")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const ProcessResult result = RunCli(data_.path(), c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "kestrova-cli: " + c.first);
  }
}

// An archive that cannot be shown: one sentence naming it, exit 1, and no PNG. The sentence is
// the engine's for the same archive (its words are in tests/engine/sentences_test.cpp).
TEST_F(CliShow, AnArchiveThatCannotBeShownIsASentence) {
  const std::string onlyPalette = std::string("SHPI\x30\0\0\0\x01\0\0\0GIMX!pal\x18\0\0\0", 24) +
                                  std::string("\x24\0\0\0\x01\0\x01\0\0\0\0\0\0\0\0\0abc", 19) +
                                  std::string(5, '\0');
  const struct {
    const char* name;
    std::string content;                      // empty: the archive is removed
    std::optional<FshProblem::What> problem;  // why it cannot be listed; none: no picture
  } cases[] = {
      {"missing", "", FshProblem::What::Unreadable},
      {"not an archive", "BM not an FSH archive", FshProblem::What::NotFsh},
      {"compressed another way", "\x46\xFB\x00\x10\x00", FshProblem::What::OtherCompression},
      {"only a palette", onlyPalette, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.content.empty())
      fs::remove(Texture("3"));
    else
      WriteFile(Texture("3"), c.content);
    const FshListing listing = ListFshFile(Texture("3"));
    ASSERT_EQ(listing.problem.has_value(), c.problem.has_value());
    if (c.problem) {
      EXPECT_EQ(listing.problem->what, *c.problem);
    }
    const std::string sentence = c.problem
                                     ? TextureArchiveClause("3", listing.problem) + "."
                                     : TextureArchiveClause("3", {}) + "; no PNG was written.";
    const fs::path png = out_ / "picture.png";
    const ProcessResult result = RunCli(data_.path(), {"show", "3", "--png", Utf8FromPath(png)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, sentence + "\n");
    EXPECT_FALSE(fs::exists(png));
  }
}

TEST_F(CliShow, APngThatCannotBeWrittenIsASentence) {
  const fs::path png = out_ / "a folder";
  fs::create_directory(png);
  const ProcessResult result = RunCli(data_.path(), {"show", "7", "--png", Utf8FromPath(png)});
  EXPECT_EQ(result.exitCode, 1);
  // The clause that writing a PNG over the same folder gives, in the sentence of ball ID 7.
  const std::string problem = cli::WritePng(png, 1, 1, std::vector<std::uint8_t>(4));
  EXPECT_EQ(result.err, cli::PngFailureSentence("7", png, problem) + "\n");
  EXPECT_TRUE(fs::is_directory(png));
}

}  // namespace
}  // namespace kestrova
