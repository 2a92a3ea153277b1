// fshtoolVM.exe's stand-in as the import runs it: unpack the template, swap the first picture,
// rebuild; and what it does with input it cannot use.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp.h"
#include "folder_snapshot.h"
#include "fsh.h"
#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using formats::FshArchive;
using formats::Image;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TakeSnapshot;
using testing::TempFolder;
using testing::WriteFile;

Image Solid(int width, int height, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    image.bgra.insert(image.bgra.end(), {blue, green, red, alpha});
  return image;
}

FshArchive Template() {
  FshArchive archive;
  archive.directoryId = "G264";
  archive.entries.push_back({"0000", {0, 0, 0, 0}, Solid(4, 4, 10, 20, 30, 255)});
  archive.entries.push_back({"shad", {8, 8, 3, 4}, Solid(2, 3, 40, 50, 60, 128)});
  return archive;
}

ProcessResult FshTool(const fs::path& folder, const std::string& argument) {
  return RunProcess({KESTROVA_FSH_STANDIN, argument}, folder);
}

FshArchive ReadArchive(const fs::path& path) {
  FshArchive archive;
  std::string error;
  EXPECT_TRUE(formats::DecodeFsh(ReadFile(path), "archive", &archive, &error)) << error;
  return archive;
}

// The picture and the alpha picture that the unpack wrote for an entry, as one image.
Image Unpacked(const fs::path& folder, const std::string& position) {
  Image image;
  std::string error;
  int bits = 0;
  EXPECT_TRUE(
      formats::DecodeBmp(ReadFile(folder / (position + ".BMP")), position, &image, &bits, &error))
      << error;
  EXPECT_EQ(bits, 24);
  EXPECT_TRUE(formats::DecodeAlphaBmp(ReadFile(folder / (position + "-a.BMP")), position, &image,
                                      &bits, &error))
      << error;
  EXPECT_EQ(bits, 8);
  return image;
}

TEST(FshTool, UnpacksAsTheRealToolAndRepacksTheNewFirstPicture) {
  // The import names the index the Windows way; the other spellings must work as well.
  for (const char* indexArgument :
       {".\\velmora\\index.fsh", "./velmora/index.fsh", "velmora/index.fsh"}) {
    SCOPED_TRACE(indexArgument);
    TempFolder game;
    const std::string original = formats::EncodeFsh(Template());
    WriteFile(game / "velmora.fsh", original);

    const ProcessResult unpack = FshTool(game.path(), "velmora.fsh");
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
    // Upper-case names by position, an 8-bit alpha picture beside each, the index.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "velmora"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0000-a.BMP", "0000.BMP", "0001-a.BMP", "0001.BMP",
                                               "index.fsh"}));
    EXPECT_EQ(Unpacked(game / "velmora", "0001").bgra, Template().entries[1].image.bgra);

    // Repacked as it was unpacked: byte for byte the archive as it was.
    ASSERT_EQ(FshTool(game.path(), indexArgument).exitCode, 0);
    EXPECT_TRUE(ReadFile(game / "velmora.fsh") == original);

    // A 24-bit ball bitmap of the picture's size replaces the first picture; its alpha stays.
    const Image ball = Solid(4, 4, 200, 100, 50, 255);
    WriteFile(game / "velmora/0000.BMP", formats::EncodeBmp(ball, 24));
    const ProcessResult repack = FshTool(game.path(), indexArgument);
    ASSERT_EQ(repack.exitCode, 0) << repack.err;

    const FshArchive rebuilt = ReadArchive(game / "velmora.fsh");
    EXPECT_EQ(rebuilt.directoryId, "G264");
    ASSERT_EQ(rebuilt.entries.size(), 2u);
    EXPECT_EQ(rebuilt.entries[0].name, "0000");
    EXPECT_EQ(rebuilt.entries[0].image.bgra, ball.bgra);
    EXPECT_EQ(rebuilt.entries[1].name, "shad");
    EXPECT_EQ(rebuilt.entries[1].misc, Template().entries[1].misc);
    EXPECT_EQ(rebuilt.entries[1].image.bgra, Template().entries[1].image.bgra);
    EXPECT_FALSE(fs::exists(game / "velmora/velmora.fsh"));
  }
}

// What the real tool refuses it refuses with a line on its console, "Unsuccessful termination."
// and code 0, and it writes nothing.
TEST(FshTool, RefusesAFolderNotEmptyAndAPictureOfAnotherSizeOrDepthWithCodeZero) {
  const std::string good = formats::EncodeFsh(Template());
  TempFolder unpacked;
  WriteFile(unpacked / "velmora.fsh", good);
  ASSERT_EQ(FshTool(unpacked.path(), "velmora.fsh").exitCode, 0);
  const auto withPicture = [&](const std::string& picture) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(unpacked / "velmora"))
      files.push_back({"velmora/" + entry.path().filename().string(), ReadFile(entry.path())});
    files.push_back({"velmora.fsh", good});
    files.push_back({"velmora/0000.BMP", picture});
    return files;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* argument;
    const char* message;
  };
  const Case cases[] = {
      {"a leftover file in the folder",
       {{"velmora.fsh", good}, {"velmora/0001-a.BMP", "left"}},
       "velmora.fsh",
       "The directory 'velmora' is not empty or cannot be created. Choose one of the following "
       "and press Enter:"},
      {"a file in the folder's place",
       {{"velmora.fsh", good}, {"velmora", "a file"}},
       "velmora.fsh",
       "The directory 'velmora' is not empty or cannot be created."},
      {"a picture of another size", withPicture(formats::EncodeBmp(Solid(5, 3, 1, 2, 3, 255), 24)),
       "./velmora/index.fsh", "Incorrect geometry (5x3 instead of 4x4)"},
      {"a picture of another depth", withPicture(formats::EncodeBmp(Solid(4, 4, 1, 2, 3, 255), 32)),
       "./velmora/index.fsh", "Incorrect colour depth (32 bits instead of 24)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder game;
    for (const auto& [name, content] : c.files)
      WriteFile(game / name, content);
    const testing::Snapshot before = TakeSnapshot(game.path(), testing::Listing::FilesAndFolders);
    const ProcessResult result = FshTool(game.path(), c.argument);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("\nUnsuccessful termination.\n")) << result.out;
    EXPECT_EQ(TakeSnapshot(game.path(), testing::Listing::FilesAndFolders), before);
  }
}

TEST(FshTool, RefusesWhatItCannotUseAndWritesNothing) {
  const std::string good = formats::EncodeFsh(Template());
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
    std::vector<std::string> arguments;
    const char* message;
  };
  const std::string index =
      "FSHINDEX 1\ndirectory G264\nentry 0000 0000.bmp - 4 4 0 0 0 0\n"
      "entry shad 0001.bmp - 2 3 8 8 3 4\n";
  const std::string shading = formats::EncodeBmp(Template().entries[1].image, 24);
  const std::string ball = formats::EncodeBmp(Solid(4, 4, 1, 2, 3, 255), 24);
  std::string compressed = ball;
  compressed[30] = 1;  // BI_RLE8
  const Case cases[] = {
      {"a truncated archive",
       {{"velmora.fsh", good.substr(0, good.size() / 2)}},
       {"velmora.fsh"},
       "'velmora.fsh' is damaged"},
      {"a file that is no archive",
       {{"velmora.fsh", "hello"}},
       {"velmora.fsh"},
       "'velmora.fsh' is neither an FSH archive nor an index"},
      {"a missing archive", {}, {"velmora.fsh"}, "'velmora.fsh' does not exist"},
      {"a picture that is not a bitmap",
       {{"velmora.fsh", good},
        {"velmora/index.fsh", index},
        {"velmora/0000.bmp", "GIF89a"},
        {"velmora/0001.bmp", shading}},
       {"velmora/index.fsh"},
       "'velmora/0000.bmp' is not an uncompressed 24- or 32-bit bitmap"},
      {"a compressed picture",
       {{"velmora.fsh", good},
        {"velmora/index.fsh", index},
        {"velmora/0000.bmp", compressed},
        {"velmora/0001.bmp", shading}},
       {"velmora/index.fsh"},
       "'velmora/0000.bmp' is not an uncompressed 24- or 32-bit bitmap"},
      {"a missing picture",
       {{"velmora.fsh", good}, {"velmora/index.fsh", index}, {"velmora/0000.bmp", ball}},
       {"velmora/index.fsh"},
       "'velmora/0001.bmp' does not exist"},
      {"a damaged index",
       {{"velmora.fsh", good},
        {"velmora/index.fsh", "FSHINDEX 1\ndirectory G264\nentry 0000\n"},
        {"velmora/0000.bmp", ball}},
       {"velmora/index.fsh"},
       "'velmora/index.fsh' line 3"},
      {"no argument", {{"velmora.fsh", good}}, {}, "usage: fshtoolVM.exe"},
      {"two arguments",
       {{"velmora.fsh", good}},
       {"velmora.fsh", "velmora.fsh"},
       "usage: fshtoolVM.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder game;
    for (const auto& [name, content] : c.files)
      WriteFile(game / name, content);
    const testing::Snapshot before = TakeSnapshot(game.path(), testing::Listing::FilesAndFolders);

    std::vector<std::string> argv = {KESTROVA_FSH_STANDIN};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ProcessResult result = RunProcess(argv, game.path());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_EQ(TakeSnapshot(game.path(), testing::Listing::FilesAndFolders), before);
  }
}

}  // namespace
}  // namespace kestrova
