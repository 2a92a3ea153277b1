// The stand-ins' own bitmap and FSH readers: what they accept, and that damaged input is refused
// without reading past its end (the asan build checks the latter).

#include <gtest/gtest.h>

#include <string>

#include "bmp.h"
#include "fsh.h"

namespace kestrova::formats {
namespace {

// A picture whose every byte differs from its neighbours, so a misplaced row or pixel shows.
Image Pattern(int width, int height) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    image.bgra.push_back(static_cast<uint8_t>(i * 7 + 1));
    image.bgra.push_back(static_cast<uint8_t>(i * 13 + 2));
    image.bgra.push_back(static_cast<uint8_t>(i * 29 + 3));
    image.bgra.push_back(static_cast<uint8_t>(200 - i));
  }
  return image;
}

void Put32(std::string* data, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    (*data)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The same bitmap with its rows stored top row first, as a negative height says.
std::string TopDown(const std::string& bottomUp, int height) {
  const size_t offset = 54;
  const size_t stride = (bottomUp.size() - offset) / static_cast<size_t>(height);
  std::string flipped = bottomUp.substr(0, offset);
  for (int row = height; row-- > 0;)
    flipped += bottomUp.substr(offset + static_cast<size_t>(row) * stride, stride);
  Put32(&flipped, 22, static_cast<uint32_t>(-height));
  return flipped;
}

TEST(Bmp, ReadsBothDepthsAndRowOrdersWithPadding) {
  for (int bits : {24, 32}) {
    for (int width = 1; width <= 5; ++width) {
      SCOPED_TRACE(std::to_string(bits) + "-bit, width " + std::to_string(width));
      const Image original = Pattern(width, 3);
      Image expected = original;
      if (bits == 24) {
        for (size_t i = 3; i < expected.bgra.size(); i += 4)
          expected.bgra[i] = 255;
      }
      const std::string file = EncodeBmp(original, bits);
      for (const std::string& data : {file, TopDown(file, 3)}) {
        Image decoded;
        int depth = 0;
        std::string error;
        ASSERT_TRUE(DecodeBmp(data, "p.bmp", &decoded, &depth, &error)) << error;
        EXPECT_EQ(depth, bits);
        EXPECT_EQ(decoded.width, width);
        EXPECT_EQ(decoded.height, 3);
        EXPECT_EQ(decoded.bgra, expected.bgra);
      }
    }
  }
}

TEST(Bmp, RefusesWhatItCannotReadExactly) {
  const std::string good = EncodeBmp(Pattern(3, 2), 24);
  struct Case {
    const char* what;
    std::string data;
    const char* message;
  };
  auto with = [&](size_t at, uint32_t value, size_t size = 4) {
    std::string data = good;
    for (size_t i = 0; i < size; ++i)
      data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return data;
  };
  const Case cases[] = {
      {"run-length compressed", with(30, 1), "is not an uncompressed 24- or 32-bit bitmap"},
      {"8 bits a pixel", with(28, 8, 2), "is not an uncompressed 24- or 32-bit bitmap"},
      {"16 bits a pixel", with(28, 16, 2), "is not an uncompressed 24- or 32-bit bitmap"},
      {"an OS/2 header", with(14, 12), "is not an uncompressed 24- or 32-bit bitmap"},
      {"not a bitmap", "just some text that is long enough to be a header, or nearly so",
       "is not an uncompressed 24- or 32-bit bitmap"},
      {"pixels cut short", good.substr(0, good.size() - 1), "is a damaged bitmap"},
      {"pixels beyond the end", with(10, 0x7FFFFFF0), "is a damaged bitmap"},
      {"a huge width", with(18, 0x7FFFFFFF), "is a damaged bitmap"},
      {"no width", with(18, 0), "is a damaged bitmap"},
      {"empty", "", "is not an uncompressed 24- or 32-bit bitmap"},
  };
  for (const Case& c : cases) {
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.data, "velmora/0000.bmp", &image, nullptr, &error)) << c.what;
    EXPECT_EQ(error.rfind("'velmora/0000.bmp' ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

FshArchive TwoEntries() {
  FshArchive archive;
  archive.directoryId = "G264";
  archive.entries.push_back({"0000", {0, 0, 0, 0}, Pattern(3, 2)});
  archive.entries.push_back({"shad", {16, 16, 1, 2}, Pattern(2, 2)});
  return archive;
}

TEST(Fsh, KeepsEveryEntryThroughWriteAndRead) {
  const FshArchive original = TwoEntries();
  FshArchive decoded;
  std::string error;
  ASSERT_TRUE(DecodeFsh(EncodeFsh(original), "t.fsh", &decoded, &error)) << error;
  EXPECT_EQ(decoded.directoryId, "G264");
  ASSERT_EQ(decoded.entries.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(decoded.entries[i].name, original.entries[i].name);
    EXPECT_EQ(decoded.entries[i].misc, original.entries[i].misc);
    EXPECT_EQ(decoded.entries[i].image.width, original.entries[i].image.width);
    EXPECT_EQ(decoded.entries[i].image.bgra, original.entries[i].image.bgra);
  }
}

TEST(Fsh, RefusesEveryTruncationAndForeignRecords) {
  const std::string good = EncodeFsh(TwoEntries());
  for (size_t length = 0; length < good.size(); ++length) {
    FshArchive archive;
    std::string error;
    EXPECT_FALSE(DecodeFsh(good.substr(0, length), "t.fsh", &archive, &error)) << length;
    EXPECT_EQ(error.rfind("'t.fsh' ", 0), 0u) << error;
  }
  // The same length, but the truncation hidden by a header that agrees with it.
  std::string cut = good.substr(0, good.size() - 4);
  Put32(&cut, 4, static_cast<uint32_t>(cut.size()));
  FshArchive archive;
  std::string error;
  EXPECT_FALSE(DecodeFsh(cut, "t.fsh", &archive, &error));
  EXPECT_NE(error.find("'shad'"), std::string::npos) << error;

  std::string paletted = good;
  paletted[16 + 2 * 8] = 0x7B;  // the first record's type: 8-bit with a palette
  EXPECT_FALSE(DecodeFsh(paletted, "t.fsh", &archive, &error));
  EXPECT_NE(error.find("entry '0000' of record type 0x7B"), std::string::npos) << error;
}

}  // namespace
}  // namespace kestrova::formats
