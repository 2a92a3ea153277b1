// The bitmap check tells what is wrong with a file by its kind and the values it found; the words
// are in the wording table (sentences_test.cpp).

#include "bitmap_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"

namespace kestrova {
namespace {

using What = BitmapProblem::What;
using Compression = BitmapProblem::Compression;
using testing::BitmapFile;
using testing::TempFolder;

// Works on its own copy and writes the value at `at`, lowest byte first as BMP headers store it:
// 70000 is 0x00011170, so it becomes 70 11 01 00. The caller keeps at + 4 within the text.
std::string With32(std::string bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The same for two-byte header fields, here the planes at 26 and the bit count at 28; 7 becomes 07
// 00.
std::string With16(std::string bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

TEST(BitmapCheckTest, TellsWhatIsWrongByItsKindAndValues) {
  const std::string good = BitmapFile(4, 4, 24);
  // The declared file size at offset 2 is zeroed before the last byte is dropped. Left in place,
  // it would reach past the shortened file, which is another kind of problem; with 0 there, it is
  // the pixels that end one byte too late.
  const std::string cut = With32(good, 2, 0).substr(0, good.size() - 1);
  const struct {
    const char* name;
    std::string bytes;
    What what;
    // A kind that carries no value has to leave these four at their defaults, since the loop
    // compares them for each case.
    std::int64_t field = 0;
    Compression compression = Compression::Unknown;
    std::uint64_t end = 0;
    std::uint64_t fileSize = 0;
  } cases[] = {
      {"empty", "", What::Empty},
      {"a PNG picture", "\x89PNG\r\n\x1A\n....", What::Png},
      {"a JPEG picture", "\xFF\xD8\xFF\xE0....", What::Jpeg},
      {"a GIF picture", "GIF89a....", What::Gif},
      {"text", "just some text", What::NoMark},
      {"cut in its header", good.substr(0, 16), What::HeaderCut},
      {"a strange info header", With32(good, 14, 99), What::InfoHeaderSize, 99},
      {"no width", With32(good, 18, 0), What::Width, 0},
      {"no height", With32(good, 22, 0), What::Height},
      {"three planes", With16(good, 26, 3), What::Planes, 3},
      {"run-length coded", BitmapFile(4, 4, 8, 40, 1), What::Compressed, 1, Compression::Rle8},
      {"a PNG inside", BitmapFile(4, 4, 0, 40, 5), What::Compressed, 5, Compression::Png},
      {"seven bits", With16(good, 28, 7), What::BitCount, 7},
      {"a size beyond the file", With32(good, 2, 70000), What::SizeBeyondFile, 0,
       Compression::Unknown, 70000, good.size()},
      {"pixels in the headers", With32(good, 10, 20), What::PixelsInHeaders, 20},
      {"pixels beyond the file", cut, What::PixelsBeyondFile, 0, Compression::Unknown, good.size(),
       cut.size()},
  };
  // The unchanged bitmap has to pass, so that a case built from it fails for its altered field.
  EXPECT_TRUE(CheckBitmapBytes(good, good.size()).whole);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BitmapCheck checked = CheckBitmapBytes(c.bytes, c.bytes.size());
    ASSERT_FALSE(checked.whole);
    EXPECT_EQ(checked.problem.what, c.what);
    EXPECT_EQ(checked.problem.field, c.field);
    EXPECT_EQ(checked.problem.compression, c.compression);
    EXPECT_EQ(checked.problem.end, c.end);
    EXPECT_EQ(checked.problem.fileSize, c.fileSize);
  }
}

TEST(BitmapCheckTest, AFolderOrNothingIsNoBitmap) {
  TempFolder folder;
  const BitmapCheck inFolder = CheckBitmap(folder.path());
  EXPECT_FALSE(inFolder.whole);
  EXPECT_EQ(inFolder.problem.what, What::Folder);
  // A missing file counts as Unreadable, with a reason telling that nothing is there, while a
  // folder has a kind of its own.
  const BitmapCheck missing = CheckBitmap(folder / "missing.bmp");
  EXPECT_FALSE(missing.whole);
  EXPECT_EQ(missing.problem.what, What::Unreadable);
  EXPECT_EQ(missing.problem.reason.notAFile, NotAFile::Nothing);
}

}  // namespace
}  // namespace kestrova
