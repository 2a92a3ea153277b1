/*
 * Checks the FSH reader from both ends: what it lists and decodes from good archives, and which
 * problem it reports for bad ones. The path is the same in nearly every test: bytes become an
 * FshListing, from a file or from memory, and DecodeFshPicture then takes that listing and an
 * entry's index. A listing is compared as one line of text, a picture by one chosen pixel, a
 * refusal as a whole FshProblem value. Tests on real archives skip when the sample folder is
 * absent; the others build their input with the fixtures and run anywhere.
 */
#include "fsh_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fsh_fixtures.h"
#include "test_support.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using fsh_fixtures::Archive;
using fsh_fixtures::Packed;
using fsh_fixtures::Record;
using fsh_fixtures::Records;
using Rgba = std::array<int, 4>;
using namespace std::string_literals;
using What = FshProblem::What;

// The real archives beside the project (see their README); a checkout without them skips.
const fs::path kSamples = KESTROVA_FSH_SAMPLES;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would end only the helper, and the test would go on to open files that are not there.
// The closing cast gives the semicolon at the use something to end.
#define REQUIRE_SAMPLES()                                                                   \
  if (!fs::is_directory(kSamples)) {                                                        \
    GTEST_SKIP() << "the sample archives are not beside the project (" << kSamples.string() \
                 << ")";                                                                    \
  }                                                                                         \
  static_cast<void>(0)

// Writes a listing as one comparable line, so a single string comparison covers names, formats,
// sizes, levels, attached records and packing. A 4 x 4 picture with two mipmaps gives "ball 8888
// 4x4 3;", since the level count includes the picture itself.
std::string Formats(const FshListing& listing) {
  std::string text;
  for (const FshEntry& entry : listing.entries) {
    text += entry.name + " " + std::string(FshFormatName(entry.code)) + " " +
            std::to_string(entry.width) + "x" + std::to_string(entry.height) + " " +
            std::to_string(entry.levels);
    // The attached records follow in chain order, without the entry's own first record. Their
    // codes come out in decimal, so an attached 0x24 palette reads "+36" and 0x2A reads "+42".
    for (const FshRecord& record : entry.records)
      text += " +" + std::to_string(record.code);
    text += entry.packed ? " packed;" : ";";
  }
  return text;
}

// Reads one pixel as R, G, B, A. Nothing is checked here: the caller must first know that the
// picture decoded and that x and y lie inside it, or the index runs past the pixels. The values
// are ints so that a failure prints numbers and not characters.
Rgba PixelAt(const FshPicture& picture, std::uint32_t x, std::uint32_t y) {
  // Widened before the multiplication so that a large picture cannot wrap in 32 bits. Pixel (3, 3)
  // of a picture 4 wide starts at (3 * 4 + 3) * 4 = 60.
  const std::size_t at = (std::size_t{y} * picture.width + x) * 4;
  return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2], picture.rgba[at + 3]};
}

// The first entries of each sample and one pixel of one picture entry, worked out from the
// file's bytes: the colour's bytes at the pixel (for 0x7B, its index's palette colour; for DXT,
// the block's end points and the pixel's two index bits), converted as the format says.
TEST(FshPicture, ListsAndDecodesTheSampleArchives) {
  REQUIRE_SAMPLES();
  struct Case {
    const char* file;
    bool compressed;
    std::size_t entries;
    std::string firstEntries;  // the first two, as Formats writes them
    std::size_t picture;       // the entry whose pixel is checked
    std::uint32_t x, y;
    Rgba rgba;
  };
  // The expected colours follow from the noted bytes. Five bits widen to eight as 1 to 8, 4 to 33
  // and 18 to 148, while the six-bit colours of a 0x22 palette are only multiplied by 4: 0x16 is
  // 22 and gives 88. DXT mixes round down: in the DXT3 block the greens widen to 113 and 109, and
  // (2 * 113 + 109) / 3 = 111.67 gives 111. The DXT1 end points are noted as bytes, low byte
  // first, so B5 BD is the word 0xBDB5; those of DXT3 are noted as words.
  const Case cases[] = {
      // 32-bit: bytes 1F 28 2F FF are B G R A.
      {"nfs-sky.fsh",
       false,
       12,
       "CLDD 8888 64x64 1;CLDN 8888 64x64 1;",
       3,
       0,
       0,
       {47, 40, 31, 255}},
      {"sc4-0x7d.fsh", false, 1, "28FE 8888 2x2 1 +112;", 0, 1, 1, {0, 0, 0, 255}},
      // 24-bit: all bytes 0, opaque.
      {"sc4-0x7f.fsh", false, 1, "0000 888 2x2 1;", 0, 1, 0, {0, 0, 0, 255}},
      // 565 0x0824: 1, 1, 4 of 31, 63, 31.
      {"nfs-CIRCUIT.qFS",
       true,
       12,
       "srom 8888 250x250 1;srti 565 250x250 1;",
       1,
       7,
       13,
       {8, 4, 33, 255}},
      // 1555 0xCA6F: alpha set, 18, 19, 15 of 31.
      {"nfs-TR000.QFS",
       true,
       176,
       "0000 1555 64x64 1;0001 1555 64x64 1;",
       0,
       60,
       16,
       {148, 156, 123, 255}},
      // Index 0x7F into its own 0x24 palette: 7F 7F 7F.
      {"sc4-0x7b.fsh", false, 1, "0000 P8 64x64 1 +36;", 0, 0, 0, {127, 127, 127, 255}},
      // Index 0x62 into "!pal" (0x22): 16 02 02, six bits each.
      {"nfs-GTITLE.FSH",
       false,
       2,
       "bgnd P8 640x480 1 +124;!pal 888 256x3 1;",
       0,
       0,
       0,
       {88, 8, 8, 255}},
      // Index 0x77 into "!pal", which comes first: 18 1C 1E.
      {"nfs-AL3.QFS",
       true,
       2,
       "!pal 888 256x3 1;0000 P8 318x444 1 +124;",
       1,
       3,
       2,
       {96, 112, 120, 255}},
      // DXT1 block (25, 7): B5BD 75B5, index 2 is (2 * c0 + c1) / 3.
      {"sc4-islands-60-256x256-00030400.fsh",
       false,
       1,
       "0000 DXT1 256x256 1;",
       0,
       100,
       28,
       {186, 179, 173, 255}},
      // DXT3 block 0: alpha 0, 738E 6B6D, index 2.
      {"sc4-gracie01-61-32x64-00420000.fsh",
       false,
       1,
       "FiSH DXT3 32x64 1;",
       0,
       0,
       0,
       {112, 111, 112, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const FshListing listing = ListFshFile(kSamples / c.file);
    // Fatal, like the count below: a refused or short listing would make the indexing further down
    // read past its entries.
    ASSERT_EQ(listing.problem, std::nullopt);
    EXPECT_EQ(listing.compressed, c.compressed);
    ASSERT_EQ(listing.entries.size(), c.entries);
    // A shortened copy, for the text only. Decoding keeps the whole listing, because the checked
    // entry may come later (3 in nfs-sky.fsh) or need its colours from another entry named "!pal".
    FshListing firstTwo = listing;
    // The minimum keeps a one-entry archive at one entry; a plain resize to 2 would add a blank
    // entry, and its text, to the result.
    firstTwo.entries.resize(std::min<std::size_t>(2, c.entries));
    EXPECT_EQ(Formats(firstTwo), c.firstEntries);
    const FshPicture picture = DecodeFshPicture(listing, c.picture);
    ASSERT_EQ(picture.problem, std::nullopt);
    const FshEntry& entry = listing.entries[c.picture];
    ASSERT_EQ(picture.width, entry.width);
    ASSERT_EQ(picture.height, entry.height);
    // Four bytes per pixel whatever the stored format, and a fatal check because PixelAt relies on
    // it.
    ASSERT_EQ(picture.rgba.size(), std::size_t{entry.width} * entry.height * 4);
    EXPECT_EQ(PixelAt(picture, c.x, c.y), c.rgba);
  }
}

TEST(FshPicture, EveryPictureOfTheSamplesDecodes) {
  REQUIRE_SAMPLES();
  // The samples with several entries. Each "sc4" archive of the test above has a single entry,
  // which is already decoded there.
  for (const char* file : {"nfs-3dobj.fsh", "nfs-sky.fsh", "nfs-CIRCUIT.qFS", "nfs-TR000.QFS",
                           "nfs-GTITLE.FSH", "nfs-AL3.QFS"}) {
    SCOPED_TRACE(file);
    const FshListing listing = ListFshFile(kSamples / file);
    ASSERT_EQ(listing.problem, std::nullopt);
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
      // A palette entry is skipped because decoding it is refused with PaletteNotPicture, which
      // would count here as a failure.
      if (!IsFshPalette(listing.entries[i].code)) {
        // Not fatal, so one run names every entry that fails and not just the first.
        EXPECT_EQ(DecodeFshPicture(listing, i).problem, std::nullopt) << listing.entries[i].name;
      }
    }
  }
}

TEST(FshPicture, RefusesWhatIsNoArchiveItReads) {
  REQUIRE_SAMPLES();
  const struct {
    const char* file;
    FshProblem problem;
  } cases[] = {
      {"sc4-not-shpi.fsh", FshProblem{.what = What::NotFsh}},
      {"nfs-AL2-46FB.QFS", FshProblem{.what = What::OtherCompression, .code = 0x46}},
      {"nfs-GTITLE-32FB.QFS", FshProblem{.what = What::OtherCompression, .code = 0x32}},
      {"no such file.fsh", FshProblem{.what = What::Unreadable}},  // with the system's error
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const FshListing listing = ListFshFile(kSamples / c.file);
    ASSERT_TRUE(listing.problem.has_value());
    // A copy, so that the system's error can be checked and then cleared before the whole value is
    // compared.
    FshProblem problem = *listing.problem;
    if (c.problem.what == What::Unreadable) {
      // Compared with the portable std::errc condition, since the error's own number and category
      // may differ between systems.
      EXPECT_EQ(problem.system, std::errc::no_such_file_or_directory);
      // The table's expected value carries no system error, so this one must go before the
      // comparison below. For the other cases it stays in, and an unexpected one would show.
      problem.system = {};
    }
    EXPECT_EQ(problem, c.problem);
    EXPECT_TRUE(listing.entries.empty());
    // Index 0 names no entry here, yet the answer must be the listing's own problem and not a
    // complaint about the index: callers may decode without looking at the listing first.
    EXPECT_EQ(DecodeFshPicture(listing, 0).problem, listing.problem);
  }
}

TEST(FshPicture, FirstPictureIsTheFirstEntryThatIsNoPalette) {
  REQUIRE_SAMPLES();
  // In this archive "!pal" comes first, so the answer is 1; in the next the picture precedes its
  // palette, so it is 0.
  EXPECT_EQ(FirstFshPicture(ListFshFile(kSamples / "nfs-AL3.QFS")), std::size_t{1});
  EXPECT_EQ(FirstFshPicture(ListFshFile(kSamples / "nfs-GTITLE.FSH")), std::size_t{0});
  // An archive that holds nothing but a palette is listed without a picture to offer, so the
  // result is empty and not index 0.
  EXPECT_EQ(FirstFshPicture(ListFshEntries(Archive({{"!pal", Record(0x24, 1, 1, "abc")}}))),
            std::nullopt);
  // Empty input has no entries either, and must give the same empty result.
  EXPECT_EQ(FirstFshPicture(ListFshEntries("")), std::nullopt);
}

// Formats no sample has, in archives made here from the documented layout.
TEST(FshPicture, DecodesMadeArchives) {
  // A DXT5 block: alpha end points 255 and 0, pixel 1's alpha index 1; colours red and blue,
  // pixel 1's colour index 1.
  const std::string dxt5 = std::string("\xFF\x00\x08\x00\x00\x00\x00\x00", 8) +
                           std::string("\x00\xF8\x1F\x00\x04\x00\x00\x00", 8);
  // A 2 x 2 32-bit picture, B G R A.
  const std::string bgra = "\x10\x20\x30\x40\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C";
  // 4 x 4 with two mipmaps (2 x 2 and 1 x 1) after it.
  std::string mipmapped;
  // 21 pixels in all: 16 for the picture, then 4 and 1 for the mipmaps. Each has its running
  // number as its blue byte, so pixel (3, 3) must be 15; a blue of 16 or more would come from a
  // mipmap.
  for (int i = 0; i < 16 + 4 + 1; ++i)
    mipmapped += std::string{static_cast<char>(i), 0, 0, '\xFF'};
  // The s suffix keeps the leading zero byte, where a plain literal would end at once. The rows
  // are 0 1 and 2 1, so pixel (1, 0) takes colour 1 and pixel (0, 1) colour 2.
  const std::string indices = "\x00\x01\x02\x01"s;
  struct Case {
    const char* name;
    std::string archive;
    std::string listed;
    std::uint32_t x, y;
    Rgba rgba;
  };
  // Samples of the arithmetic: the 4444 bytes 4C 8F are the word 0x8F4C, so alpha 8, red F, green
  // 4 and blue C, each digit doubled (8 to 0x88). In the 0x2D palette FC00 is red with the alpha
  // bit set, and 001F is blue with it clear, hence alpha 0. The 0x24 colours are stored R G B,
  // those of 0x2A B G R A. The codes 0xFD and 0xA4 are 0x7D and 0x24 with the top bit set, which
  // marks the record's data as compressed.
  const Case cases[] = {
      {"DXT5",
       Archive({{"ball", Record(0x62, 4, 4, dxt5)}}),
       "ball DXT5 4x4 1;",
       1,
       0,
       {0, 0, 255, 0}},
      {"DXT5, first pixel",
       Archive({{"ball", Record(0x62, 4, 4, dxt5)}}),
       "ball DXT5 4x4 1;",
       0,
       0,
       {255, 0, 0, 255}},
      {"32-bit compressed on its own",
       Archive({{"ball", Record(0xFD, 2, 2, Packed(bgra))}}),
       "ball 8888 2x2 1 packed;",
       0,
       0,
       {0x30, 0x20, 0x10, 0x40}},
      {"32-bit compressed on its own, last pixel",
       Archive({{"ball", Record(0xFD, 2, 2, Packed(bgra))}}),
       "ball 8888 2x2 1 packed;",
       1,
       1,
       {0x0B, 0x0A, 0x09, 0x0C}},
      {"mipmaps",
       Archive({{"ball", Record(0x7D, 4, 4, mipmapped, 0x2000)}}),
       "ball 8888 4x4 3;",
       3,
       3,
       {0, 0, 15, 255}},
      {"4444",
       Archive({{"ball", Record(0x6D, 1, 1, "\x4C\x8F")}}),
       "ball 4444 1x1 1;",
       0,
       0,
       {0xFF, 0x44, 0xCC, 0x88}},
      {"palette 0x2A",
       Archive(
           {{"ball", Records({Record(0x7B, 2, 2, indices), Record(0x2A, 3, 1,
                                                                  "\x10\x20\x30\x40\x01\x02"
                                                                  "\x03\x04\x05\x06\x07\x08")})}}),
       "ball P8 2x2 1 +42;",
       0,
       1,
       {0x07, 0x06, 0x05, 0x08}},
      {"palette 0x2D",
       Archive({{"ball", Records({Record(0x7B, 2, 2, indices),
                                  Record(0x2D, 3, 1, "\x00\xFC\x1F\x00\xE0\x03"s)})}}),
       "ball P8 2x2 1 +45;",
       1,
       0,
       {0, 0, 255, 0}},
      {"palette 0x2D, alpha",
       Archive({{"ball", Records({Record(0x7B, 2, 2, indices),
                                  Record(0x2D, 3, 1, "\x00\xFC\x1F\x00\xE0\x03"s)})}}),
       "ball P8 2x2 1 +45;",
       0,
       0,
       {255, 0, 0, 255}},
      {"palette 0x29",
       Archive({{"ball", Records({Record(0x7B, 2, 2, indices),
                                  Record(0x29, 3, 1, "\x00\xF8\xE0\x07\x1F\x00"s)})}}),
       "ball P8 2x2 1 +41;",
       1,
       0,
       {0, 255, 0, 255}},
      {"a global palette compressed on its own",
       Archive({{"ball", Record(0x7B, 2, 2, indices)},
                {"!pal", Record(0xA4, 3, 1, Packed("\x01\x02\x03\x04\x05\x06\x07\x08\x09"))}}),
       "ball P8 2x2 1;!pal 888 3x1 1 packed;",
       0,
       1,
       {7, 8, 9, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FshListing listing = ListFshEntries(c.archive);
    ASSERT_EQ(listing.problem, std::nullopt);
    EXPECT_EQ(Formats(listing), c.listed);
    // The entry to decode comes first in each made archive; a global palette is placed after it.
    const FshPicture picture = DecodeFshPicture(listing, 0);
    ASSERT_EQ(picture.problem, std::nullopt);
    EXPECT_EQ(PixelAt(picture, c.x, c.y), c.rgba);
  }
}

// `archive` cut to `size` bytes, its header's length made to agree: a writer that stopped.
std::string Cut(std::string archive, std::size_t size) {
  archive.resize(size);
  // Below 8 bytes there is no whole length field to correct, and writing one would lengthen the
  // text again or, below 4 bytes, throw. With the length in agreement, the reader meets the cut
  // itself and not a wrong length.
  if (size >= 8)
    archive.replace(4, 4, fsh_fixtures::Little(static_cast<std::uint32_t>(size), 4));
  return archive;
}

// Overwrites `count` bytes at `at` with `value`, low byte first. The size stays the same as long
// as the range lies inside the text. In the 56-byte archive below, 8 is the entry count, 20 the
// entry's offset in the directory, and 25 the next-record offset of the record that starts at 24.
std::string WithByte(std::string bytes, std::size_t at, std::uint32_t value, int count = 1) {
  bytes.replace(at, count, fsh_fixtures::Little(value, count));
  return bytes;
}

// Damaged archives: each is refused with its sentence, by the listing or by the decoding of its
// first entry, and nothing is read outside the bytes (the sanitizer build checks that).
TEST(FshPicture, RefusesDamagedArchivesWithASentence) {
  const std::string bgra(16, '\x7F');
  // 16 bytes of header, 8 of directory, 16 of record header and 16 of pixels. The entry starts at
  // 24 and its pixels at 40, and the expected numbers below are counted from these.
  const std::string good = Archive({{"ball", Record(0x7D, 2, 2, bgra)}});  // 56 bytes
  // Its last pixel, column 1 and row 1, asks for colour 2. That is one past a palette of two
  // colours, while the other three pixels are within it.
  const std::string picture = Record(0x7B, 2, 2, "\x00\x01\x01\x02"s);
  const std::string twoColours = Record(0x24, 2, 1, "abcdef");
  struct Case {
    const char* name;
    std::string archive;
    // Fields left out of the initializer keep their defaults, so a case states just the numbers
    // that its problem should carry.
    FshProblem problem;
  };
  // How the numbers arise: cut at 34, the record has 34 - 24 = 10 of its 16 header bytes; cut at
  // 50, the pixels have 50 - 40 = 10 of 16. An entry may not start before 24, the end of the
  // directory, which rules out both 8 and 1000 as offsets. An attached record after a 32-byte
  // first one sits at 24 + 32 = 56. DXT1 at 8 x 8 is four blocks of 8 bytes, so 32. 65535 * 65535
  // * 4 is 17179344900, which does not fit in 32 bits.
  const Case cases[] = {
      {"cut in the archive's header", good.substr(0, 10),
       FshProblem{.what = What::HeaderCutShort, .has = 10, .needs = 16}},
      {"cut in the directory", Cut(good, 20),
       FshProblem{.what = What::DirectoryTooLarge, .gives = 1, .has = 20}},
      {"an entry count far too large", WithByte(good, 8, 0xFFFFFFFF, 4),
       FshProblem{.what = What::DirectoryTooLarge, .gives = 4294967295, .has = 56}},
      {"cut in the record header", Cut(good, 34),
       FshProblem{.what = What::RecordHeaderCutShort, .entry = "ball", .has = 10, .needs = 16}},
      {"cut in the pixels", Cut(good, 50),
       FshProblem{.what = What::PictureCutShort,
                  .entry = "ball",
                  .has = 10,
                  .needs = 16,
                  .width = 2,
                  .height = 2}},
      {"an entry past the end", WithByte(good, 20, 1000, 4),
       FshProblem{
           .what = What::EntryOutside, .entry = "ball", .offset = 1000, .has = 56, .needs = 24}},
      {"an entry in the directory", WithByte(good, 20, 8, 4),
       FshProblem{
           .what = What::EntryOutside, .entry = "ball", .offset = 8, .has = 56, .needs = 24}},
      {"a next record past the end", WithByte(good, 25, 256, 3),
       FshProblem{.what = What::FirstRecordPastEnd, .entry = "ball", .gives = 256, .has = 32}},
      {"a next record inside the header", WithByte(good, 25, 8, 3),
       FshProblem{.what = What::FirstRecordTooSmall, .entry = "ball", .gives = 8}},
      {"an attached record past the end",
       Archive({{"ball", Records({Record(0x7D, 2, 2, bgra), "\x70\x40\x00\x00name"s})}}),
       FshProblem{
           .what = What::RecordPastEnd, .entry = "ball", .offset = 56, .gives = 64, .has = 8}},
      {"an attached record cut in its header",
       Archive({{"ball", Records({Record(0x7D, 2, 2, bgra), "\x70\x00"s})}}),
       FshProblem{.what = What::ChainedHeaderCutShort, .entry = "ball", .offset = 56}},
      {"an attached record inside its own header",
       Archive({{"ball", Records({Record(0x7D, 2, 2, bgra), "\x70\x02\x00\x00name"s})}}),
       FshProblem{.what = What::RecordTooSmall, .entry = "ball", .offset = 56, .gives = 2}},
      {"a zero width", Archive({{"ball", Record(0x7D, 0, 2, bgra)}}),
       FshProblem{.what = What::NoPixels, .entry = "ball", .width = 0, .height = 2}},
      {"a zero height", Archive({{"ball", Record(0x60, 4, 0, bgra)}}),
       FshProblem{.what = What::NoPixels, .entry = "ball", .width = 4, .height = 0}},
      {"a huge width", Archive({{"ball", Record(0x7D, 65535, 65535, bgra)}}),
       FshProblem{.what = What::PictureCutShort,
                  .entry = "ball",
                  .has = 16,
                  .needs = 17179344900,
                  .width = 65535,
                  .height = 65535}},
      {"a huge width, compressed on its own",
       Archive({{"ball", Record(0xFD, 65535, 65535, Packed(bgra))}}),
       FshProblem{.what = What::TooLargeToShow,
                  .entry = "ball",
                  .needs = 16777216,
                  .width = 65535,
                  .height = 65535}},
      {"DXT1 cut short", Archive({{"ball", Record(0x60, 8, 8, bgra)}}),
       FshProblem{.what = What::PictureCutShort,
                  .entry = "ball",
                  .has = 16,
                  .needs = 32,
                  .width = 8,
                  .height = 8}},
      {"an unknown code", Archive({{"ball", Record(0x6F, 2, 2, bgra)}}),
       FshProblem{.what = What::UnknownCode, .entry = "ball", .code = 0x6F}},
      {"an unknown code with the compression bit", Archive({{"ball", Record(0xEF, 2, 2, bgra)}}),
       FshProblem{.what = What::UnknownCode, .entry = "ball", .code = 0xEF}},
      {"compressed on its own, not RefPack", Archive({{"ball", Record(0xFD, 2, 2, bgra)}}),
       FshProblem{.what = What::NotRefPack, .entry = "ball"}},
      {"compressed on its own, damaged",
       Archive({{"ball", Record(0xFD, 2, 2, Packed(bgra).substr(0, 10))}}),
       FshProblem{.what = What::RecordPackDamaged,
                  .entry = "ball",
                  .fault = "it ends in the middle of a command"}},
      {"compressed on its own, too little",
       Archive({{"ball", Record(0xFD, 2, 2, Packed(bgra.substr(0, 8)))}}),
       FshProblem{.what = What::PictureCutShort,
                  .entry = "ball",
                  .has = 8,
                  .needs = 16,
                  .width = 2,
                  .height = 2,
                  .unpacked = true}},
      {"8-bit without a palette", Archive({{"ball", picture}}),
       FshProblem{.what = What::NoPalette, .entry = "ball"}},
      {"8-bit, a colour past its palette", Archive({{"ball", Records({picture, twoColours})}}),
       FshProblem{.what = What::ColourPastPalette,
                  .entry = "ball",
                  .has = 2,
                  .column = 1,
                  .row = 1,
                  .colour = 2}},
      {"8-bit, a colour past the global palette",
       Archive({{"ball", picture}, {"!pal", twoColours}}),
       FshProblem{.what = What::ColourPastPalette,
                  .entry = "ball",
                  .has = 2,
                  .column = 1,
                  .row = 1,
                  .colour = 2}},
      {"a palette of no colours", Archive({{"ball", picture}, {"!pal", Record(0x24, 0, 1, "")}}),
       FshProblem{.what = What::PaletteEntryEmpty, .entry = "!pal"}},
      {"a palette cut short", Archive({{"ball", picture}, {"!pal", Record(0x24, 3, 1, "abcde")}}),
       FshProblem{.what = What::PaletteEntryCutShort, .entry = "!pal", .has = 5, .needs = 9}},
      {"an attached palette cut in its header",
       Archive({{"ball", Records({picture, "\x24\x00\x00\x00\x03"s})}}),
       FshProblem{.what = What::PaletteRecordCutShort, .entry = "ball"}},
      {"an attached palette cut short",
       Archive({{"ball", Records({picture, Record(0x2A, 3, 1, "abcdefgh")})}}),
       FshProblem{.what = What::PaletteColoursCutShort,
                  .entry = "ball",
                  .gives = 3,
                  .has = 8,
                  .needs = 12}},
      {"a global palette compressed on its own, too little",
       Archive({{"ball", picture}, {"!pal", Record(0xA4, 3, 1, Packed("abcdef"))}}),
       FshProblem{.what = What::PaletteColoursCutShort,
                  .entry = "!pal",
                  .gives = 3,
                  .has = 6,
                  .needs = 9,
                  .unpacked = true}},
      {"the first entry a palette", Archive({{"!pal", twoColours}}),
       FshProblem{.what = What::PaletteNotPicture, .entry = "!pal"}},
      {"no entries", Archive({}), FshProblem{.what = What::NoEntry, .has = 0, .index = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FshListing listing = ListFshEntries(c.archive);
    // Called even when the listing was refused, to check that the decoder copes with such a
    // listing.
    const FshPicture decoded = DecodeFshPicture(listing, 0);
    // Takes the problem from whichever step refused first. If neither did, the left side is empty
    // and the case fails.
    EXPECT_EQ(listing.problem ? listing.problem : decoded.problem, c.problem);
    // A refusal comes without pixels, so no half-decoded picture can be shown by mistake.
    EXPECT_TRUE(decoded.rgba.empty());
    if (listing.problem) {
      EXPECT_TRUE(listing.entries.empty());
      // The decoder must hand on the listing's problem unchanged, so that a caller can report the
      // picture's problem alone.
      EXPECT_EQ(decoded.problem, listing.problem);
    }
  }
}

TEST(FshPicture, TheFormatNames) {
  // Picture and palette codes share the names: 0x7F, 0x22 and 0x24 all read "888". An unknown code
  // such as 0x6F gives empty text and not an error.
  const std::pair<std::uint8_t, std::string_view> cases[] = {
      {0x7D, "8888"}, {0x7F, "888"},  {0x78, "565"},  {0x7E, "1555"}, {0x6D, "4444"},
      {0x7B, "P8"},   {0x60, "DXT1"}, {0x61, "DXT3"}, {0x62, "DXT5"}, {0x22, "888"},
      {0x24, "888"},  {0x2A, "8888"}, {0x2D, "1555"}, {0x29, "565"},  {0x6F, ""},
  };
  for (const auto& [code, name] : cases)
    EXPECT_EQ(FshFormatName(code), name) << int{code};
}

}  // namespace
}  // namespace kestrova
